// Hue, saturation and lightness (or value) shifts of an RGBA32 buffer: the adjustments the
// host calls on its own buffers and the "Adjust HSL" and "Adjust HSV" effects run on
// source32. One definition for both callers.
#pragma once
#include <cstdint>

namespace orv {

// For each of the h rows of w pixels (stride w x 4): (hue, sat, light) = RgbToHsl(r, g, b);
// when hue is not -1: hue += hueShift, less 360 when above 360, plus 360 when below 0 (a
// shift beyond a turn is wrapped fully), and
// sat += satChange x 0.01 clamped to 0..1; when it is -1: hue = 0 and sat = 0. Then
// light += lightChange x 0.01 clamped to 0..1, and r, g, b = HslToRgb(hue, sat, light);
// alpha is kept. Nothing happens for a null buffer or w or h <= 0. Returns w.
int32_t hslAdjustBuffer(uint8_t* rgba, int32_t w, int32_t h, int32_t hueShift, int32_t satChange,
                        int32_t lightChange) noexcept;
// The same in the HSV model (RgbToHsv, HsvToRgb, value in place of lightness); only this
// model gives hue -1, so a grey stays grey.
int32_t hsvAdjustBuffer(uint8_t* rgba, int32_t w, int32_t h, int32_t hueShift, int32_t satChange,
                        int32_t valueChange) noexcept;

}  // namespace orv
