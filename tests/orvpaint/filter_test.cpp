// orvpaint filter: the example filters run from the command line, a failing script writes
// nothing, and a paint script recorded by a filter plays back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

using namespace orvpaint;
namespace fs = std::filesystem;

namespace {

// The size of the input picture and of every readBack.
constexpr int W = 6, H = 4;

// Each test gets its own folder named after the test, emptied first, with a scripts subfolder,
// holding a 6 x 4 input written in SetUp.
struct FilterCommand : ::testing::Test {
    fs::path dir;
    std::vector<uint8_t> pixels;
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("orvpaint_filter_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scripts");
        for (int i = 0; i < W * H; ++i)
            for (int c = 0; c < 4; ++c) pixels.push_back(c == 3 ? 255 : static_cast<uint8_t>(i * 10 + c * 40));
        std::string error;
        ASSERT_TRUE(writeRGBA32((dir / "in.png").string(), pixels.data(), W, H, error)) << error;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::vector<uint8_t> readBack(const std::string& p) {
        std::vector<uint8_t> out(W * H * 4);
        // The read must return 1 and fill exactly W × H pixels.
        EXPECT_EQ(ORV_ReadFromFileRGBA32(out.data(), W, H, p.c_str()), 1);
        return out;
    }
};

}  // namespace

TEST_F(FilterCommand, ExampleInvertRunsFromTheCommandLine) {
    const std::string script = std::string(ORV_EXAMPLES_DIR) + "/lua/invert.lua";
    ASSERT_EQ(cmdFilter({script, path("in.png"), "-o", path("out.png"), "--slider", "1=1000"}), 0);
    const std::vector<uint8_t> out = readBack(path("out.png"));
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 4 == 3) {
            EXPECT_EQ(out[i], 255);
            continue;
        }
        // The constant is 1/255, so r is the byte scaled to 0 .. 1.
        const double r = pixels[i] * 0.00392156862745098;
        // With factor 1.0, r + (1 - 2r) equals 1 - r, the inverse, scaled back by 255 and
        // truncated by the int cast.
        EXPECT_EQ(out[i], static_cast<int>((r + (1 - 2 * r) * 1.0) * 255.0)) << i;
    }
    // The other examples are checked only to run to exit 0 with a shared set of options.
    for (const char* ex : {"hsl_mixer.lua", "mask_threshold.lua"}) {
        EXPECT_EQ(cmdFilter({std::string(ORV_EXAMPLES_DIR) + "/lua/" + ex, path("in.png"), "-o", path("ex.png"), "--slider",
                             "1=500", "--slider", "2=1000", "--flag", "1", "--style", "1=0"}),
                  0)
            << ex;
    }
}

TEST_F(FilterCommand, FailuresWriteNothing) {
    // The script sets a value before raising an error, so no output may be written even though
    // work was done.
    std::ofstream(path("bad.lua")) << "set_value(0, 0, 1)\nerror('no')";
    EXPECT_EQ(cmdFilter({path("bad.lua"), path("in.png"), "-o", path("out.png")}), 1);
    EXPECT_FALSE(fs::exists(path("out.png")));
    EXPECT_EQ(cmdFilter({path("bad.lua"), path("missing.png"), "-o", path("out.png")}), 1);
    // A missing -o is a usage error, exit 2.
    EXPECT_EQ(cmdFilter({path("bad.lua"), path("in.png")}), 2);
    EXPECT_EQ(cmdFilter({path("bad.lua"), path("in.png"), "-o", path("out.png"), "--slider", "7=1"}), 2);
}

// --untrusted takes the outside world from the script and --lua-memory bounds it; each run
// sets both, so one command's choice does not carry over to the next.
TEST_F(FilterCommand, UntrustedAndMemoryOptions) {
    // fs::path prints itself quoted, so the path arrives in the Lua source as a string literal.
    std::ofstream(path("io.lua")) << "local f = io.open(" << fs::path(path("made.txt")) << ", 'w'); f:write('x'); f:close()";
    EXPECT_EQ(cmdFilter({path("io.lua"), path("in.png"), "-o", path("out.png"), "--untrusted"}), 1);
    // Under --untrusted the io call fails the run, and neither the side file nor the output
    // appears.
    EXPECT_FALSE(fs::exists(path("made.txt")));
    EXPECT_FALSE(fs::exists(path("out.png")));
    // The same script without the option writes the file, so --untrusted does not carry over from
    // the last run.
    EXPECT_EQ(cmdFilter({path("io.lua"), path("in.png"), "-o", path("out.png")}), 0);
    EXPECT_TRUE(fs::exists(path("made.txt")));

    std::ofstream(path("grow.lua")) << "local t = {}; for i = 1, 3e5 do t[i] = {i} end";
    // About 3e5 small tables do not fit under a limit of 8, so the run fails and writes nothing.
    // Without the option the same script succeeds.
    EXPECT_EQ(cmdFilter({path("grow.lua"), path("in.png"), "-o", path("grown.png"), "--lua-memory", "8"}), 1);
    EXPECT_FALSE(fs::exists(path("grown.png")));
    EXPECT_EQ(cmdFilter({path("grow.lua"), path("in.png"), "-o", path("grown.png")}), 0);
    // Zero, negative, non-numeric and empty limits are refused as usage errors.
    for (const char* bad : {"0", "-3", "lots", ""})
        EXPECT_EQ(cmdFilter({path("grow.lua"), path("in.png"), "-o", path("x.png"), "--lua-memory", bad}), 2) << bad;
}

TEST_F(FilterCommand, RecordedPaintScriptPlaysBack) {
    std::ofstream(path("rec.lua")) << R"(
        paint_open(42); paint_select_brush(0, 4, 100); paint_brush_size(3); paint_brush_density(200)
        paint_brush_opacity(90); paint_brush_color(0.8, 0.1, 0.1)
        paint_set_color_banks(0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1)
        paint_stroke_start(0, 0)
        for i = 0, 5 do paint_stroke_pos(i, 2, 1) end
        paint_stroke_stop(); paint_line(0, 0, 5, 3); paint_dab(2, 2, 1)
        paint_spline(0, 0, 2, 3, 5, 1, 1, 1); paint_filter("Blur")
        paint_close())";
    // --start-dir points the recording at this test's folder, where the script appears as
    // scripts/luapaint.srp.
    ASSERT_EQ(cmdFilter({path("rec.lua"), path("in.png"), "-o", path("out.png"), "--start-dir", dir.string()}), 0);
    std::ifstream f(dir / "scripts" / "luapaint.srp", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    Script s;
    std::string error;
    // The recorded text must parse and then play onto a W x H page.
    ASSERT_TRUE(parseScript(text.str(), s, error)) << error;
    PlayOptions opt;
    opt.width = W, opt.height = H;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(playScript(s, opt, w, h, error)) << error;
    ORV_DeleteImage();
}
