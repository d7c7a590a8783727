// The fixed failure texts the engine reports through the last-error text.
// Hosts match these byte for byte, misspellings included; they are defined here and nowhere else.
#pragma once

namespace orv::err {

// "<operation> Excpt" texts.
inline constexpr const char BlurPaintLayerAlpha[] = "BlurPaintLayerAlpha Excpt";
// Each constant is a complete zero-terminated array, and the text a host compares includes the
// space and the Excpt suffix.
inline constexpr const char ClearUndo[] = "ClearUndo Excpt";
inline constexpr const char ColorImageBrush[] = "ColorImageBrush Excpt";
inline constexpr const char CopyToImageBrush[] = "CopyToImageBrush Excpt";
inline constexpr const char CreateImage[] = "CreateImage Excpt";
inline constexpr const char CreateLayer[] = "CreateLayer Excpt";
inline constexpr const char CreateTexture[] = "CreateTexture Excpt";
inline constexpr const char DeleteImage[] = "DeleteImage Excpt";
inline constexpr const char DeleteLayer[] = "DeleteLayer Excpt";
inline constexpr const char DeleteNewRGBA[] = "DeleteNewRGBA Excpt";
inline constexpr const char FillImageBrush[] = "FillImageBrush Excpt";
// The four alloc texts and the four free texts below name Src or Dst and 24 or 32, so these eight
// texts are all distinct from each other.
inline constexpr const char IPLAllocDstBuffer24[] = "IPLAllocDstBuffer24 Excpt";
inline constexpr const char IPLAllocDstBuffer32[] = "IPLAllocDstBuffer32 Excpt";
inline constexpr const char IPLAllocSrcBuffer24[] = "IPLAllocSrcBuffer24 Excpt";
inline constexpr const char IPLAllocSrcBuffer32[] = "IPLAllocSrcBuffer32 Excpt";
inline constexpr const char IPLCrop[] = "IPLCrop Excpt";
inline constexpr const char IPLEllipse[] = "IPLEllipse Excpt";
inline constexpr const char IPLFlipHorizontal[] = "IPLFlipHorizontal Excpt";
inline constexpr const char IPLFloodFill[] = "IPLFloodFill Excpt";
inline constexpr const char IPLFreeDstBuffer24[] = "IPLFreeDstBuffer24 Excpt";
inline constexpr const char IPLFreeDstBuffer32[] = "IPLFreeDstBuffer32 Excpt";
inline constexpr const char IPLFreeSrcBuffer24[] = "IPLFreeSrcBuffer24 Excpt";
inline constexpr const char IPLFreeSrcBuffer32[] = "IPLFreeSrcBuffer32 Excpt";
inline constexpr const char IPLGradient[] = "IPLGradient Excpt";
inline constexpr const char IPLMaskEllipse[] = "IPLMaskEllipse Excpt";
inline constexpr const char IPLMaskRectangle[] = "IPLMaskRectangle Excpt";
inline constexpr const char IPLMaskWand[] = "IPLMaskWand Excpt";
inline constexpr const char IPLPan[] = "IPLPan Excpt";
inline constexpr const char IPLRectangle[] = "IPLRectangle Excpt";
inline constexpr const char IPLResize[] = "IPLResize Excpt";
inline constexpr const char IPLResizePage[] = "IPLResizePage Excpt";
inline constexpr const char IPLRotateLeft[] = "IPLRotateLeft Excpt";
inline constexpr const char IPLRotateRight[] = "IPLRotateRight Excpt";
inline constexpr const char LoadImageBrush[] = "LoadImageBrush Excpt";
inline constexpr const char LoadImageBrushArray[] = "LoadImageBrushArray Excpt";
inline constexpr const char LoadImageBrushFromRGBA32[] = "LoadImageBrushFromRGBA32 Excpt";
inline constexpr const char LoadRGBA32LayerCompressed[] = "LoadRGBA32LayerCompressed Excpt";
inline constexpr const char MakeWebPic[] = "MakeWebPic Excpt";
inline constexpr const char NewSize[] = "NewSize Excpt";
inline constexpr const char ReadFromFile[] = "ReadFromFile Excpt";
inline constexpr const char RotateImageBrush[] = "RotateImageBrush Excpt";
inline constexpr const char SaveImageBrush[] = "SaveImageBrush Excpt";
inline constexpr const char ScreenCapture[] = "ScreenCapture Excpt";
inline constexpr const char ScreenCaptureInto[] = "ScreenCaptureInto Excpt";
inline constexpr const char SetBrushShape[] = "SetBrushShape Excpt";
inline constexpr const char SizeImageBrush[] = "SizeImageBrush Excpt";
inline constexpr const char TwainAcquire[] = "TwainAcquire Excpt";
inline constexpr const char WriteToFileRGB24[] = "WriteToFileRGB24 Excpt";
// Movies and documents that could not be recorded or written (their files left as they were).
inline constexpr const char CreateAVI[] = "CreateAVI Excpt";
inline constexpr const char WriteAVI[] = "WriteAVI Excpt";
inline constexpr const char CloseAVI[] = "CloseAVI Excpt";
// The underscore of the operation name is kept in the text, as in the slideshow text below.
inline constexpr const char I2PDF_MakePDF[] = "I2PDF_MakePDF Excpt";
inline constexpr const char I2PDF_MakePDFSlideshow[] = "I2PDF_MakePDFSlideshow Excpt";

// Texts that differ from the operation's name.
inline constexpr const char GetRGBA32LayerCompressed[] = "GetRGBA32Layer Excpt";
inline constexpr const char SaveUndoBuf[] = "SaveUndoBuf Excpt";
// The text reads RemoveAdandonedUndo, with a d where the constant has a b; hosts compare against
// the text as written here.
inline constexpr const char RemoveAbandonedUndo[] = "RemoveAdandonedUndo Excpt";
inline constexpr const char SetTool[] = "SetTool Excpt";
// The make and delete texts add Byte to the name, and the delete text spells it Btye.
inline constexpr const char MakeRandArray[] = "MakeRandArrayByte Excpt";
inline constexpr const char DeleteRandArray[] = "DeleteRandArrayBtye Excpt";
// The text reads IPLVlipVertical, with a V where the constant has an F, unlike the
// IPLFlipHorizontal text above, which matches its name.
inline constexpr const char IPLFlipVertical[] = "IPLVlipVertical Excpt";
inline constexpr const char IPLDisplacementBump[] = "IPLDisplacementBump Excpt";
// This is exactly the IPLResize text, so a host reading the last-error text cannot tell a
// seam-carving failure from a resize failure.
inline constexpr const char IPLSeamCarving[] = "IPLResize Excpt";
// The text shortens the operation to IPLImageProc.
inline constexpr const char IPLImageProcess[] = "IPLImageProc Excpt";
inline constexpr const char BlurMoreBuffer[] = "BlurMoreBuffer Excpt";
// The text writes ClipBoard with a capital B where the constant writes Clipboard; the three
// FromClipboard texts below do the same.
inline constexpr const char ToClipboardRect[] = "ToClipBoardRect Excpt";
inline constexpr const char FromClipboard[] = "FromClipBoard Excpt";
inline constexpr const char FromClipboardInto[] = "FromClipBoardInto Excpt";
inline constexpr const char FromClipboardIntoEX[] = "FromClipBoardIntoEX Excpt";
inline constexpr const char CreateNewRGBA[] = "CreateNewRGBA Excpt";
// The text is plural, MakeThumbnails, while the constant is singular.
inline constexpr const char MakeThumbnail[] = "MakeThumbnails Excpt";
// The text drops the A, reading GetResizedNewRGB24.
inline constexpr const char GetResizedNewRGBA24[] = "GetResizedNewRGB24 Excpt";
// The text names LoadRGBA32Layer without Compressed, so it differs from the
// LoadRGBA32LayerCompressed text above.
inline constexpr const char LoadRGBA32LayerBad[] = "LoadRGBA32Layer Excpt";
// These three texts carry the ORV_ prefix, unlike every other text in this list.
inline constexpr const char GetColorAtMerged[] = "ORV_GetColorAtMerged Excpt";
inline constexpr const char SavePageToFileRGB24[] = "ORV_SavePageToFileRGB24 Excpt";
inline constexpr const char SavePageToFileRGB32[] = "ORV_SavePageToFileRGB32 Excpt";
// This is the only text here without the Excpt suffix.
inline constexpr const char LuaScript[] = "Lua Script Error";

}  // namespace orv::err
