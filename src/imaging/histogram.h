// Histogram kernels on 8-bit views (1, 3 or 4 bytes per pixel): equalisation and stretching,
// of the brightness or of each colour channel. Each builds its histograms in one pass and a
// table per channel, then applies the tables in a second pass. Alpha is never changed.
#pragma once
#include <array>
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

using Histogram = std::array<uint32_t, 256>;

// Histograms of the colour channels (red, green, blue; a grey plane fills all three) and of
// the brightness greyOf(r, g, b).
struct ImageHistograms {
    Histogram channel[3]{};
    Histogram luma{};
    uint64_t pixels = 0;
};
ImageHistograms histogramsOf(const View8& image) noexcept;

// The cumulative-histogram map onto lo..hi: v' = lo + round((cdf(v) - cdf(first used)) x
// (hi - lo) / (pixels - cdf(first used))). A flat image maps every value to itself.
std::array<uint8_t, 256> equalizeTable(const Histogram& h, int32_t lo, int32_t hi) noexcept;

// The limits a..b that leave lowPercent of the values below a and highPercent above b.
struct StretchRange {
    int32_t a, b;
};
StretchRange stretchRange(const Histogram& h, double lowPercent, double highPercent) noexcept;

// Brightness equalised onto lo..hi; every colour channel moves by the pixel's brightness
// change, so hue is kept.
void equalizeBrightness(const View8& image, int32_t lo, int32_t hi) noexcept;
// Each chosen channel (bit 0 red .. bit 2 blue) equalised on its own histogram onto lo..hi.
void equalizeChannels(const View8& image, int32_t lo, int32_t hi, uint32_t channels) noexcept;

// The brightness range between the lowPercent and highPercent tails stretched to 0..255 by
// one linear map applied to every colour channel (colours keep their balance). An image
// whose range is a single value is left as it is.
void stretchBrightness(const View8& image, double lowPercent, double highPercent) noexcept;
// The same with each chosen channel stretched on its own histogram.
void stretchChannels(const View8& image, double lowPercent, double highPercent, uint32_t channels) noexcept;
// HSL lightness (max + min) / 2 stretched as stretchBrightness; hue and saturation kept.
void stretchHslLightness(const View8& image, double lowPercent, double highPercent) noexcept;

}  // namespace orv
