// Every catalogue effect with hostile settings on thin pages: sliders, styles, flags,
// colour and raw value at 0, negative, INT32_MIN and INT32_MAX and far past the usual
// range, on 1 x 1, 1 x N, N x 1 and 10000 x 1 pages. A call must stay inside its buffers
// (the sanitizer build checks), return, and cost no more than the page can show: each call
// is held to a generous CPU-time bound and the process's peak resident memory to 1 GB above
// what it held before the first call. The rows come from the catalogue itself, so a new
// recipe is swept as soon as it is listed.
//
// The vectors are chosen, not crossed: each sets all settings to one extreme, or alternates
// the extremes between neighbouring sliders and flags so that a huge value meets a negative
// one in the same recipe. "Lua Filter" runs a script file and is left to the script host's
// own tests.
#include <sys/resource.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <random>
#include <string>

#include <opencv2/imgproc.hpp>

#include "effects/catalogue.h"
#include "effects_test_page.h"
#include "imaging/blur.h"
#include "imaging/resample.h"

using namespace effect_test;

namespace {

constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
constexpr int32_t kHuge = 1'000'000;  // a slider of 100000 %: radii and counts far past any page

struct Vector {
    const char* label;
    int32_t sliders[6];
    int32_t style;
    int32_t flags[6];
    int32_t colour;
    int32_t raw;
};

constexpr Vector kVectors[] = {
    {"zero", {0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0}, 0, 0},
    {"top of range, all flags", {1000, 1000, 1000, 1000, 1000, 1000}, 1, {1, 1, 1, 1, 1, 1}, 255, 32767},
    {"max, all flags", {kMax, kMax, kMax, kMax, kMax, kMax}, kMax, {1, 1, 1, 1, 1, 1}, kMax, kMax},
    {"max, no flags", {kMax, kMax, kMax, kMax, kMax, kMax}, 0, {0, 0, 0, 0, 0, 0}, 0, 0},
    {"min", {kMin, kMin, kMin, kMin, kMin, kMin}, kMin, {kMin, kMin, kMin, kMin, kMin, kMin}, kMin, kMin},
    {"negative, flags 0xFF", {-1000, -1000, -1000, -1000, -1000, -1000}, -1, {-1, -1, -1, -1, -1, -1}, -1, -1},
    {"huge, all flags", {kHuge, kHuge, kHuge, kHuge, kHuge, kHuge}, 12, {1, 1, 1, 1, 1, 1}, 255, 32767},
    {"max/min alternating", {kMax, kMin, kMax, kMin, kMax, kMin}, 1, {1, 0, 1, 0, 1, 0}, 255, 12345},
    {"min/max alternating", {kMin, kMax, kMin, kMax, kMin, kMax}, 2, {0, 1, 0, 1, 0, 1}, 0, -12345},
};

struct PageSize {
    int32_t w, h;
};
constexpr PageSize kPages[] = {{1, 1}, {1, 37}, {37, 1}, {10000, 1}};

// Far above what any of these calls needs even in a sanitizer build, far below what a size
// derived from a setting without bound costs.
constexpr double kCallCpuSeconds = 10;
constexpr long kPeakGrowthKiB = 1L << 20;  // 1 GB

// The file the script-driven effects (patterns, backgrounds, textures) render their tile from.
constexpr const char* kTextureScript = "textures/nature/clouds.imgscript";

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct HostileSettings : TestPage, ::testing::WithParamInterface<size_t> {};
using SettingsBounds = TestPage;

}  // namespace

TEST_P(HostileSettings, StayInBoundsAndWithinWhatThePageCanShow) {
    const orv::EffectEntry& entry = orv::effectCatalogue()[GetParam()];
    if (std::strcmp(entry.name, "Lua Filter") == 0) GTEST_SKIP() << "needs a Lua script file";
    ORV_IPLInit(0);
    const long startKiB = peakKiB();
    for (const PageSize page : kPages) {
        TearDown();
        make(page.w, page.h);
        for (const Vector& v : kVectors) {
            reset();
            Call c{entry.name};
            for (int i = 0; i < 6; ++i) c.sliders[i] = v.sliders[i], c.flags[i] = v.flags[i];
            c.style1 = c.style2 = v.style;
            c.red = c.green = c.blue = v.colour;
            c.raw = v.raw;
            c.path = kTextureScript;
            const double before = cpuSeconds();
            EXPECT_EQ(run(c), 1);
            const double spent = cpuSeconds() - before;
            const std::string where = std::string(entry.name) + " on " + std::to_string(page.w) + "x" +
                                      std::to_string(page.h) + ", " + v.label;
            EXPECT_LT(spent, kCallCpuSeconds) << where;
            ASSERT_LT(peakKiB() - startKiB, kPeakGrowthKiB) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, HostileSettings, ::testing::Range<size_t>(0, orv::kEffectCount),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = orv::effectCatalogue()[info.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The two runaways first reported: a straight streak of INT32_MAX sliders on a 10000 x 1 page
// (a padded copy several gigabytes large) and a backgrounds tile scaled 100-fold on a
// 256 x 256 page (a scaled tile of 25600 x 25600 pixels). Each now needs little more than
// its page.
TEST_F(SettingsBounds, RunawaySettingsCostNoMoreThanThePage) {
    constexpr long kAllowanceKiB = 256L << 10;
    ORV_IPLInit(0);
    struct Case {
        int32_t w, h;
        Call call;
    };
    const Case cases[] = {
        {10000, 1, {"Motion Blur", {kMax, kMax, kMax}}},
        {256, 256, {"Backgrounds Nature", {100000}, 0, 0, {}, 0, 0, 0, 0, kTextureScript}},
    };
    for (const Case& c : cases) {
        TearDown();
        make(c.w, c.h);
        const long startKiB = peakKiB();
        EXPECT_EQ(run(c.call), 1);
        EXPECT_LT(peakKiB() - startKiB, kAllowanceKiB) << c.call.name;
    }
}

// A scaled tile is made only as far as the page shows it: the corner of a resample equals
// the whole resample cropped, byte for byte, for growing and shrinking sizes and the
// kernels' different supports.
TEST(ResampleCorner, EqualsTheWholeResampleCropped) {
    std::mt19937 rng(7);
    struct Shape {
        int32_t fullW, fullH, cornerW, cornerH;
    };
    const Shape shapes[] = {{300, 200, 64, 48}, {185, 115, 185, 1}, {1000, 3, 1, 3}, {20, 10, 7, 9}, {37, 23, 37, 23}};
    for (int32_t bpp : {1, 3, 4}) {
        std::vector<uint8_t> src(size_t(37) * 23 * bpp);
        for (uint8_t& b : src) b = static_cast<uint8_t>(rng());
        const orv::View8 from = orv::View8::reading(src.data(), 37, 23, bpp);
        for (const Shape& s : shapes)
            for (const orv::ResampleKernel k : {orv::ResampleKernel::Area, orv::ResampleKernel::Bilinear,
                                                orv::ResampleKernel::Bicubic, orv::ResampleKernel::Lanczos3,
                                                orv::ResampleKernel::Nearest}) {
                std::vector<uint8_t> whole(size_t(s.fullW) * s.fullH * bpp), corner(size_t(s.cornerW) * s.cornerH * bpp);
                ASSERT_TRUE(orv::resample(from, orv::View8::packed(whole.data(), s.fullW, s.fullH, bpp), k));
                ASSERT_TRUE(orv::resampleCorner(from, s.fullW, s.fullH,
                                                orv::View8::packed(corner.data(), s.cornerW, s.cornerH, bpp), k));
                for (int32_t y = 0; y < s.cornerH; ++y)
                    ASSERT_EQ(0, std::memcmp(&corner[size_t(y) * s.cornerW * bpp], &whole[size_t(y) * s.fullW * bpp],
                                             size_t(s.cornerW) * bpp))
                        << "bpp " << bpp << " kernel " << int(k) << " full " << s.fullW << "x" << s.fullH << " row " << y;
            }
    }
    // A corner larger than the picture it is cut from is refused.
    std::vector<uint8_t> src(16), out(64);
    EXPECT_FALSE(orv::resampleCorner(orv::View8::reading(src.data(), 2, 2, 4), 3, 4,
                                     orv::View8::packed(out.data(), 4, 4, 4), orv::ResampleKernel::Bilinear));
}

// Box and rank filters on an image one pixel thin run their square as a line across it; the
// bytes must be those of the whole square with the edge pixels repeated.
TEST(ThinImageFilters, EqualTheWholeSquare) {
    std::mt19937 rng(11);
    for (int32_t bpp : {1, 3, 4})
        for (const auto& [w, h] : {std::pair{1000, 1}, {1, 700}, {1, 1}})
            for (int32_t r : {1, 20, 150}) {
                std::vector<uint8_t> px(size_t(w) * h * bpp);
                for (uint8_t& b : px) b = static_cast<uint8_t>(rng());
                const cv::Mat src(h, w, CV_8UC(bpp), px.data());
                const cv::Size square(2 * r + 1, 2 * r + 1);
                const cv::Mat rect = cv::getStructuringElement(cv::MORPH_RECT, square);
                cv::Mat box, hi, lo;
                cv::blur(src, box, square, cv::Point(-1, -1), cv::BORDER_REPLICATE);
                cv::dilate(src, hi, rect, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
                cv::erode(src, lo, rect, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
                const struct {
                    const char* name;
                    bool (*run)(const orv::View8&, int32_t);
                    const cv::Mat& expected;
                } rows[] = {
                    {"box", [](const orv::View8& v, int32_t rad) { return orv::boxBlur(v, rad); }, box},
                    {"maximum", [](const orv::View8& v, int32_t rad) { return orv::rankFilter(v, rad, true); }, hi},
                    {"minimum", [](const orv::View8& v, int32_t rad) { return orv::rankFilter(v, rad, false); }, lo},
                };
                for (const auto& row : rows) {
                    std::vector<uint8_t> out = px;
                    ASSERT_TRUE(row.run(orv::View8::packed(out.data(), w, h, bpp), r));
                    EXPECT_EQ(0, std::memcmp(out.data(), row.expected.data, out.size()))
                        << row.name << " " << w << "x" << h << " bpp " << bpp << " radius " << r;
                }
            }
}
