// The Lua filter host through its exports: globals, buffer modes, errors, coordinate checks,
// the pixel and colour functions against the engine's colour models, bit operations, the
// Escape key and the paint script recorder's file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "api/engine_record.h"
#include "colour/colour_models.h"
#include "composite/merge.h"
#include "core/blend_ids.h"
#include "orvcore.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {
// The page is 4 by 3 pixels, so scripts see bounds 0..3 and 0..2, and each work buffer holds 48
// bytes while the layer holds 48 16-bit values.
constexpr int W = 4, H = 3;

struct Message {
    std::string caption, text;
};
// The collected messages live at namespace scope because the handlers installed in later tests are
// lambdas without captures, which must convert to plain function pointers and so can reach only
// globals.
std::vector<Message> messages;
void ORV_CALL collect(const char* caption, const char* text) { messages.push_back({caption, text}); }

// Fourteen integers in the order ORV_LuaFilterRun takes them: six sliders, two styles, then six
// flags; all zero unless a test sets them.
struct Settings {
    int32_t sliders[6] = {};
    int32_t style1 = 0, style2 = 0;
    int32_t flags[6] = {};
};

struct LuaFixture : ::testing::Test {
    fs::path dir;
    std::vector<uint16_t> layer;

    void SetUp() override {
        // Each test gets its own directory named after the test and emptied first, so files left
        // by an earlier run cannot satisfy a file check; "scripts" is where the paint recorder
        // writes.
        dir = fs::path(::testing::TempDir()) / ("lua_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scripts");
        ORV_CreateImage(nullptr, W, H, 8, 0);
        // Slot 2 is the layer every check reads back through layerNow.
        ASSERT_EQ(ORV_CreateLayer(2, W, H), 1);
        layer.resize(W * H * 4);
        for (size_t i = 0; i < layer.size(); ++i)
            layer[i] = (i % 4 == 3) ? 0xFF00 : static_cast<uint16_t>(((i * 37 + 11) & 0xFF) << 8);
        ORV_SetLayerData(layer.data(), 2);
        ORV_SetLayer(2);
        // Both 32-bit work buffers must exist; MissingWorkBuffersRunNothing shows that a run
        // without the destination does nothing at all.
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        // Cleared so that error checks see only what this test's run sets.
        ORV_SetLastError("");
        // The trailing separator matters: the recorder joins "scripts" straight onto this text, as
        // RecorderPathJoinsTheStartDirectory shows.
        ORV_SetStartDir((dir.string() + "/").c_str());
        messages.clear();
        ORV_SetMessageHandler(collect);
    }
    void TearDown() override {
        // The handler, the memory budget and the untrusted switch are engine-wide, so they are
        // reset here or they would carry into the next test.
        ORV_SetMessageHandler(nullptr);
        ORV_SetLuaMemoryMB(0);
        ORV_SetLuaUntrusted(0);
        ORV_DeleteImage();
        fs::remove_all(dir);
    }

    std::string write(const std::string& code, const char* name = "filter.lua") {
        const fs::path p = dir / name;
        // Binary mode writes the script bytes unchanged, including the NUL and escape bytes in the
        // chunk cases.
        std::ofstream(p, std::ios::binary) << code;
        return p.string();
    }
    void runPath(const std::string& path, const Settings& s = {}) {
        ORV_LuaFilterRun(path.c_str(), s.sliders[0], s.sliders[1], s.sliders[2], s.sliders[3], s.sliders[4], s.sliders[5],
                         s.style1, s.style2, s.flags[0], s.flags[1], s.flags[2], s.flags[3], s.flags[4], s.flags[5]);
    }
    void run(const std::string& code, const Settings& s = {}) { runPath(write(code), s); }
    // The single message a script reported with message_box(text, "out").
    std::string out() {
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty()) return "";
        EXPECT_EQ(messages.back().caption, "out") << messages.back().text;
        return messages.back().text;
    }

    std::vector<uint16_t> layerNow() const {
        // Reads slot 2 straight from the engine record, four 16-bit channels per pixel, bypassing
        // any export conversion.
        const LayerRecord& l = engine().page.layers.slots[2];
        return {l.pixels.data(), l.pixels.data() + l.pixels.size()};
    }
    uint8_t* src() { return engine().page.work.src32.data(); }
    uint8_t* dst() { return engine().page.work.dst32.data(); }
    // Four bytes per pixel in row-major order: (1, 1) on this 4-wide page starts at byte (1 * 4 +
    // 1) * 4 = 20.
    uint8_t* px(uint8_t* buf, int x, int y) { return buf + (y * W + x) * 4; }
    void setSrc(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        uint8_t* p = px(src(), x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    std::string fileText(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
};

std::string fmt17(double v) {
    char b[64];
    // Seventeen significant digits round-trip any double, so text printed here matches the
    // script's own "%.17g" output only when the two values agree to the bit.
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

}  // namespace

TEST_F(LuaFixture, GlobalsCarryTheSettings) {
    Settings s;
    s.sliders[2] = 250;
    s.sliders[5] = -1000;
    s.flags[1] = 257;
    s.flags[2] = 256;
    s.style1 = 0;
    s.style2 = 4;
    run(R"(message_box(string.format("%d %d %d %d %d %d %.17g %.17g %s %s %d %d %d %d %d %s %s",
          width, height, bound_x0, bound_y0, bound_x1, bound_y1, sliderVal3, sliderVal6,
          tostring(flagVal2), tostring(flagVal3), styleVal1, styleVal2, MERGE_NORMAL, MERGE_EXCLUSIO,
          MERGE_TEXTURIZE3, type(io), type(debug)), "out"))",
        s);
    // Sliders arrive divided by 1000 (250 gives 0.25, -1000 gives -1), a style arrives one higher
    // (0 gives 1, 4 gives 5), flag 257 reads true and 256 false, the bounds cover the whole page
    // when nothing is selected, and io and debug exist by default.
    EXPECT_EQ(out(), "4 3 0 0 3 2 0.25 -1 true false 1 5 0 7 19 table table");
}

TEST_F(LuaFixture, NoGlobalSurvivesARun) {
    run("leftover = 1");
    // The global set by the first run reads nil in the second, so every run starts with fresh
    // interpreter state.
    run(R"(message_box(tostring(leftover), "out"))");
    EXPECT_EQ(out(), "nil");
}

TEST_F(LuaFixture, FailuresShowTheInterpretersTextAndKeepTheLayer) {
    // The length is passed explicitly because the text contains a NUL byte, which would otherwise
    // end the string early; the second file puts a "#!" line in front to show that such a line
    // does not let a precompiled chunk through.
    const std::string precompiled = write(std::string("\x1bLua\x51\x00garbage", 12), "chunk.luac");
    const std::string hashThenChunk = write(std::string("#!/bin/lua\n\x1bLua\x51", 16), "chunk2.luac");
    struct Case {
        std::string path;
        const char* expect;
    } cases[] = {
        {(dir / "missing.lua").string(), "cannot open"},
        {write("for x = 1 do", "syntax.lua"), "syntax.lua:1:"},
        {write("set_rgb(0, 0, 1, 1, 1)\nlocal t = nil\nt.x = 1", "runtime.lua"), "runtime.lua:3: attempt to index"},
        {write("error('my own failure')", "raise.lua"), "raise.lua:1: my own failure"},
        {write("error({})", "table.lua"), "(error object is not a string)"},
        {precompiled, "precompiled chunks are not accepted"},
        {hashThenChunk, "precompiled chunks are not accepted"},
    };
    for (const Case& c : cases) {
        messages.clear();
        ORV_SetLastError("");
        runPath(c.path);
        ASSERT_EQ(messages.size(), 1u) << c.path;
        EXPECT_EQ(messages[0].caption, "Lua Script Error");
        EXPECT_NE(messages[0].text.find(c.expect), std::string::npos) << messages[0].text;
        // The error text also becomes the last message, and the caption becomes the last error.
        EXPECT_STREQ(ORV_GetLastMessage(), messages[0].text.c_str());
        EXPECT_STREQ(ORV_GetLastError(), "Lua Script Error");
        EXPECT_EQ(layerNow(), layer) << c.path;
    }
    messages.clear();
    // A null path is reported as a script error as well, instead of being dereferenced.
    ORV_LuaFilterRun(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Lua Script Error");
}

TEST_F(LuaFixture, MissingWorkBuffersRunNothing) {
    ORV_IPLFreeDstBuffer32();
    run(R"(message_box("ran", "out"))");
    // Unlike the failures above, a missing buffer produces no message and sets no error.
    EXPECT_TRUE(messages.empty());
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(LuaFixture, SuccessLoadsDestinationThroughTheSelection) {
    run("");  // writes nothing: the layer is reloaded from the unchanged copy
    EXPECT_EQ(layerNow(), layer);
    EXPECT_TRUE(messages.empty());

    // Only the left half selected: the right half keeps its pixels.
    std::vector<uint16_t> mask(W * H, 0);
    // Columns 0 and 1 are fully selected (0xFFFF) and the rest protected (0); setting maskActive
    // is what makes the engine honour the plane.
    for (int y = 0; y < H; ++y) mask[y * W] = mask[y * W + 1] = 0xFFFF;
    engine().page.mask.allocate(W * H);
    std::copy(mask.begin(), mask.end(), engine().page.mask.data());
    engine().page.maskActive = 1;
    run("for y = bound_y0, bound_y1 do for x = bound_x0, bound_x1 do set_rgba(x, y, 1, 0, 0, 1) end end");
    const std::vector<uint16_t> now = layerNow();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (y * W + x) * 4;
            // Red 1 becomes 0xFF00 and green 0 only inside the selection; outside it, red keeps
            // the value the fixture wrote.
            if (x < 2) {
                EXPECT_EQ(now[i], 0xFF00);
                EXPECT_EQ(now[i + 1], 0);
            } else {
                EXPECT_EQ(now[i], layer[i]);
            }
        }
}

TEST_F(LuaFixture, SingleBufferReadsOwnWritesAndIsCopiedBackAtTheEnd) {
    setSrc(1, 1, 10, 20, 30);
    // By default set_value writes the destination while get_rgb reads the source, so a reads the
    // original 10. After single_buffer(true), b reads the 255 just written; single_buffer(nil)
    // counts as false, so c reads 10 again. Lua's %d truncates, so 10 / 255 * 255 + 0.5 prints as
    // 10.
    run(R"(set_value(1, 1, 1); local a = get_rgb(1, 1)
           single_buffer(true); local b = get_rgb(1, 1)
           single_buffer(nil); local c = get_rgb(1, 1)
           message_box(string.format("%d %d %d", a * 255 + 0.5, b * 255 + 0.5, c * 255 + 0.5), "out"))");
    EXPECT_EQ(out(), "10 255 10");

    messages.clear();
    const std::vector<uint16_t> committed = layerNow();
    setSrc(2, 1, 10, 20, 30);
    // The single-buffer write still reaches the source even though the script raises an error, but
    // the failed run changes nothing in the layer.
    run("single_buffer(true); set_value(2, 1, 1); error('after')");
    EXPECT_EQ(px(src(), 2, 1)[0], 255) << "the final copy runs whatever the outcome";
    EXPECT_EQ(layerNow(), committed) << "a failed run commits nothing at its end";
}

TEST_F(LuaFixture, FlushCommitsAndStaysAfterAFailure) {
    // flush commits the written pixel to the layer straight away, and the following get_rgb reads
    // 0 and 1 at (0, 0). The later error leaves that commit in place: red 0, green 0xFF00, alpha
    // 0xFF00, and every other pixel unchanged.
    run(R"(set_rgba(0, 0, 0, 1, 0, 1); flush()
           local r, g = get_rgb(0, 0)
           message_box(string.format("%d %d", r * 255 + 0.5, g * 255 + 0.5), "out")
           error('later'))");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "0 255") << "reads after flush see it in double-buffer mode";
    const std::vector<uint16_t> now = layerNow();
    EXPECT_EQ(now[0], 0);
    EXPECT_EQ(now[1], 0xFF00);
    EXPECT_EQ(now[3], 0xFF00);
    EXPECT_TRUE(std::equal(now.begin() + 4, now.end(), layer.begin() + 4));
}

TEST_F(LuaFixture, MergeBlendsWithTruncatedOpacityAndRereadsSource) {
    // The expected layer: the same merge done directly.
    std::vector<uint8_t> buf(W * H * 4);
    // Alpha is 200 for every pixel, and the colour bytes are i * 13 wrapped to 8 bits.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = (i % 4 == 3) ? 200 : static_cast<uint8_t>(i * 13);
    ORV_SetLayerData(layer.data(), 2);
    Page& page = engine().page;
    std::vector<uint16_t> before = layerNow();
    // This is the reference result: a multiply merge at opacity 127 done directly, after which the
    // layer is restored so the script starts from the same pixels.
    mergeBufferIntoLayer(page, buf.data(), page.layers.slots[2], kBlendMultiply, 127, false);
    const std::vector<uint16_t> expect = layerNow();
    ORV_SetLayerData(before.data(), 2);

    std::string code = "local v = {";
    // The bytes become a Lua table literal; the script indexes it from 1, which is why it uses v[i
    // + 1] through v[i + 4].
    for (uint8_t b : buf) code += std::to_string(b) + ",";
    code += R"(}
        for y = 0, height - 1 do for x = 0, width - 1 do
          local i = (y * width + x) * 4
          set_rgba(x, y, v[i + 1] / 255, v[i + 2] / 255, v[i + 3] / 255, v[i + 4] / 255)
        end end
        merge(MERGE_MULTIPLY, 0.5)
        error('stop here'))";
    run(code);
    EXPECT_EQ(layerNow(), expect);
    std::vector<uint8_t> reread(W * H * 4);
    ORV_GetRGBA32Layer(reread.data(), W * 4, 2);
    // After merging, the source buffer holds the layer's new pixels as 8-bit RGBA, so reads after
    // a merge see its result.
    EXPECT_EQ(std::vector<uint8_t>(src(), src() + reread.size()), reread);
}

TEST_F(LuaFixture, CoordinatesOutsideThePageReadBlackAndWriteNothing) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) setSrc(x, y, 50, 60, 70, 80);
    run(R"(local out = {}
        local function rd(x, y) local r, g, b, a = get_rgba(x, y); out[#out + 1] = string.format("%g/%g/%g/%g", r, g, b, a) end
        rd(-1, 0); rd(width, 0); rd(0, height); rd(0, -1); rd(0/0, 0); rd(1e300, 0); rd(-1e300, 0)
        rd(-0.5, 0); rd("3", "2"); rd(nil, {})
        local h, s, v = get_hsv(-1, 0); out[#out + 1] = string.format("%g %g %g", h, s, v)
        local c, m, yy, k = get_cmyk(width, 0); out[#out + 1] = string.format("%g %g %g %g", c, m, yy, k)
        out[#out + 1] = string.format("%g %g", get_mask(-1, 0), get_value(0, height))
        for _, p in ipairs({{-1, 0}, {width, 0}, {0, height}, {0, -1}, {0/0, 0}, {1e300, 1e300}, {-1e300, 2}}) do
          set_rgba(p[1], p[2], 1, 1, 1, 1); set_value(p[1], p[2], 1); set_hsv(p[1], p[2], 0, 1, 1)
          set_alpha(p[1], p[2], 1); set_mask(p[1], p[2], 1); set_cmyk(p[1], p[2], 1, 0, 0, 0)
        end
        set_rgb(-0.9, 0, 1, 1, 1)
        message_box(table.concat(out, ","), "out"))");
    // The engine scales a byte by 0.00392156862745098, so the expected text is built from the same
    // products and %g prints the same digits.
    const double f = 80 * 0.00392156862745098;
    const std::string inside = fmt17(50 * 0.00392156862745098).substr(0, 0);  // unused
    (void)inside;
    std::ostringstream e;
    e << "0/0/0/0,0/0/0/0,0/0/0/0,0/0/0/0,0/0/0/0,0/0/0/0,0/0/0/0,";
    char b[128];
    std::snprintf(b, sizeof b, "%g/%g/%g/%g", 50 * 0.00392156862745098, 60 * 0.00392156862745098, 70 * 0.00392156862745098, f);
    e << b << "," << b << "," << b << ",-1 0 0,0 0 0 1,0 0";
    EXPECT_EQ(out(), e.str());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The destination holds the source's values wherever no write landed; only the -0.9
            // write, which truncates to column 0, reaches the page.
            const uint8_t* p = px(dst(), x, y);
            if (x == 0 && y == 0) {
                EXPECT_EQ(p[0], 255) << "-0.9 truncates to column 0";
                continue;
            }
            EXPECT_EQ(p[0], 50) << x << "," << y;
            EXPECT_EQ(p[3], 80) << x << "," << y;
        }
}

TEST_F(LuaFixture, ChannelWritesTruncateAndClamp) {
    setSrc(1, 0, 30, 60, 90, 77);
    engine().page.mask.allocateZeroed(W * H);
    // Colour channels clamp: 1.2 gives 255, -0.5 gives 0, and 0.999 * 255 = 254.745 truncates to
    // 254; a NaN alpha gives 0.
    run(R"(set_rgb(0, 0, 1.2, -0.5, 0.999); set_alpha(0, 0, 0/0)
        set_mask(0, 0, 1); set_mask(1, 0, 0.5); set_mask(2, 0, -1); set_mask(3, 0, 2)
        message_box(string.format("%.17g %.17g %.17g", get_value(1, 0), get_alpha(1, 0), get_mask(1, 0)), "out"))");
    const uint8_t* p = px(dst(), 0, 0);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 254);
    EXPECT_EQ(p[3], 0);
    const uint16_t* m = engine().page.mask.data();
    EXPECT_EQ(m[0], 65535);
    EXPECT_EQ(m[1], 32767);
    EXPECT_EQ(m[2], 1) << "-65535 keeps its low 16 bits";
    EXPECT_EQ(m[3], 65534) << "131070 keeps its low 16 bits";
    const double k = 0.00392156862745098;
    // get_value is the mean of the three channels, taken by multiplying with 0.3333333333333333,
    // and get_mask scales 32767 by 1/65535 in the same way.
    EXPECT_EQ(out(), fmt17((30 * k + 60 * k + 90 * k) * 0.3333333333333333) + " " + fmt17(77 * k) + " " + fmt17(32767 * 0.000015259021896696422));
}

// A few pixels through every model: the script's numbers and bytes equal the engine's colour
// models to the bit.
TEST_F(LuaFixture, ColourModelsAgreeWithTheEngineToTheBit) {
    // A grey, an orange, a green and black; the grey and black cover the no-hue and all-zero
    // cases.
    const uint8_t pix[4][3] = {{128, 128, 128}, {255, 128, 0}, {12, 200, 99}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) setSrc(i, 0, pix[i][0], pix[i][1], pix[i][2]);
    run(R"(local out = {}
        local function add(...) for _, v in ipairs({...}) do out[#out + 1] = string.format("%.17g", v) end end
        for x = 0, 3 do add(get_hsv(x, 0)); add(get_hsl(x, 0)); add(get_lab(x, 0)); add(get_cmyk(x, 0)) end
        set_hsv(0, 1, 400, 2, 1); set_hsv(1, 1, -5, 0.3, 0.7); set_hsv(2, 1, 200.5, 0.5, 0.25)
        set_hsl(0, 2, 359.9, 1.5, 0.5); set_hsl(1, 2, 120, 0.4, 0.6); set_hsl(2, 2, -1, 0.5, 0.5)
        set_lab(3, 1, 50, 20, -30); set_lab(3, 2, 150, 200, -200)
        set_cmyk(0, 0, 0.1, 0.2, 0.3, 0.4); set_cmyk(1, 0, 1.5, -0.5, 0, 0)
        message_box(table.concat(out, " "), "out"))");
    std::string expect;
    auto add = [&](double v) {
        if (!expect.empty()) expect += ' ';
        expect += fmt17(v);
    };
    for (auto& c : pix) {
        double a, b, d, x, y, z, k;
        RgbToHsv(c[0], c[1], c[2], a, b, d), add(a), add(b), add(d);
        RgbToHsl(c[0], c[1], c[2], a, b, d), add(a), add(b), add(d);
        // Lab has no direct conversion here; it goes from RGB to XYZ and then to Lab, the same two
        // steps the expectation must follow.
        RgbToXyz(c[0], c[1], c[2], x, y, z), XyzToLab(x, y, z, a, b, d), add(a), add(b), add(d);
        const double u = 0.00392156862745098;
        // CMYK is derived from CMY, where each component is 1 minus the scaled byte.
        CmyToCmyk(1 - c[0] * u, 1 - c[1] * u, 1 - c[2] * u, a, b, d, k), add(a), add(b), add(d), add(k);
    }
    EXPECT_EQ(out(), expect);

    struct Set {
        int x, y;
        uint8_t r = 0, g = 0, b = 0;
    };
    std::vector<Set> sets;
    auto hsv = [&](int x, int y, double h, double s, double v) {
        Set e{x, y};
        HsvToRgb(h, s, v, e.r, e.g, e.b);
        sets.push_back(e);
    };
    auto hsl = [&](int x, int y, double h, double s, double l) {
        Set e{x, y};
        HslToRgb(h, s, l, e.r, e.g, e.b);
        sets.push_back(e);
    };
    auto lab = [&](int x, int y, double l, double a, double b) {
        Set e{x, y};
        LabToRgb(l, a, b, e.r, e.g, e.b);
        sets.push_back(e);
    };
    auto cmyk = [&](int x, int y, double c, double m, double yy, double k) {
        Set e{x, y};
        CmykToRgb(c, m, yy, k, e.r, e.g, e.b);
        sets.push_back(e);
    };
    // Hue and saturation are clamped before conversion: the script's 400 and 2 match 359 and 1, -5
    // matches 0, and set_hsl behaves the same way (359.9 gives 359, 1.5 gives 1, -1 gives 0).
    hsv(0, 1, 359, 1, 1), hsv(1, 1, 0, 0.3, 0.7), hsv(2, 1, 200.5, 0.5, 0.25);
    hsl(0, 2, 359, 1, 0.5), hsl(1, 2, 120, 0.4, 0.6), hsl(2, 2, 0, 0.5, 0.5);
    // Lab and CMYK values are passed to the engine unchanged, out-of-range ones included.
    lab(3, 1, 50, 20, -30), lab(3, 2, 150, 200, -200);
    cmyk(0, 0, 0.1, 0.2, 0.3, 0.4), cmyk(1, 0, 1.5, -0.5, 0, 0);
    for (const Set& e : sets) {
        const uint8_t* p = px(dst(), e.x, e.y);
        EXPECT_EQ(p[0], e.r) << e.x << "," << e.y;
        EXPECT_EQ(p[1], e.g) << e.x << "," << e.y;
        EXPECT_EQ(p[2], e.b) << e.x << "," << e.y;
        // Setters change only colour, so alpha stays at the 255 the source pixels were given.
        EXPECT_EQ(p[3], 255) << "alpha is left alone";
    }
}

TEST_F(LuaFixture, ColourGettersReadTheBrushColours) {
    ORV_SetColor(255, 128, 0);
    // Each bank takes three of the twelve values in order, so bank 2 is 4, 5, 6.
    ORV_SetColorBanks(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    run(R"(local out = {}
        for _, f in ipairs({get_color, get_color1, get_color2, get_color3, get_color4}) do
          local r, g, b = f(); out[#out + 1] = string.format("%d,%d,%d", r * 255 + 0.5, g * 255 + 0.5, b * 255 + 0.5)
        end
        message_box(table.concat(out, " "), "out"))");
    EXPECT_EQ(out(), "255,128,0 1,2,3 4,5,6 7,8,9 10,11,12");
}

TEST_F(LuaFixture, BitOperationsOnSigned32BitIntegers) {
    run(R"(message_box(table.concat({bit_shfr(-8, 1), bit_shfl(1, 31), bit_shfl(1, 32), bit_and(2^32 + 5, 7),
        bit_not(0), bit_or(0x0F, 0xF0), bit_xor(-1, 1), bit_shfr(-1, 33), bit_and(-2.9, 0xFF), bit_and(2^40 + 3, 0xF),
        bit_not(1/0), bit_and("12", 10)}, " "), "out"))");
    // Operands wrap to signed 32 bits and shift counts are taken modulo 32. -8 >> 1 gives -4, 1 <<
    // 31 gives the minimum int, 1 << 32 gives 1, -1 >> 33 stays -1, -2.9 truncates to -2 (and 0xFF
    // gives 254), infinity becomes 0 so its NOT is -1, and "12" & 10 gives 8.
    EXPECT_EQ(out(), "-4 -2147483648 1 5 -1 255 -2 -1 254 3 -1 8");
}

TEST_F(LuaFixture, IsEscapeReportsAPressOnce) {
    // The host's handler requests Escape while the script's message is up.
    ORV_SetMessageHandler([](const char* caption, const char* text) {
        messages.push_back({caption, text});
        // The press arrives while the script is inside message_box, so it can only be seen by the
        // calls that follow.
        if (std::string(caption) == "ask") ORV_RequestEscape();
    });
    run(R"(local a = is_escape(); message_box("x", "ask")
        local b, c = is_escape(), is_escape()
        message_box(string.format("%d %d %d", a, b, c), "out"))");
    ASSERT_EQ(messages.size(), 2u);
    // Before the press is_escape gives 0, the first call after it gives 1, and the next gives 0
    // again: each press is reported once.
    EXPECT_EQ(messages[1].text, "0 1 0");
}

TEST_F(LuaFixture, EscapeStopsARunawayLoop) {
    for (const char* code : {"set_value(0, 0, 1); while true do end",
                             "set_value(0, 0, 1); while true do pcall(function() while true do end end) end"}) {
        messages.clear();
        // The request comes from another thread after 50 ms while the script spins, so the stop
        // must be noticed inside the running loop.
        std::thread host([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ORV_RequestEscape();
        });
        run(code);
        host.join();
        ASSERT_EQ(messages.size(), 1u) << code;
        EXPECT_EQ(messages[0].caption, "Lua Script Error");
        EXPECT_NE(messages[0].text.find("stopped by Escape"), std::string::npos) << messages[0].text;
        // The stop counts as a failure: the earlier set_value is dropped. In the second script,
        // the inner pcall would catch an ordinary error and the outer loop would go on, yet the
        // run still ends.
        EXPECT_EQ(layerNow(), layer);
    }
}

TEST_F(LuaFixture, RecorderWritesTheExactFile) {
    run(R"(paint_line(1, 2, 3, 4)
        paint_open(1234); paint_stroke_start(0, 0); paint_stroke_pos(10, 20, 0.5); paint_stroke_stop(); paint_close()
        paint_dab(1, 1, 1))");
    EXPECT_TRUE(messages.empty());
    const std::string lines[] = {"1554", "Description", "1", " ", "RandomSeed", "1234", "DrawStart", "0", "0", "-1",
                                 "SmoothPlot2", "0", "0", "0", "1", "0", "SmoothPlot2", "10", "20", "0.5", "0", "0",
                                 "SmoothPlot2", "0", "0", "0", "0", "1", "DrawStop", "1", "ScriptEnd"};
    std::string expect;
    for (const auto& l : lines) expect += l + "\r\n";
    EXPECT_EQ(fileText(dir / "scripts" / "luapaint.srp"), expect);
}

TEST_F(LuaFixture, RecorderValueFormats) {
    // A string seed is written as given. Colours are multiplied by 255 and truncated without
    // clamping: 0.5 gives 127, 1.2 gives 306, -0.1 gives -25, and the string "0.5" gives 127.
    run(R"(paint_open("seed"); paint_brush_color(1, 0.5, 0); paint_brush_color(1.2, -0.1, "0.5")
        paint_set_color_banks(7, 1, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 1)
        paint_brush_size(12); paint_brush_opacity(1/3); paint_select_brush(nil, true, "two\nlines")
        paint_spline(1, 2, 3, 4, 5, 6, 7, 8); paint_filter("Blur"))");
    std::string expect = "1554\r\nDescription\r\n1\r\n \r\nRandomSeed\r\nseed\r\n";
    for (const char* l : {"SetColor", "255", "127", "0", "SetColor", "306", "-25", "127", "SetColorBanks", "7", "255", "0",
                          "127", "0", "0", "0", "0", "0", "0", "0", "0", "255", "SetBrushSize", "12", "SetBrushOpacity",
                          "0.33333333333333", "SelectBrush", "0", "0", "two lines", "Spline", "1", "2", "3", "4", "5", "6",
                          "7", "8", "Filter", "Blur"})
        expect += std::string(l) + "\r\n";
    // Filter "Blur" is followed by nineteen zero lines.
    for (int i = 0; i < 19; ++i) expect += "0\r\n";
    EXPECT_EQ(fileText(dir / "scripts" / "luapaint.srp"), expect) << "an unclosed file lacks ScriptEnd";
}

TEST_F(LuaFixture, RecorderPathJoinsTheStartDirectory) {
    // The directory text is used as given: without its trailing separator it runs into
    // "scripts", and the recording lands beside the directory, not inside it.
    const fs::path joined = dir.string() + "scripts";
    fs::create_directories(joined);
    ORV_SetStartDir(dir.string().c_str());
    run("paint_open(1); paint_close()");
    EXPECT_TRUE(fs::exists(joined / "luapaint.srp"));
    EXPECT_FALSE(fs::exists(dir / "scripts" / "luapaint.srp"));
    fs::remove_all(joined);
    ORV_SetStartDir((dir / "nowhere/").string().c_str());  // cannot be created: every record does nothing
    run("paint_open(1); paint_dab(1, 2, 3); paint_close()");
    // A start directory that cannot be created makes every record do nothing, without reporting an
    // error.
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(LuaFixture, LuaFilterEffectRefreshesAndPassesItsSettings) {
    const std::string path = write(R"(
        message_box(string.format("%g %s %d", sliderVal1, tostring(flagVal1), styleVal2), "out")
        for y = 0, height - 1 do for x = 0, width - 1 do local r, g, b, a = get_rgba(x, y); set_rgba(x, y, 1 - r, g, b, a) end end)");
    std::fill(src(), src() + W * H * 4, 0);  // stale: the effect refreshes it first
    EXPECT_EQ(ORV_IPLImageProcess(0, "Lua Filter", 0, 500, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_EQ(out(), "0.5 true 3");
    const std::vector<uint16_t> now = layerNow();
    for (size_t i = 0; i < now.size(); i += 4) {
        const uint8_t r = layer[i] >> 8;
        // Red is inverted as (1 - r / 255) * 255 and truncated before returning to the high byte.
        EXPECT_EQ(now[i], static_cast<uint16_t>(static_cast<int>((1 - r * 0.00392156862745098) * 255.0) << 8));
        const uint8_t g = layer[i + 1] >> 8;  // read and written back: truncation may take one off
        EXPECT_EQ(now[i + 1], static_cast<uint16_t>(static_cast<int>(g * 0.00392156862745098 * 255.0) << 8));
    }
    messages.clear();
    ORV_SetLastError("");
    ORV_IPLImageProcess(0, "Lua Filter", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, write("error('x')").c_str());
    // A script error through the effect sets the same last error as a direct run.
    EXPECT_STREQ(ORV_GetLastError(), "Lua Script Error");
}

// A host's handler that frees the work buffers, or starts another run, while a message is
// up: the run stops with an error instead of touching freed memory or sharing its state.
TEST_F(LuaFixture, HandlerThatChangesTheBuffersOrNestsARunIsRefused) {
    ORV_SetMessageHandler([](const char* caption, const char* text) {
        messages.push_back({caption, text});
        if (std::string(caption) == "free") ORV_IPLFreeSrcBuffer32();
        // The message text is passed on as the path of the nested script.
        if (std::string(caption) == "nest") ORV_LuaFilterRun(text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    const std::string inner = write("set_value(0, 0, 1)", "inner.lua");
    run("message_box('" + inner + "', 'nest'); set_value(1, 0, 1)");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, "Lua Script Error");
    EXPECT_EQ(messages[1].text, "a Lua filter is already running");
    // The nested run is refused with its own error message, while the outer run continues and
    // commits (1, 0), whose red channel is element 4.
    EXPECT_EQ(layerNow()[4], 0xFF00) << "the outer run goes on";

    messages.clear();
    // Once the source buffer is freed, the next pixel write stops the run with "work buffers
    // changed", and the buffer stays freed.
    run("single_buffer(true); set_value(0, 0, 0); message_box('x', 'free'); set_value(0, 0, 1)");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, "Lua Script Error");
    EXPECT_NE(messages[1].text.find("work buffers changed"), std::string::npos) << messages[1].text;
    EXPECT_FALSE(engine().page.work.src32);
}

// A script cannot end the host, nor take away the check that stops it on Escape.
TEST_F(LuaFixture, ScriptsCannotEndOrWedgeTheHost) {
    run("set_value(0, 0, 1); os.exit(3)");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Lua Script Error");
    // os.exit becomes a script error naming the chunk and line, and the earlier write is dropped.
    EXPECT_NE(messages[0].text.find("filter.lua:1: os.exit cannot end the host"), std::string::npos) << messages[0].text;
    EXPECT_EQ(layerNow(), layer);

    // Without the hook the loop would run to its own error instead of stopping on Escape.
    for (const char* code : {"pcall(debug.sethook)", "coroutine.wrap(function() pcall(debug.sethook) end)()",
                             "pcall(debug.sethook, function() end, 'l')"}) {
        messages.clear();
        std::thread host([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ORV_RequestEscape();
        });
        run(std::string(code) + "\nlocal n = 0; while true do n = n + 1; if n > 4e7 then error('ran on') end end");
        host.join();
        ASSERT_EQ(messages.size(), 1u) << code;
        EXPECT_NE(messages[0].text.find("stopped by Escape"), std::string::npos) << code << ": " << messages[0].text;
    }
}

// Every way of loading code takes source text only; source still loads by each of them.
TEST_F(LuaFixture, PrecompiledChunksAreRefusedEverywhere) {
    write("return 'text module'", "textmod.lua");
    run("local d = '" + dir.string() + R"('
        local bin = string.dump(function() return 'ran' end)
        local f = io.open(d .. '/binmod.lua', 'wb'); f:write(bin); f:close()
        package.path = d .. '/?.lua'
        local pieces = function(s) local done; return function() if not done then done = true; return s end end end
        local out = {}
        local function try(f, ...) local ok, a, b = pcall(f, ...); out[#out + 1] = tostring(a) .. ' ' .. tostring(b) end
        try(loadstring, bin); try(load, pieces(bin)); try(loadfile, d .. '/binmod.lua')
        try(dofile, d .. '/binmod.lua'); try(require, 'binmod')
        out[#out + 1] = loadstring('return 1')() .. load(pieces('return 2'))() .. dofile(d .. '/textmod.lua') .. require('textmod')
        message_box(table.concat(out, '|'), 'out'))");
    std::istringstream lines(out());
    std::string line;
    for (const char* route : {"loadstring", "load", "loadfile", "dofile", "require"}) {
        ASSERT_TRUE(std::getline(lines, line, '|')) << route;
        EXPECT_NE(line.find("precompiled chunks are not accepted"), std::string::npos) << route << ": " << line;
    }
    ASSERT_TRUE(std::getline(lines, line, '|'));
    EXPECT_EQ(line, "12text moduletext module");
}

// A runaway allocation ends the script with an error at the host's budget.
TEST_F(LuaFixture, MemoryBudgetFailsAsAScriptError) {
    // The budget is 16 MiB and holds until TearDown resets it to 0. The table of one-element
    // tables grows until an allocation is refused, and that refusal surfaces as a script error
    // naming the budget while the earlier write is dropped.
    ORV_SetLuaMemoryMB(16);
    run("set_value(0, 0, 1); local t = {}; for i = 1, 1e9 do t[i] = {i} end");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Lua Script Error");
    EXPECT_NE(messages[0].text.find("not enough memory (the filter's memory budget is 16 MiB)"), std::string::npos)
        << messages[0].text;
    EXPECT_EQ(layerNow(), layer);
    messages.clear();
    // 100000 integers fit in 16 MiB; message_box is given a number and shows its text.
    run("local t = {}; for i = 1, 1e5 do t[i] = i end; message_box(#t, 'out')");  // within the budget
    EXPECT_EQ(out(), "100000");
}

// The untrusted switch takes away what reaches outside the process, and only that.
TEST_F(LuaFixture, UntrustedScriptsLoseTheOutsideWorld) {
    const std::string probe = R"(local names = {}
        local v = {io, io and io.popen, os.execute, os.remove, os.rename, package.loadlib, debug, package.loaded.io}
        for i = 1, 8 do names[i] = type(v[i]) end
        names[9] = tostring((pcall(require, 'io')))
        message_box(table.concat(names, ' ') .. ' ' .. type(os.time) .. ' ' .. type(string.format) .. ' ' .. type(dofile), 'out'))";
    ORV_SetLuaUntrusted(1);
    run(probe);
    // When untrusted, all eight are nil and require fails, but os.time, string.format and dofile
    // are still functions.
    EXPECT_EQ(out(), "nil nil nil nil nil nil nil nil false function function function");
    messages.clear();
    ORV_SetLuaUntrusted(0);
    run(probe);
    EXPECT_EQ(out(), "table function function function function function table table true function function function");
}
