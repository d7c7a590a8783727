/*
 * orvcore: the painting and imaging engine's exported interface.
 *
 * State is process-wide: the engine holds one page at a time and every function works on
 * it. Functions take and return 32-bit integers, pointers, 32-bit floats and
 * zero-terminated strings. Failures never escape: an operation that fails returns its
 * default result (0, null, or nothing) and leaves the engine usable.
 *
 * The last-error text (ORV_GetLastError) is set only by the functions listed here, only when
 * they fail, and is never cleared (success leaves the previous text in place). A failure is
 * a failed allocation or any other internal fault; for the file writers also a write that
 * could not be completed (the old file at the path is then kept); for
 * ORV_LoadRGBA32LayerCompressed also a stream that is not exactly the layer's bytes.
 * Every function not listed reports nothing: check its result instead.
 *   "<name> Excpt" (the name without ORV_): ORV_BlurPaintLayerAlpha, ORV_ClearUndo,
 *     ORV_CreateImage, ORV_CreateLayer (also a layer too large to hold), ORV_CreateTexture,
 *     ORV_DeleteImage, ORV_DeleteLayer, ORV_DeleteNewRGBA, ORV_IPLAllocDstBuffer24/32,
 *     ORV_IPLAllocSrcBuffer24/32, ORV_IPLFreeDstBuffer24/32, ORV_IPLFreeSrcBuffer24/32,
 *     ORV_IPLMaskEllipse, ORV_IPLMaskRectangle, ORV_IPLMaskWand,
 *     ORV_LoadRGBA32LayerCompressed, ORV_MakeWebPic, ORV_NewSize, ORV_ReadFromFile,
 *     ORV_SetBrushShape, ORV_SetTool, ORV_WriteToFileRGB24.
 *   "ClearUndo Excpt": also ORV_SetUndoLevels. "SaveUndoBuf Excpt": ORV_SaveUndoBuffer;
 *     its discarding of redo entries reports "RemoveAdandonedUndo Excpt".
 *   "SetBrushShape Excpt": also ORV_SetBrushShape_ORIGINAL and the shape step of ORV_SetTool.
 *   "MakeRandArrayByte Excpt": making a random array in ORV_CreateImage, ORV_NewSize,
 *     ORV_SetPixColorVary, ORV_SetPixLumVary.
 *   "GetRGBA32Layer Excpt": ORV_GetRGBA32LayerCompressed. "IPLImageProc Excpt":
 *     ORV_IPLImageProcess. "GetResizedNewRGB24 Excpt": ORV_GetResizedNewRGBA24.
 *     "LoadRGBA32Layer Excpt": ORV_LoadRGBA32Layer_BAD. "MakeThumbnails Excpt":
 *     ORV_MakeThumbnail.
 *   "CreateNewRGBA Excpt": making the loaded-image buffer (file reading and the other
 *     functions that fill it).
 *   "ORV_GetColorAtMerged Excpt", "ORV_SavePageToFileRGB24 Excpt",
 *     "ORV_SavePageToFileRGB32 Excpt": the functions of those names.
 *
 * Host buffers: every function that takes a stride refuses one smaller than the bytes of a
 * row (negative strides included) and then does nothing.
 *
 * Pixel forms: layers hold RGBA64 (four unsigned 16-bit channels, red, green, blue, alpha);
 * host buffers are RGBA32 (r, g, b, a bytes) or RGB24 (r, g, b bytes); ORV_Render writes
 * blue, green, red bytes.
 */
#ifndef ORVCORE_H
#define ORVCORE_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define ORV_CALL __stdcall
#else
#define ORV_CALL
#endif

#if defined(_WIN32)
#define ORV_API __declspec(dllexport)
#else
#define ORV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Page, view and error text ------------------------------------------------------ */
ORV_API void ORV_CALL ORV_CreateImage(void* ownerWindow, int32_t width, int32_t height, int32_t maxBrushSize, int32_t reserved); /* make the page and its buffers; sides outside 0..10000 become 100 */
ORV_API void ORV_CALL ORV_NewSize(void* ownerWindow, int32_t width, int32_t height, int32_t maxBrushSize, int32_t reserved);     /* re-make the page buffers for a new size, keeping the layers */
ORV_API void ORV_CALL ORV_DeleteImage(void);                               /* release every page buffer and layer */
ORV_API void ORV_CALL ORV_SetScale(int32_t scale, float zoom);             /* view magnification (integer) and reduction (fractional) */
ORV_API void ORV_CALL ORV_SetOffset(int32_t x, int32_t y);                 /* view offset, kept for the host */
ORV_API void ORV_CALL ORV_SetViewSize(int32_t width, int32_t height);      /* size of the host's display buffer */
ORV_API void ORV_CALL ORV_SetTracingMode(uint8_t on);                      /* average the composite with the tracing layer */
/* The start directory anchors the paint script file: its text, used exactly as given, immediately
   followed by "scripts/luapaint.srp". No separator is added, so pass the directory with its
   trailing '/' ("/home/me/paint/" records to /home/me/paint/scripts/luapaint.srp). */
ORV_API void ORV_CALL ORV_SetStartDir(const char* path);
ORV_API void ORV_CALL ORV_SetRandomSeed(uint32_t seed);                    /* seed the engine's random sequence */
ORV_API void ORV_CALL ORV_SetGrid(int32_t value);                          /* accepted, no effect */
ORV_API void ORV_CALL ORV_SetGridSpacing(int32_t value);                   /* accepted, no effect */
ORV_API void ORV_CALL ORV_SetLastError(const char* text);                  /* set the last-error text (first 511 characters) */
ORV_API const char* ORV_CALL ORV_GetLastError(void);                       /* the last-error text */
ORV_API int32_t ORV_CALL ORV_IsDisplayChanged(void);                       /* 1 once after a display or settings change */

/* ---- System and memory services ------------------------------------------------------ */
ORV_API void* ORV_CALL ORV_Alloc(int32_t size);                             /* a heap block for buffers the host hands to the engine; null on failure */
ORV_API void ORV_CALL ORV_Free(void* p);                                   /* release an ORV_Alloc block; null ignored */
ORV_API void ORV_CALL ORV_Memcpy(void* dst, const void* src, int32_t n);   /* copy n bytes forward; nothing when a pointer is null */
ORV_API void* ORV_CALL BankAdrs(void* p);                                  /* the pointer itself, for hosts that pass buffers by reference */
ORV_API int32_t ORV_CALL ORV_RenameFile(const char* oldPath, const char* newPath); /* 1 when renamed; 0 on failure or when newPath exists */
ORV_API int32_t ORV_CALL ORV_SetWindowRedraw(void* window, uint8_t on);    /* window redraw on or off; 0 without a window system */
ORV_API int32_t ORV_CALL ORV_RedrawWindow(void* window);                   /* redraw a window and its children; 0 without a window system */
ORV_API int32_t ORV_CALL ORV_GetTotalPhyMemory(void);                      /* physical memory, MB */
ORV_API int32_t ORV_CALL ORV_GetAvailPhyMemory(void);                      /* available physical memory, MB */
ORV_API int32_t ORV_CALL ORV_GetTotalPgMemory(void);                       /* commit space (physical plus swap), MB */
ORV_API int32_t ORV_CALL ORV_GetAvailPgMemory(void);                       /* available commit space, MB */
ORV_API int32_t ORV_CALL ORV_GetTotalVirMemory(void);                      /* the process's address space, MB */
ORV_API int32_t ORV_CALL ORV_GetAvailVirMemory(void);                      /* unused address space, MB */
ORV_API uint32_t ORV_CALL ORV_GetWindowBackgroundColor(void);              /* window face colour, 0x00BBGGRR */
ORV_API uint32_t ORV_CALL ORV_GetWindowTextColor(void);                    /* window text colour, 0x00BBGGRR */
ORV_API int32_t ORV_CALL ORV_GetWindowCaptionSize(void);                   /* caption height, pixels */
ORV_API int32_t ORV_CALL ORV_GetWindowSmallCaptionSize(void);              /* small caption height, pixels */
ORV_API int32_t ORV_CALL ORV_GetWindowFixedFrameSize(void);                /* fixed frame thickness, pixels */
ORV_API const char* ORV_CALL ORV_GetDirInfo(void);                         /* the system directory; the same buffer on every call */

/* ---- Layers --------------------------------------------------------------------------- */
ORV_API int32_t ORV_CALL ORV_CreateLayer(int32_t layer, int32_t width, int32_t height);  /* fresh layer: slot 1 opaque white, others transparent; 1 on success */
ORV_API void ORV_CALL ORV_DeleteLayer(int32_t layer);                      /* empty the slot */
ORV_API void ORV_CALL ORV_SetLayer(int32_t layer);                         /* choose the current layer */
ORV_API int32_t ORV_CALL ORV_GetLayerNum(void);                            /* current layer number */
ORV_API void ORV_CALL ORV_SetLayerOptions(int32_t layer, uint8_t visible, uint8_t lockAlpha, int32_t opacityPercent, const char* blendName); /* visibility, alpha lock, opacity 0..100, blend-mode name */
ORV_API const char* ORV_CALL ORV_GetBlendModeName(int32_t id);            /* the blend-mode name of id 0..40, or null (id 20 has none) */
ORV_API void ORV_CALL ORV_SwapLayers(int32_t layerA, int32_t layerB);      /* exchange two slots whole */
ORV_API int32_t ORV_CALL ORV_GetLayerCount(void);                          /* slots 0..63 holding pixels */
ORV_API void ORV_CALL ORV_GetLayerData(void* dst, int32_t layer);          /* copy the layer's raw RGBA64 page pixels out */
ORV_API void ORV_CALL ORV_SetLayerData(const void* src, int32_t layer);    /* copy raw RGBA64 page pixels in */
ORV_API void ORV_CALL ORV_CopyLayerData(int32_t fromLayer, int32_t toLayer); /* copy one layer's pixels onto another */
ORV_API void ORV_CALL ORV_FindDataExtentsLayer(int32_t layer, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom); /* bounds of the non-transparent pixels */

/* ---- Pixel transfer and clearing ------------------------------------------------------ */
/* 8-bit values enter layers as v << 8 and leave as the high byte. "Weighted" loads scale each
   pixel by the selection coverage of the mask and the paper texture. Null buffers, empty slots
   and a missing current layer do nothing. */
ORV_API void ORV_CALL ORV_LoadRGBA32Layer(const void* src, int32_t srcStride, int32_t layer, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t useMask); /* RGBA32 placed at (x, y), clipped to the layer; weighted when useMask */
ORV_API void ORV_CALL ORV_LoadRGBA32(const void* src, int32_t srcStride, int32_t useMask);  /* RGBA32 over the whole current layer */
ORV_API void ORV_CALL ORV_LoadRGBA32Into(const void* src, int32_t srcStride, int32_t layer, int32_t x, int32_t y, int32_t width, int32_t height); /* ORV_LoadRGBA32Layer, always weighted */
ORV_API void ORV_CALL ORV_Load(const void* src, int32_t srcStride, int32_t width, int32_t height); /* blue-green-red bytes into the current layer, alpha full */
ORV_API void ORV_CALL ORV_LoadRGB24(const void* src, int32_t srcStride, uint8_t useMask);   /* RGB24 into the current layer's colour; alpha kept */
ORV_API void ORV_CALL ORV_LoadRGB24ToAlpha(const void* src, int32_t srcStride, uint8_t useMask); /* first byte of each RGB24 pixel into alpha where alpha is not 0 */
ORV_API void ORV_CALL ORV_SetRGBA64Layer(const void* src, int32_t srcStride, int32_t layer); /* page pixels copied in unchanged; stride in bytes */
ORV_API void ORV_CALL ORV_GetRGBA32Layer(void* dst, int32_t dstStride, int32_t layer);     /* page pixels as RGBA32 */
ORV_API void ORV_CALL ORV_GetRGBA32(void* dst, int32_t dstStride);                         /* the current layer as RGBA32 */
ORV_API void ORV_CALL ORV_GetRGB24Layer(void* dst, int32_t dstStride, int32_t layer);      /* page pixels as RGB24 */
ORV_API void ORV_CALL ORV_GetRGB24(void* dst, int32_t dstStride);                          /* the current layer as RGB24 */
ORV_API void ORV_CALL ORV_GetRGB24FromAlpha(void* dst, int32_t dstStride);                 /* the current layer's alpha as gray RGB24 */
ORV_API void ORV_CALL ORV_GetRGBA64Layer(void* dst, int32_t dstStride, int32_t layer);     /* page pixels unchanged; stride in bytes */
ORV_API void ORV_CALL ORV_GetRGBA64LayerRect(void* dst, int32_t dstStride, int32_t layer, int32_t x, int32_t y, int32_t width, int32_t height); /* a rectangle unchanged; dst starts at its (x, y); off-page parts untouched */
ORV_API void ORV_CALL ORV_GetRGBA32FromRGBA64(void* dst, int32_t dstStride, int32_t width, int32_t height, const void* src, int32_t srcStride); /* RGBA64 buffer to RGBA32 */
ORV_API void ORV_CALL ORV_GetRGBA32FromRGBA64Rect(void* dst, int32_t dstStride, const void* src, int32_t srcStride, int32_t x, int32_t y, int32_t width, int32_t height); /* width x height from the pointers given; x, y move nothing */
ORV_API void ORV_CALL ORV_GetRGB24FromRGBA64(void* dst, int32_t dstStride, const void* src, int32_t srcStride); /* page-sized RGBA64 buffer to RGB24 */
ORV_API void ORV_CALL ORV_GetRGB24FromRGBA64Rect(void* dst, int32_t dstStride, const void* src, int32_t srcStride, int32_t x, int32_t y, int32_t width, int32_t height); /* width x height from the pointers given */
ORV_API void ORV_CALL ORV_RGBA64RectToRGBA32(const void* src, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcStridePixels, int32_t ignored, void* dst); /* rectangle of an RGBA64 buffer to packed RGBA32 */
ORV_API void ORV_CALL ORV_RGBA64RectToRGBA24(const void* src, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcStridePixels, int32_t ignored, void* dst); /* rectangle of an RGBA64 buffer to packed RGB24 */
ORV_API void ORV_CALL ORV_RGBToRGBA(void* dst, int32_t width, int32_t height, const void* src);     /* packed RGB24 colour into RGBA32, alpha kept */
ORV_API void ORV_CALL ORV_RGBAToRGB(void* dst, int32_t width, int32_t height, const void* src);     /* packed RGBA32 to RGB24, alpha dropped */
ORV_API void ORV_CALL ORV_RGBToRGBAlpha(void* dst, int32_t width, int32_t height, const void* src); /* RGBA32 alpha = mean of the RGB24 bytes, rounded down */
ORV_API void ORV_CALL ORV_RGBAlphaToRGB(void* dst, int32_t width, int32_t height, const void* src); /* RGBA32 alpha into all three gray bytes */
ORV_API void ORV_CALL ORV_Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);               /* fill the current layer; the mask is not consulted */
ORV_API void ORV_CALL ORV_ClearMasked(uint8_t r, uint8_t g, uint8_t b, uint8_t a);         /* fill through the mask; partly selected pixels become opaque */
ORV_API void ORV_CALL ORV_ClearMaskedAlpha(uint8_t r, uint8_t g, uint8_t b, uint8_t a);    /* fill through the mask and texture, alpha weighted too */
ORV_API void ORV_CALL ORV_ClearRGBA64(void* dst, int32_t dstStride, uint16_t r, uint16_t g, uint16_t b, uint16_t a); /* page-sized RGBA64 buffer filled with the 16-bit values */
ORV_API void ORV_CALL ORV_ClearRGBA32(void* dst, int32_t dstStride, uint8_t r, uint8_t g, uint8_t b, uint8_t a);     /* page-sized RGBA32 buffer filled */
ORV_API void ORV_CALL ORV_ClearRGBA32Buf(void* dst, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a); /* packed RGBA32 buffer filled */
ORV_API void ORV_CALL ORV_SetPixelRGB24(void* dst, int32_t dstStride, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b); /* high bytes at (x, y) when on the page */

/* ---- Compressed lines and layers ------------------------------------------------------- */
/* RGBA lines: 5-byte records (count 1..255, r, g, b, a high bytes); gray lines: 2-byte records
   (count, value high byte). Decoding writes b << 8 and never passes the line it was given. */
ORV_API int32_t ORV_CALL ORV_RLECompressRGBA64ToRGBA32(const void* src, void* dst, int32_t count); /* count RGBA64 pixels coded; bytes written (dst holds 5 x count) */
ORV_API void ORV_CALL ORV_RLEUncompressRGBA32ToRGBA64(const void* src, void* dst, int32_t count); /* records decoded into count RGBA64 pixels */
ORV_API int32_t ORV_CALL ORV_RLECompressG16ToG8(const void* src, void* dst, int32_t count);  /* count 16-bit values coded; bytes written (dst holds 2 x count) */
ORV_API void ORV_CALL ORV_RLEUncompressG8ToG16(const void* src, void* dst, int32_t count);   /* records decoded into count 16-bit values */
ORV_API int32_t ORV_CALL ORV_GetRGBA32LayerLineRLE(void* dst, int32_t layer, int32_t row);    /* a layer row coded; bytes written, 0 for an empty slot */
ORV_API void ORV_CALL ORV_PutRGBA32LayerLineRLE(const void* src, int32_t layer, int32_t row); /* a coded row decoded into the layer */
ORV_API int32_t ORV_CALL ORV_GetMaskLineRLE(void* dst, int32_t row);                          /* a mask row coded; 0 without a mask */
ORV_API void ORV_CALL ORV_PutMaskLineRLE(const void* src, int32_t row);                       /* a coded row decoded into the mask */
ORV_API int32_t ORV_CALL ORV_GetRGBA32LayerCompressed(void* dst, int32_t ignored, int32_t dstSize, int32_t layer, int32_t deflateOption); /* the layer's RGBA32 page as a zlib stream at level 0..9 (else default); its size, 0 on failure */
ORV_API void ORV_CALL ORV_LoadRGBA32LayerCompressed(const void* src, int32_t ignored, int32_t srcSize, int32_t layer); /* a stream from ORV_GetRGBA32LayerCompressed loaded back; a corrupt stream changes nothing */

/* ---- Display rendering ----------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_Render(void* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width, int32_t height); /* composite the page rectangle into a blue-green-red buffer at the view mapping */

/* ---- Merging ----------------------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_MergeLayer(int32_t source, int32_t destination);  /* merge the whole source layer into the destination layer */
ORV_API void ORV_CALL ORV_MergeLayerIntoRect(int32_t layer, void* dst, int32_t x, int32_t y, int32_t width, int32_t height); /* merge the layer's rectangle into a packed width x height RGBA64 buffer */
ORV_API void ORV_CALL ORV_MergeLayerInto(int32_t layer, void* dst);        /* the same for the whole page */
ORV_API void ORV_CALL ORV_MergeRect(void* dst, int32_t x, int32_t y, int32_t width, int32_t height); /* flatten the visible layers' rectangle into a packed RGBA64 buffer */
ORV_API void ORV_CALL ORV_Merge(void* dst);                                 /* flatten the whole page */
ORV_API void ORV_CALL ORV_MergePaintLayer(int32_t layer);                   /* commit the paint layer into the layer and clear it */

/* ---- Undo ---------------------------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_SetUndoLevels(int32_t levels);                   /* clear the history and keep at most levels entries (0..500) */
ORV_API void ORV_CALL ORV_SetUndoMB(int32_t megabytes);                    /* fix the undo budget; 0 makes it follow free memory */
ORV_API int32_t ORV_CALL ORV_GetTotalUndoMemory(void);                     /* undo budget in megabytes */
ORV_API int32_t ORV_CALL ORV_GetCurrentUndoMemory(void);                   /* memory the history holds, in megabytes */
ORV_API void ORV_CALL ORV_PauseUndo(void);                                 /* snapshots, undo and redo do nothing until resumed */
ORV_API void ORV_CALL ORV_ResumeUndo(void);                                /* end a pause */
ORV_API void ORV_CALL ORV_SaveUndoBuffer(uint8_t savePixels, uint8_t saveMask); /* record the change since the last snapshot */
ORV_API void ORV_CALL ORV_SaveUndoBackBuffer(int32_t layer);               /* copy the layer and the mask into the undo back buffers */
ORV_API void ORV_CALL ORV_Undo(void);                                      /* undo one entry, switching to its layer */
ORV_API void ORV_CALL ORV_Redo(void);                                      /* redo one entry, switching to its layer */
ORV_API int32_t ORV_CALL ORV_CanUndo(void);                                /* 1 when an entry can be undone */
ORV_API int32_t ORV_CALL ORV_CanRedo(void);                                /* 1 when an entry can be redone */
ORV_API int32_t ORV_CALL ORV_GetRedoCount(void);                           /* entries that can be redone */
ORV_API int32_t ORV_CALL ORV_GetUndoCount(void);                           /* entries held, redo entries included */
ORV_API void ORV_CALL ORV_ClearUndo(void);                                 /* forget the history and resume recording */
ORV_API void ORV_CALL ORV_ReduceUndo(int32_t kilobytes);                   /* drop redo entries, then old entries until kilobytes are freed */

/* ---- Brush settings and tool ----------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_SetColor(int32_t r, int32_t g, int32_t b);        /* paint colour from the low bytes (x 256), alpha 65535 */
ORV_API void ORV_CALL ORV_SetColor16(int32_t r, int32_t g, int32_t b);      /* paint colour from the low 16 bits, alpha 65535 */
ORV_API void ORV_CALL ORV_SetColorBanks(int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t r3, int32_t g3, int32_t b3); /* the four bank colours of the bank mix modes */
ORV_API void ORV_CALL ORV_SetBlendStrength(int32_t a);                     /* pickup strength 0..256; 0 turns pickup off */
ORV_API void ORV_CALL ORV_SetBlendPrimaryColorStrength(int32_t a);         /* share of the brush colour in picked-up paint, 0..256 */
ORV_API void ORV_CALL ORV_SetBlendRemix(int32_t flag);                     /* dabs write their mix back into the pickup buffer */
ORV_API void ORV_CALL ORV_SetDensity(int32_t a);                           /* grit density 1..256 */
ORV_API void ORV_CALL ORV_SetAlpha(int32_t percent);                       /* dab opacity in percent */
ORV_API void ORV_CALL ORV_SetColorVary(int32_t v);                         /* per-dab random colour range */
ORV_API void ORV_CALL ORV_SetPixColorVary(int32_t v);                      /* per-pixel random colour range */
ORV_API void ORV_CALL ORV_SetPixLumVary(int32_t v);                        /* per-pixel random luminance range */
ORV_API void ORV_CALL ORV_SetAlphaLocked(int32_t flag);                    /* dabs never write alpha */
ORV_API void ORV_CALL ORV_SetColorLocked(int32_t flag);                    /* dabs never write colour */
ORV_API void ORV_CALL ORV_SetBlobLocked(int32_t flag);                     /* dabs keep blob alpha above its thresholds */
ORV_API void ORV_CALL ORV_SetAlphaLevel(int32_t level);                    /* above 0: the alpha painted pixels receive */
ORV_API void ORV_CALL ORV_SetImageBrushMode(int32_t flag);                 /* pickup alpha scales the coverage */
ORV_API void ORV_CALL ORV_SetSolidBrushMode(int32_t flag);                 /* covered pixels paint at full coverage */
ORV_API void ORV_CALL ORV_SetRotateBrushMode(int32_t mode, int32_t degrees); /* mode 1 rotates the shape by degrees */
ORV_API void ORV_CALL ORV_SetMixMode(int32_t mode, int32_t amount);        /* dab mix mode and mix amount 0..256 */
ORV_API void ORV_CALL ORV_SetSize(int32_t size);                           /* brush size, at most min(1000, maxBrushSize) */
ORV_API void ORV_CALL ORV_SetScaleSize(int32_t size);                      /* dab footprint 1..999 sampling the brush shape */
ORV_API void ORV_CALL ORV_TempDisableBlend(void);                          /* the next dab paints without pickup */
ORV_API void ORV_CALL ORV_SetMaskMakerOn(void);                            /* dabs paint into the selection mask */
ORV_API void ORV_CALL ORV_SetEraseModeOn(void);                            /* the next layer dab erases */
ORV_API void ORV_CALL ORV_DecDrawingLength(void);                          /* count one dab toward the next grit pattern */
ORV_API void ORV_CALL ORV_SetTool(float shapeIntensity, int32_t gritCellSize, int32_t gritCellThreshold, int32_t gritPixelThreshold, uint8_t edgeSoftness, int32_t colorVary, int32_t gritRepeat, int32_t blendStrength, int32_t blendPrimaryColorStrength, uint8_t blendRemix, uint8_t toolOption11, uint8_t invertShape, uint8_t toolOption13, const char* paperPath, const char* shapePath, int32_t shapeAngle); /* configure a whole tool: grit, paper grain, shape */

/* ---- Brush shapes ---------------------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_SetBrushShape(const char* path, int32_t angle);          /* shape from an image script or image file turned by angle degrees; a path under 2 characters: round shape */
ORV_API void ORV_CALL ORV_SetBrushShape_ORIGINAL(const char* path, int32_t angle); /* the same, the path read only as an image file */
ORV_API void ORV_CALL ORV_CreateBlobFromImage(int32_t layer, int32_t mode);        /* prepare a layer for the blob lock: alpha from luminance, colour grey (mode 1: toward the middle) */

/* ---- Dabs ------------------------------------------------------------------------------------ */
ORV_API int32_t ORV_CALL ORV_DrawDabGrit(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b); /* paint one dab centred at (x, y); high bytes of r, g, b */
ORV_API int32_t ORV_CALL ORV_DrawDabGritMask(int32_t x, int32_t y);      /* paint one dab of the current colour's grey into the mask */

/* ---- Paint layer, texture, pickup buffer and alpha helpers ------------------------------------ */
ORV_API void ORV_CALL ORV_CreatePaintLayer(int32_t opacityPercent, const char* blendName); /* make (or reconfigure) the layer strokes collect on */
ORV_API void ORV_CALL ORV_ClearPaintLayer(void);                           /* paint layer transparent, touched rectangle empty */
ORV_API void ORV_CALL ORV_ClearPaintLayer_old(void);                       /* opaque white, transparent inside the touched rectangle */
ORV_API void ORV_CALL ORV_DeletePaintLayer(void);                          /* free the paint layer */
ORV_API void ORV_CALL ORV_BlurPaintLayerAlpha(void);                       /* soften the paint layer's alpha edges */
ORV_API void* ORV_CALL ORV_CreateTexture(int32_t layer);                   /* paper texture from the layer's luminance (4..250); the map */
ORV_API void ORV_CALL ORV_DeleteTexture(void);                             /* dabs no longer modulated by the texture */
ORV_API void ORV_CALL ORV_DoCopyBlendBuffer(int32_t x, int32_t y, const uint16_t* src, int32_t c, int32_t d); /* pickup around (x, y) from a page RGBA64 image, brush colour weight c */
ORV_API void ORV_CALL ORV_CopyBlendBufferSurface(int32_t x, int32_t y, int32_t c, int32_t d); /* pickup from the current layer */
ORV_API void ORV_CALL ORV_CopyBlendBufferLayer(int32_t layer, int32_t x, int32_t y, int32_t c); /* pickup from a layer */
ORV_API void ORV_CALL ORV_CopyBlendBufferUnderLayer(int32_t x, int32_t y, int32_t c); /* pickup from the page before the stroke */
ORV_API void ORV_CALL ORV_CopyBlendBufferHistory(int32_t x, int32_t y, int32_t c); /* the same */
ORV_API void ORV_CALL ORV_CopyBlendBufferTrace(int32_t x, int32_t y, int32_t c); /* pickup from the tracing layer */
ORV_API void ORV_CALL ORV_DoCopyBlendBufferMask(int32_t x, int32_t y, int32_t c); /* mask-dab pickup from the selection mask */
ORV_API void ORV_CALL ORV_FilterBlendBuffer(int32_t kind, int32_t percent); /* 289 grey, 290 invert, 291/292 thresholds */
ORV_API void ORV_CALL ORV_ClearBlendBuffer(void);                          /* zero the start of the pickup buffer */
ORV_API void ORV_CALL ORV_InvertAlpha(int32_t layer);                      /* A = 65535 - A */
ORV_API void ORV_CALL ORV_InvertAlpha_RGBA32(uint8_t* buf);                /* A = 255 - A on a page-sized RGBA32 buffer */
ORV_API void ORV_CALL ORV_SetLayerAlpha(int32_t layer, int32_t value);     /* every alpha = value */
ORV_API void ORV_CALL ORV_NormalizeLayerAlpha(int32_t layer);              /* fold the layer opacity into its alpha */
ORV_API void ORV_CALL ORV_SetColorAlpha(int32_t r, int32_t g, int32_t b);  /* nearly transparent pixels of the current layer get (r, g, b) x 257, alpha 0 */
ORV_API void ORV_CALL ORV_SetColorAlphaRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b); /* transparent pixels get (r, g, b) */
ORV_API void ORV_CALL ORV_SetColorRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b); /* every pixel gets (r, g, b) */
ORV_API void ORV_CALL ORV_SetAlphaFromRGBAImageColor(uint8_t* buf, int32_t r, int32_t g, int32_t b); /* pixels of exactly (r, g, b) become transparent */
ORV_API void ORV_CALL ORV_AdjustRGBA32PreFilter(uint8_t* buf, int32_t w, int32_t h);  /* premultiply colour by alpha */
ORV_API void ORV_CALL ORV_AdjustRGBA32PostFilter(uint8_t* buf, int32_t w, int32_t h); /* undo the premultiply */
ORV_API void ORV_CALL ORV_AdjustRGBA32ForAlphaComp(int32_t flag, uint8_t* buf); /* undo a premultiply on a page-sized buffer, opaque pixels too */
ORV_API void ORV_CALL ORV_AdjustRGBA64PreFilter(uint16_t* px, int32_t w, int32_t h);  /* premultiply RGBA64 */
ORV_API void ORV_CALL ORV_AdjustRGBA64PostFilter(uint16_t* px, int32_t w, int32_t h); /* undo the RGBA64 premultiply */

/* ---- Image brushes ------------------------------------------------------------------------------ */
/* A picture stamped through the pickup buffer: load or make it, set the brush size, then per dab
 * ORV_CopyFromImageBrush (or ORV_RotateImageBrush and ORV_CopyFromImageBrushRotate) and a dab with
 * pickup on. Pictures larger than maxBrushSize, empty pictures and unreadable files are ignored;
 * the previous picture stays. */
ORV_API void ORV_CALL ORV_LoadImageBrush(const char* path);                /* the picture from an image file, sides 1..maxBrushSize */
ORV_API void ORV_CALL ORV_LoadImageBrushFromRGBA32(const uint8_t* buffer, int32_t width, int32_t height); /* the picture from a packed RGBA32 buffer */
ORV_API void ORV_CALL ORV_LoadImageBrushArray(const char* path);           /* a strip of square frames (edge = height); the picture becomes frame 0 */
ORV_API void ORV_CALL ORV_CopyFromImageBrushArray(float position);         /* frame trunc(frames x position) into the picture; position in [0, 1) */
ORV_API void ORV_CALL ORV_FillImageBrush(uint8_t r, uint8_t g, uint8_t b); /* a brush-sized picture of one opaque colour */
ORV_API void ORV_CALL ORV_ColorImageBrush(uint8_t r, uint8_t g, uint8_t b); /* recolour the picture, keeping its alpha */
ORV_API void ORV_CALL ORV_CopyToImageBrush(void);                          /* the brush-sized top left of the pickup buffer becomes the picture */
ORV_API void ORV_CALL ORV_SizeImageBrush(void);                            /* size the picture to brushSize x brushSize */
ORV_API void ORV_CALL ORV_CopyFromImageBrush(int32_t mix);                 /* size it and blend it into the pickup; mix 0 replaces, 100 keeps the pickup */
ORV_API void ORV_CALL ORV_RotateImageBrush(int32_t degrees);               /* turn the sized picture counter-clockwise about its centre */
ORV_API void ORV_CALL ORV_CopyFromImageBrushRotate(int32_t mix);           /* blend the turned picture into the pickup */
ORV_API void ORV_CALL ORV_SaveImageBrush(const char* path);                /* write the picture as an RGBA PNG at 72 dpi */

/* ---- Colour sampling ---------------------------------------------------------------------------- */
ORV_API int32_t ORV_CALL ORV_GetRed64(int32_t x, int32_t y);              /* current layer's red channel; 0 outside the page */
ORV_API int32_t ORV_CALL ORV_GetGreen64(int32_t x, int32_t y);            /* current layer's green channel; 0 outside the page */
ORV_API int32_t ORV_CALL ORV_GetBlue64(int32_t x, int32_t y);             /* current layer's blue channel; 0 outside the page */
ORV_API int32_t ORV_CALL ORV_GetAlpha64(int32_t x, int32_t y);            /* current layer's alpha channel; 0 outside the page */
ORV_API int32_t ORV_CALL ORV_GetRGBAAt(int32_t x, int32_t y, const uint16_t* pixels); /* (R<<24)|(G<<16)|(B<<8)|A of a page-sized RGBA64 image, position clamped to the page */
ORV_API int32_t ORV_CALL ORV_GetRGBAAtSurface(int32_t x, int32_t y);      /* RGBA packing of the current layer */
ORV_API int32_t ORV_CALL ORV_GetRGBAAtLayer(int32_t x, int32_t y, int32_t layer); /* RGBA packing of a layer; 0 for a bad or empty slot */
ORV_API int32_t ORV_CALL ORV_GetRGBAAtUnderLayer(int32_t x, int32_t y);   /* RGBA packing of the layer as of the last undo snapshot */
ORV_API int32_t ORV_CALL ORV_GetRGBAAtTrace(int32_t x, int32_t y);        /* RGBA packing of the tracing layer */
ORV_API int32_t ORV_CALL ORV_GetColorAt(int32_t x, int32_t y, const uint16_t* pixels); /* (R<<16)|(G<<8)|B, or -1 where alpha is below 256 */
ORV_API int32_t ORV_CALL ORV_GetColorAtSurface(int32_t x, int32_t y);     /* colour packing of the current layer */
ORV_API int32_t ORV_CALL ORV_GetColorAtLayer(int32_t x, int32_t y, int32_t layer); /* colour packing of a layer; 0 for a bad or empty slot */
ORV_API int32_t ORV_CALL ORV_GetColorAtUnderLayer(int32_t x, int32_t y);  /* colour packing of the layer as of the last undo snapshot */
ORV_API int32_t ORV_CALL ORV_GetColorAtTrace(int32_t x, int32_t y);       /* colour packing of the tracing layer */
ORV_API int32_t ORV_CALL ORV_GetColorAtHistory(int32_t x, int32_t y);     /* colour packing of the undo back buffer when an entry can be undone, else 0 */
ORV_API int32_t ORV_CALL ORV_GetColorAtMerged(int32_t x, int32_t y);      /* colour packing of the flattened visible layers at (x, y) */

/* ---- Spline points ------------------------------------------------------------------------------ */
ORV_API int32_t ORV_CALL ORV_CalcSpline3(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t unused); /* 100 samples of a smooth curve through three points; 1 */
ORV_API int32_t ORV_CALL ORV_GetSplinePointCount(void);                   /* samples held: 0 before the first curve, then 100 */
ORV_API int32_t ORV_CALL ORV_GetSplinePointX(int32_t index);              /* truncated x of a sample; past the end: the last */
ORV_API int32_t ORV_CALL ORV_GetSplinePointY(int32_t index);              /* truncated y of a sample; past the end: the last */

/* ---- Masks and selection ------------------------------------------------------------------------ */
/* The mask holds one 16-bit value per page pixel: 65535 fully selected, 0 fully protected. Its grey
   exchange image is RGB24 with black selected. Makers write only the pixels they select, (255 - a) x 256
   for a selection strength a; range tolerances are percentages 0..100 (others change nothing). Host
   buffers of the makers are page-sized and packed. */
ORV_API void ORV_CALL ORV_EnableMask(uint8_t flag);                        /* the mask gates painting, loads and effects while set */
ORV_API void ORV_CALL ORV_DisplayMask(uint8_t flag);                       /* show the mask overlay while set and enabled */
ORV_API void ORV_CALL ORV_SetMaskOptions(int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2, int32_t b2, int32_t fullStrength); /* overlay colours (8-bit) and full-strength flag */
ORV_API void ORV_CALL ORV_InvertMask(void);                                /* m = 65535 - m */
ORV_API void ORV_CALL ORV_ClearMask(int32_t r, int32_t g, int32_t b);      /* fill with the value of the 16-bit grey (r + g + b) / 3 */
ORV_API void ORV_CALL ORV_SaveMask(void* rgb, int32_t stride);             /* the mask as a page-sized grey RGB24 image */
ORV_API void ORV_CALL ORV_LoadMask(const void* rgb, int32_t stride, int32_t width, int32_t height); /* a grey RGB24 image into the mask, cut to the page */
ORV_API void ORV_CALL ORV_GetMaskData16(void* dst);                        /* copy the page's 16-bit values out */
ORV_API void ORV_CALL ORV_SetMaskData16(const void* src);                  /* copy the page's 16-bit values in */
ORV_API int32_t ORV_CALL ORV_GetMask64(int32_t x, int32_t y);              /* protection 65535 - m; 0 without a current layer, when disabled or off the page */
ORV_API void ORV_CALL ORV_CreateImageFromMask(void);                       /* the current layer becomes the mask's opaque grey image */
ORV_API void ORV_CALL ORV_CreateAlphaFromMask(void);                       /* current layer alpha = mask */
ORV_API void ORV_CALL ORV_CreateMaskFromAlpha(void);                       /* mask = current layer alpha */
ORV_API void ORV_CALL ORV_CreateMaskFromImage(void);                       /* mask from the current layer's 16-bit grey */
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageColor(const void* buf, int32_t r, int32_t g, int32_t b, int32_t a); /* select pixels of the exact colour */
ORV_API void ORV_CALL ORV_CreateMaskFromRGB24ImageColor(const void* buf, int32_t r, int32_t g, int32_t b, int32_t a); /* the same on an RGB24 buffer */
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageColorRange(const void* buf, int32_t r, int32_t g, int32_t b, int32_t tolerance, int32_t a); /* every channel within the tolerance */
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageAlphaRange(const void* buf, int32_t alpha, int32_t tolerance, int32_t a); /* alpha within the tolerance */
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageLuminanceRange(const void* buf, int32_t r, int32_t g, int32_t b, int32_t tolerance, int32_t a); /* channel mean within the tolerance */
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageHueRange(const void* buf, int32_t r, int32_t g, int32_t b, int32_t tolerance, int32_t a); /* HSV hue within tolerance x 1.8 degrees */
ORV_API void ORV_CALL ORV_CreateMaskFromRGBAImageHSLRange(const void* buf, int32_t r, int32_t g, int32_t b, double hueTol, double satTol, double lumTol, int32_t a); /* HSL hue, saturation and lightness within fractions */
ORV_API void ORV_CALL ORV_CreateMaskFromFloodMask(const void* map, int32_t a); /* select pixels whose page-sized map byte is 1 */
ORV_API void ORV_CALL ORV_CreateMaskFromDiff_RGBA32(const void* buf1, const void* buf2, int32_t value); /* pixels differing between the buffers get value */
ORV_API void ORV_CALL ORV_IPLMaskEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level); /* ellipse in the box at level 0..100 (0 selects fully) */
ORV_API void ORV_CALL ORV_IPLMaskRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level); /* rectangle between the corners at level 0..100 */
ORV_API void ORV_CALL ORV_IPLMaskWand(int32_t x, int32_t y, int32_t tolerance, int32_t level, const char* mode); /* magic wand, tolerance 0..50000, mode by name; releases the source work buffer */
ORV_API void ORV_CALL ORV_ApplyMaskToAlpha_RGBA32(void* buf);              /* page-sized RGBA32 alpha scaled by the mask's high byte */
ORV_API void ORV_CALL ORV_ApplyMaskToAlphaRect_RGBA32(void* buf, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom); /* the same over a page rectangle (inclusive) */
ORV_API void ORV_CALL ORV_AdjustRGBA32ByMaskAndTexture(void* buf, int32_t width, int32_t height); /* alpha times the selection and texture factor */
ORV_API void ORV_CALL ORV_AdjustRGBA32RectByMaskAndTexture(void* buf, int32_t x, int32_t y, int32_t width, int32_t height); /* the same for a buffer covering a page rectangle */
ORV_API void ORV_CALL ORV_ReplaceFromRGBAImageAlphaRange(void* buf, int32_t alpha, int32_t tolerance, uint8_t r, uint8_t g, uint8_t b, uint8_t a); /* pixels with alpha in range become the colour */
ORV_API void ORV_CALL ORV_ColorRGBA32FromFloodMask(void* buf, const void* map, uint8_t r, uint8_t g, uint8_t b, uint8_t a); /* pixels whose map byte is 1 become the colour */
ORV_API void ORV_CALL ORV_LoadRGBA32Layer_BAD(void* src, int32_t ignored, int32_t layer, int32_t adjustWidth, int32_t adjustHeight, uint8_t adjust); /* replace the layer's selected part by a page-sized RGBA32 buffer (clear under the mask, then merge) */
ORV_API void* ORV_CALL ORV_ApplyMaskToAlpha_IPLSrcRGBA(void);             /* the selection applied to the source work buffer; returns it (null without one) */

/* ---- Tablet ------------------------------------------------------------------------------------- */
ORV_API int32_t ORV_CALL ORV_InitTablet(void* window);                    /* open the pen context; 0 without a tablet */
ORV_API void ORV_CALL ORV_SetTabletOrigin(void);                           /* origin = the window's client (0, 0) on screen */
ORV_API void ORV_CALL ORV_CloseTablet(void);                               /* close the pen context */
ORV_API void ORV_CALL ORV_ResetTabletPressure(void);                       /* last pressure = 10; drop queued packets */
ORV_API int32_t ORV_CALL ORV_ReadTabletPackets(void);                      /* fetch up to 256 packets; their count */
ORV_API int32_t ORV_CALL ORV_ReadTabletPressure(int32_t index);            /* pressure 1..100 of a packet, or the last one climbing by 25 */
ORV_API int32_t ORV_CALL ORV_ReadRawTabletPressure(int32_t index);         /* scaled pressure without remembering it; 0 for no packet */
ORV_API int32_t ORV_CALL ORV_IsPacketInvert(int32_t index);                /* 1 when the packet came from the eraser end */
ORV_API int32_t ORV_CALL ORV_PacketStatus(int32_t index);                  /* the packet's status word; 0 for no packet */
ORV_API int32_t ORV_CALL ORV_ReadTabletX(int32_t index);                   /* packet x minus the origin; 0 for no packet */
ORV_API int32_t ORV_CALL ORV_ReadTabletY(int32_t index);                   /* packet y minus the origin; 0 for no packet */

/* ---- Work buffers and colour models --------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_IPLAllocSrcBuffer32(void);                       /* (re)make source32 and fill it from the current layer as RGBA32 */
ORV_API void ORV_CALL ORV_IPLFreeSrcBuffer32(void);                        /* release source32 */
ORV_API void ORV_CALL ORV_IPLAllocDstBuffer32(void);                       /* (re)make destination32, zero-filled */
ORV_API void ORV_CALL ORV_IPLFreeDstBuffer32(void);                        /* release destination32 */
ORV_API void ORV_CALL ORV_IPLSetSrcBuffer32(const void* pixels);           /* copy a page of RGBA32 into source32 when both exist */
ORV_API void ORV_CALL ORV_IPLSetDstBuffer32(const void* pixels);           /* copy a page of RGBA32 into destination32 when both exist */
ORV_API void* ORV_CALL ORV_IPLUpdateSrcBuffer32(void);                     /* refill source32 from the current layer; null without source32 */
ORV_API void ORV_CALL ORV_IPLAllocSrcBuffer24(void);                       /* (re)make source24 and fill it from the current layer as RGB24 */
ORV_API void ORV_CALL ORV_IPLFreeSrcBuffer24(void);                        /* release source24 */
ORV_API void ORV_CALL ORV_IPLAllocDstBuffer24(void);                       /* (re)make destination24, zero-filled */
ORV_API void ORV_CALL ORV_IPLFreeDstBuffer24(void);                        /* release destination24 */

/* ---- Effects ------------------------------------------------------------------------------------- */
ORV_API void ORV_CALL ORV_IPLInit(int32_t ignored);                        /* start the imaging layer */
ORV_API void ORV_CALL ORV_IPLExit(void);                                   /* end the imaging layer */
/* The effect name at index 0, 1, ... in catalogue order, or null past the last one (a host lists
   the names from here rather than keeping a copy). *hasRecipe, when given, becomes 1 when the
   name runs an effect and 0 when it runs nothing yet. */
ORV_API const char* ORV_CALL ORV_IPLEffectName(int32_t index, int32_t* hasRecipe);
/* The whole catalogue with every effect's settings named, as one UTF-8 JSON text owned by the
   engine (valid until the library is unloaded; null only when memory runs out). A host builds
   its effect dialogs from it; the same text is installed as share/orvcore/effects.json.
     {"effects": [ {                         one object per effect, in catalogue order
        "name":     "Twirl",                 the name ORV_IPLImageProcess takes
        "family":   "Distortion",            the menu the effect belongs in
        "built":    true,                    false: the name runs nothing yet
        "script":   "texture" | "lua",       only when the effect reads a script file from
                                             scriptPath: a texture image script or a Lua filter
        "settings": [ {                      every value the effect reads; the others are ignored
           "id":       "angle",              lower-case name, unique within the effect
           "label":    "Angle",              for the dialog
           "slot":     "slider1" .. "slider6" | "flag1" .. "flag6" | "style1" | "style2" |
                       "colour" | "raw",     the argument it travels in ("colour": red, green,
                                             blue; "raw": rawValue)
           "kind":     "range" | "flag" | "choice" | "colour",
           "min", "max":                     the argument's range the effect's formula is meant
                                             for (sliders mostly 0..1000; flags 0..1; a choice
                                             0..count-1; a colour 0..0xFFFFFF, red in bits 0..7)
           "neutral":  500 | null,           the argument that leaves the picture unchanged, or
                                             null when there is none
           "showcase": 625,                  an argument that shows the effect clearly
           "unit":     "degrees",            the unit of the shown value ("" none)
           "scale", "offset":                shown value = argument x scale + offset
                                             (Twirl's angle: 625 x 0.72 - 360 = 90 degrees)
           "choices":  ["left", "top"],      a choice's names, index = argument
           "description": "..."              what it does, in the user's terms
     } ] } ] }
   Fields may be added in later versions; none will be renamed. */
ORV_API const char* ORV_CALL ORV_IPLEffectCatalogue(void);
/* Runs the effect named effectName (whole, case-sensitive) on the current layer through source32
   and destination32; 0 when either is missing, otherwise 1 (no further meaning). Sliders are
   normally 0..1000 (pct = slider x 0.1), flags are tested on their low byte, red/green/blue
   0..255 form the effect colour; rawValue and scriptPath go to the effects that use them.
   A relative scriptPath that names no file from the current folder is looked up in the
   shipped data (for example "textures/nature/clouds.imgscript"): beside an installed library,
   in the installed data folder, then in the source tree.
   source24 and destination24 are released at the end; a fault reports "IPLImageProc Excpt". */
ORV_API int32_t ORV_CALL ORV_IPLImageProcess(int32_t reserved, const char* effectName, int32_t rawValue,
                                             int32_t slider1, int32_t slider2, int32_t slider3, int32_t slider4,
                                             int32_t slider5, int32_t slider6, int32_t style1, int32_t style2,
                                             int32_t flag1, int32_t flag2, int32_t flag3, int32_t flag4, int32_t flag5,
                                             int32_t flag6, int32_t red, int32_t green, int32_t blue,
                                             const char* scriptPath);
/* The photo-pop sequence on the current layer (sharpen, hyper contrast, saturation: the
   "Photo Pop" effect's steps); contrast in slider units, saturation 0..100 (50 keeps it).
   Needs source32 and destination32. */
ORV_API void ORV_CALL ORV_IPLPhotoPop(int32_t contrast, double saturation, int32_t flag);
/* Displaces the current layer by the grey of the image script's texture repeated over the
   page (a height map): each pixel samples amount x the height's gradient / 255 pixels away,
   the page wrapping at its edges. The caller refreshes and premultiplies source32 first.
   Needs source32 and destination32; a script that does not render changes nothing. The name
   keeps its historical spelling. */
ORV_API void ORV_CALL ORV_IPLDisplacementBummp(const char* scriptPath, double amount, int32_t colour);

/* ---- Lua filters ---------------------------------------------------------------------------------- */
/* Runs the Lua 5.1 script at scriptPath once over the work buffers (source32 and destination32
   must exist): the script reads source32, writes destination32, and at its successful end
   destination32 is loaded into the current layer through the selection. Sliders become
   sliderVal1..6 (x 0.001), styles styleVal1..2 (+ 1), flags flagVal1..6 (low byte non-zero).
   A script that cannot be loaded or fails shows a message captioned "Lua Script Error" with
   the interpreter's text, keeps the layer (what flush or merge committed stays) and sets that
   last-error text. docs/lua-filters.md lists the functions.
   What a script can reach: the engine's functions and all the standard libraries (base,
   package, table, io, os, string, math, debug), so a filter is trusted code like a plug-in,
   with these exceptions that keep the host alive: os.exit raises a script error instead of
   ending the process; debug.sethook raises a script error (the host's hook that stops a
   runaway script on Escape stays); the script file, loadstring, load, loadfile, dofile and
   require take source text only, refusing precompiled chunks; and the interpreter holds at
   most a memory budget (ORV_SetLuaMemoryMB), past which the script fails with "not enough
   memory". */
ORV_API void ORV_CALL ORV_LuaFilterRun(const char* scriptPath, int32_t slider1, int32_t slider2, int32_t slider3,
                                       int32_t slider4, int32_t slider5, int32_t slider6, int32_t style1, int32_t style2,
                                       int32_t flag1, int32_t flag2, int32_t flag3, int32_t flag4, int32_t flag5,
                                       int32_t flag6);
/* The memory a filter's interpreter may hold, in MiB, for every later run; 0 or less restores
   the default of 1024. */
ORV_API void ORV_CALL ORV_SetLuaMemoryMB(int32_t megabytes);
/* Untrusted scripts (on non-zero; off at load): later runs also lose what reaches outside the
   process: the io library (io.open, io.popen, ...), os.execute, os.remove, os.rename,
   os.tmpname, os.setlocale, package.loadlib and require's native-module loaders, and the
   debug library. Lua source files can still be read with dofile, loadfile and require. */
ORV_API void ORV_CALL ORV_SetLuaUntrusted(int32_t on);

/* Our additions for hosts on any window system.
   Messages (a script's message_box, a script error): without a handler each is one line
   "caption: text" on standard error; with one, the handler gets caption and text instead and
   shows its own dialog, the run waiting until it returns. Null restores the standard-error
   line. The last message's text and caption are kept (at most 2047 characters each). */
typedef void (ORV_CALL *ORV_MessageHandler)(const char* caption, const char* text);
ORV_API void ORV_CALL ORV_SetMessageHandler(ORV_MessageHandler handler);
ORV_API const char* ORV_CALL ORV_GetLastMessage(void);        /* text of the last message, "" before the first */
ORV_API const char* ORV_CALL ORV_GetLastMessageCaption(void); /* its caption */
/* The Escape key: a host calls this from its key handler (any thread, also a signal handler);
   with an X display available the keyboard is also watched. A script's is_escape() reports a
   press once; a script that never asks is stopped with the error "stopped by Escape" about a
   million instructions after the press. A press made before a run starts is forgotten. */
ORV_API void ORV_CALL ORV_RequestEscape(void);

/* ---- Page geometry (every layer 1..top; the host sets the new page size afterwards) ----------------- */
ORV_API int32_t ORV_CALL ORV_IPLResize(int32_t width, int32_t height, const char* filter); /* resample every layer by the named filter; 0 after a fault or for an unknown name, layers unchanged */
ORV_API void ORV_CALL ORV_IPLSeamCarvingRGBA(int32_t width, int32_t height, int32_t ignored); /* content-aware width change; height must equal the page height */
ORV_API void ORV_CALL ORV_IPLResizePage(int32_t width, int32_t height, const char* anchor); /* new canvas, content placed by the anchor TL..BR; layer 1 gains white margins */
ORV_API void ORV_CALL ORV_IPLCrop(int32_t left, int32_t top, int32_t right, int32_t bottom); /* every layer cut to the rectangle (right and bottom exclusive) */
ORV_API void ORV_CALL ORV_IPLRotateLeft(void);                             /* every layer a quarter turn counter-clockwise (H x W) */
ORV_API void ORV_CALL ORV_IPLRotateRight(void);                            /* every layer a quarter turn clockwise (H x W) */
ORV_API void ORV_CALL ORV_IPLFlipHorizontal(void);                         /* every layer mirrored left to right, alpha lock honoured */
ORV_API void ORV_CALL ORV_IPLFlipVertical(void);                           /* every layer mirrored top to bottom, alpha lock honoured */
ORV_API void ORV_CALL ORV_IPLPan(int32_t dx, int32_t dy, int32_t edgeMode, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t adjust); /* source32 moved into destination32 (edge 0 clear, 1 wrap, 2 repeat, else colour), merged over the current layer */

/* ---- Drawing on the current layer and buffer adjustments ------------------------------------------- */
ORV_API void ORV_CALL ORV_IPLFloodFill(int32_t r, int32_t g, int32_t b, int32_t x, int32_t y, int32_t tolerance, const char* mode); /* fill or erase by mode name, tolerance 0..50000; releases source32 */
ORV_API void ORV_CALL ORV_IPLRectangle(int32_t r, int32_t g, int32_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t opacity); /* filled rectangle at opacity 0..100 through the selection; releases destination32 */
ORV_API void ORV_CALL ORV_IPLEllipse(int32_t r, int32_t g, int32_t b, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t opacity); /* filled smooth-edged ellipse in the box; releases destination32 */
ORV_API void ORV_CALL ORV_IPLGradient(int32_t c1r, int32_t c1g, int32_t c1b, int32_t c2r, int32_t c2g, int32_t c2b, int32_t c3r, int32_t c3g, int32_t c3b, int32_t c4r, int32_t c4g, int32_t c4b, int32_t count, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* kind); /* "Linear" or radial gradient of 0..4 colours; releases destination32 */

ORV_API int32_t ORV_CALL ORV_ChooseFont(void);                             /* font from env ORV_FONT (a fontconfig pattern) or the default into the font record; non-zero when chosen */
ORV_API void ORV_CALL ORV_GetFontRecord(void* record);                     /* copy the 60-byte font record */
ORV_API void ORV_CALL ORV_IPLText(int32_t r, int32_t g, int32_t b, int32_t x, int32_t y, int32_t ignored1, int32_t ignored2, int32_t ignored3, int32_t ignored4, const char* text, int32_t premultiply); /* UTF-8 text from (x, y) into source32, loaded with selection weighting; needs source32 */
ORV_API int32_t ORV_CALL ORV_ProcessBuffer_HSLAdjust(void* buf, int32_t width, int32_t height, int32_t hue, int32_t saturation, int32_t lightness); /* RGBA buffer: hue shift in degrees, saturation and lightness changes in percent; returns width */
ORV_API int32_t ORV_CALL ORV_ProcessBuffer_HSVAdjust(void* buf, int32_t width, int32_t height, int32_t hue, int32_t saturation, int32_t value); /* the same in HSV; greys stay grey */
ORV_API void ORV_CALL ORV_BlurMoreBufferRGB24(void* buf, int32_t width, int32_t height, int32_t radius, int32_t amount); /* RGB buffer blended with its box blur of radius / 5 + 1 by amount percent */
ORV_API void ORV_CALL ORV_WarpPointToPoint(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY); /* push warp of source32 (left premultiplied) into destination32, loaded into the current layer */
/* ---- Image files and the loaded-image buffer -------------------------------------------------------- */
ORV_API int32_t ORV_CALL ORV_GetDPIFromFile(const char* path);            /* the file's dots per inch snapped to 72, 96, 150, 200, 300, 450 or 600; 72 when unknown */
ORV_API int32_t ORV_CALL ORV_ReadFromFile(const char* path);              /* decode by content into the loaded-image buffer; 1 on success, buffer untouched on failure */
ORV_API int32_t ORV_CALL ORV_ReadFromFileRGB24(void* dst, int32_t width, int32_t height, const char* path);  /* copy as RGB24 only when the image is exactly width x height; 1 when copied */
ORV_API int32_t ORV_CALL ORV_ReadFromFileRGBA32(void* dst, int32_t width, int32_t height, const char* path); /* as above, RGBA32 */
ORV_API int32_t ORV_CALL ORV_WriteToFileRGB24(const void* src, int32_t width, int32_t height, const char* path, const char* extension, int32_t dpi);  /* .bmp .png .emf .gif .jpg .pcx .psd .wmf; 1 when written, 0 for other extensions */
ORV_API int32_t ORV_CALL ORV_WriteToFileRGBA32(const void* src, int32_t width, int32_t height, const char* path, const char* extension, int32_t dpi); /* .png .tga .tif with alpha; 1 when written */
ORV_API int32_t ORV_CALL ORV_SavePageToFileRGB24(const char* path, const char* extension, int32_t dpi); /* flattened page row by row to .bmp .png .jpg; always 0 */
ORV_API int32_t ORV_CALL ORV_SavePageToFileRGB32(const char* path, const char* extension, int32_t dpi); /* flattened page row by row to .png .tga .tif; always 0 */
ORV_API int32_t ORV_CALL ORV_MakeThumbnail(const char* source, const char* destination);   /* 100-pixel 24-bit BMP thumbnail; always 0 */
ORV_API int32_t ORV_CALL ORV_MakeWebPic(const char* source, const char* destination, int32_t maxWidth, int32_t maxHeight); /* quality-75 JPEG fitted inside the limits, never enlarged; always 0 */
ORV_API int32_t ORV_CALL ORV_GetNewRGBAWidth(void);                       /* loaded-image width (last size set) */
ORV_API int32_t ORV_CALL ORV_GetNewRGBAHeight(void);                      /* loaded-image height (last size set) */
ORV_API void ORV_CALL ORV_GetNewRGBA32(void* dst);                        /* copy the loaded image as RGBA32 */
ORV_API void ORV_CALL ORV_GetNewRGBA24(void* dst);                        /* copy the loaded image as RGB24 */
ORV_API void ORV_CALL ORV_GetResizedNewRGBA24(void* dst, int32_t width, int32_t height); /* the loaded image scaled to width x height as RGB24 */
ORV_API int32_t ORV_CALL ORV_IsNewRGBA32Transparent(void);                /* 1 if any alpha is below 255 */
ORV_API void ORV_CALL ORV_SetInNewRGBA(void);                             /* load the loaded image into the current layer at (0, 0), selection-weighted */
ORV_API int32_t ORV_CALL ORV_DeleteNewRGBA(void);                         /* free the loaded image; 0 */

/* ---- Movies and documents -------------------------------------------------------------------------- */
/* A movie is written beside its path and put in place by ORV_CloseAVI when it holds at least
   one frame: until then, and when it cannot be completed, an older file at the path stays as
   it was, and a movie with no frame leaves no file. */
ORV_API int32_t ORV_CALL ORV_CreateAVI(const char* path, int32_t periodMs);  /* open a movie (period ms per frame); non-zero handle; 0 and "CreateAVI Excpt" for a period below 1 or a path where no file can be made */
ORV_API int32_t ORV_CALL ORV_WriteAVI(const char* bitmapPath);              /* append a bitmap file as the next frame (MJPEG; ORV_AVI_CODEC=raw: DIB); 1 when written; 0 for a file that does not load; 0 and "WriteAVI Excpt" for a frame of another size than the first or a failed write, and for every frame after it */
ORV_API int32_t ORV_CALL ORV_CloseAVI(void);                                 /* complete the movie (the frames before a refused one); 0, with "CloseAVI Excpt" when it could not be written */
ORV_API int32_t ORV_CALL ORV_I2PDF_Reset(void);                              /* forget the listed images and settings; 1 */
ORV_API int32_t ORV_CALL ORV_I2PDF_AddImage(const char* path);               /* list an image file for the next document; 1 when listed */
ORV_API int32_t ORV_CALL ORV_I2PDF_MakePDF(const char* path);                /* one page per listed image in a 20-point grey border at 96 dpi; listed files deleted after a good write (never the document itself); result of the reset; a failed write keeps any older file and sets "I2PDF_MakePDF Excpt" */
ORV_API int32_t ORV_CALL ORV_I2PDF_MakePDFSlideshow(const char* path);       /* as ORV_I2PDF_MakePDF, opening full screen with page transitions ("I2PDF_MakePDFSlideshow Excpt") */

/* ---- Clipboard, screen and scanner ------------------------------------------------------------------ */
ORV_API void ORV_CALL ORV_ToClipboard(void);                                  /* copy the current layer (selection as alpha) as an image */
ORV_API void ORV_CALL ORV_ToClipboardRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1); /* copy a rectangle of the current layer */
ORV_API void ORV_CALL ORV_RGBA32ToClipboardRect(void* pixels, int32_t x, int32_t y, int32_t width, int32_t height); /* copy a caller's RGBA32 buffer (alpha scaled by the selection under it, in place) */
ORV_API int32_t ORV_CALL ORV_FromClipboard(void);                             /* clipboard image into the loaded-image buffer; 1 when filled */
ORV_API int32_t ORV_CALL ORV_FromClipboardInto(int32_t x, int32_t y, int32_t centred); /* paste into the current layer at (x, y); 1 when placed */
ORV_API int32_t ORV_CALL ORV_FromClipboardIntoEX(int32_t x, int32_t y, float scale, int32_t angle, int32_t centred, int32_t smooth); /* paste scaled and turned; 0 */
ORV_API int32_t ORV_CALL ORV_FromClipboardIntoEX2(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred, int32_t smooth); /* paste with the longer side size pixels, turned, clipped to the page; 0 */
ORV_API int32_t ORV_CALL ORV_FromClipboardIntoEX2_1602(int32_t x, int32_t y, int32_t size, int32_t angle, int32_t centred, int32_t smooth); /* as EX2 with the second rotation; 0 */
ORV_API int32_t ORV_CALL ORV_ScreenCapture(void);                             /* the screen into the loaded-image buffer; 1 when filled */
ORV_API int32_t ORV_CALL ORV_ScreenCaptureInto(void);                         /* the screen into the current layer at (0, 0); 1 when placed */
ORV_API int32_t ORV_CALL ORV_IsTwain(void);                                   /* 1 when a scanner is present */
ORV_API int32_t ORV_CALL ORV_TwainSelectSource(void);                         /* choose the scanner (ORV_SCANNER names one); 1 on success */
ORV_API int32_t ORV_CALL ORV_TwainAcquire(void);                              /* scan one image into the loaded-image buffer; 1 when filled */


#ifdef __cplusplus
}
#endif

#endif /* ORVCORE_H */
