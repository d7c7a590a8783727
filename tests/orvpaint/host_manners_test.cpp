// The host's promises: scripts read as a stream, values refused before any conversion, outputs
// checked before work and replaced only when complete, compose's placement and page limits,
// and OpenRaster stacks read back as they were written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "compose.h"
#include "hostkit/openraster.h"
#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

using namespace orvpaint;
using namespace hostkit;

namespace {

std::string tempPath(const std::string& name) { return "/tmp/orvpaint-hm-" + std::to_string(getpid()) + "-" + name; }

std::string contents(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string solid(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    const std::string path = tempPath(name);
    std::string error;
    EXPECT_TRUE(writePicture(path, px.data(), w, h, OutputOptions{}, error)) << error;
    return path;
}

const uint8_t* at(const Image& img, int x, int y) { return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4]; }

// An endless script: the header, then Dab records for ever. It counts what was taken.
class EndlessScript : public std::streambuf {
public:
    size_t served = 0;

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        chunk_ = served == 0 ? std::string("1554\n") : std::string("Dab\n10\n10\n1\n");
        served += chunk_.size();
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string chunk_;
};

}  // namespace

// Records come out one at a time while the stream is still being read, so a script of any
// length needs memory for one record only; a line past the limit is refused.
TEST(HostScripts, ReadAsAStreamInBoundedMemory) {
    EndlessScript src;
    std::istream in(&src);
    ScriptReader reader(in);
    Record r;
    std::string error;
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(reader.next(r, error), 1) << error;
    EXPECT_EQ(r.keyword, "Dab");
    EXPECT_LT(src.served, reader.bytesRead() + 64) << "the reader must not read ahead of the record it returns";

    std::istringstream longLine("1554\nDescription\n1\n" + std::string(ScriptReader::kMaxLineBytes + 1, 'x') + "\nScriptEnd\n");
    ScriptReader tooLong(longLine);
    EXPECT_EQ(tooLong.next(r, error), -1);
    EXPECT_EQ(error.rfind("4: line longer than", 0), 0u) << error;
}

// Values are checked as numbers before they become integers: 1e10 is refused, not wrapped.
TEST(HostScripts, OutOfRangeBrushValuesAreRefused) {
    const char* head = "1554\nDescription\n1\n \nRandomSeed\n7\n";
    const struct {
        const char* body;
        const char* error;
    } rows[] = {
        {"SelectBrush\n0\n1e10\n100\n", "7: brush size must be"},
        {"SelectBrush\n0\n10\n1e10\n", "7: brush size must be"},
        {"SelectBrush\n1e10\n10\n10\n", "7: no brush number"},
        {"SelectBrush\n0\n-5\n10\n", "7: brush size must be"},
        {"SetBrushOpacity\n1e10\n", "7: SetBrushOpacity value 1e10 is outside"},
        {"SetBrushSize\n-1e10\n", "7: SetBrushSize value -1e10 is outside"},
        {"RandomSeed\n1e30\n", "7: RandomSeed 1e30 is outside"},
        {"Layer\n3\n1\n100\nMultply\n", "7: unknown blend mode 'Multply' (did you mean 'Multiply'?)"},
    };
    for (const auto& row : rows) {
        Script s;
        std::string error;
        ASSERT_TRUE(parseScript(std::string(head) + row.body + "ScriptEnd\n", s, error)) << error;
        PlayOptions opt;
        opt.width = 8, opt.height = 8, opt.sizeGiven = true;
        int32_t w, h;
        EXPECT_FALSE(playScript(s, opt, w, h, error)) << row.body;
        ORV_DeleteImage();
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << "got: " << error << "\nwanted: " << row.error;
    }
}

// Outputs are checked before the script is even opened (usage errors, exit 2), failures
// exit 1, and an existing output changes only when a new picture is complete.
TEST(HostOutputs, CheckedBeforeWorkAndReplacedOnlyWhenComplete) {
    const std::string script = tempPath("s.srp"), out = tempPath("keep.png"), missing = tempPath("none.srp");
    std::ofstream(script) << "1554\nDescription\n1\n \nRandomSeed\n7\nDab\n5\n5\n1\nScriptEnd\n";
    EXPECT_EQ(cmdPlay({missing, "-o", ""}), 2);
    EXPECT_EQ(cmdPlay({missing, "-o", tempPath("x.unknown")}), 2);
    EXPECT_EQ(cmdPlay({missing, "-o", "/nonexistent-folder/x.png"}), 2);
    EXPECT_EQ(cmdPlay({missing, "-o", out, "--layers", tempPath("x.png")}), 2);
    EXPECT_EQ(cmdPlay({missing, "-o", out}), 1);
    EXPECT_EQ(cmdCompose({"-o", out, missing + ":Bogus"}), 2);
    EXPECT_EQ(cmdCompose({"-o", out, missing + ":Normal:50:1"}), 2);
    EXPECT_EQ(cmdInfo({}), 2);
    EXPECT_EQ(cmdModes({"x"}), 2);

    std::ofstream(out) << "old";
    const std::string broken = tempPath("broken.srp");
    std::ofstream(broken) << "1554\nDescription\n1\n \nDab\n5\n5\n1\nSetBrushSize\n1e10\nScriptEnd\n";
    EXPECT_EQ(cmdPlay({broken, "-o", out, "--size", "8x8"}), 1);
    EXPECT_EQ(contents(out), "old");
    ASSERT_EQ(cmdPlay({script, "-o", out, "--size", "8x8"}), 0);
    EXPECT_NE(contents(out), "old");
    Image img;
    std::string error;
    ASSERT_TRUE(loadImage(out, img, error)) << error;
    EXPECT_EQ(img.width, 8);
    for (const auto& p : {script, out, broken}) std::remove(p.c_str());
}

TEST(HostCompose, PlacesByGravityAndOffsetOverTheBackground) {
    const std::string red = solid("red.png", 2, 2, 255, 0, 0), out = tempPath("placed.png");
    struct Row {
        const char* gravity;
        const char* offset;
        int x, y;  // where the red square's top-left lands
    } rows[] = {{"NorthWest", "0,0", 0, 0}, {"SouthEast", "-1,-1", 7, 7}, {"center", "0,0", 4, 4}, {"North", "0,3", 4, 3}};
    for (const Row& r : rows) {
        ASSERT_EQ(cmdCompose({"-o", out, "--size", "10x10", "--gravity", r.gravity, "--background", "0,0,255",
                              red + ":Normal:100:" + r.offset}),
                  0);
        Image img;
        std::string error;
        ASSERT_TRUE(loadImage(out, img, error)) << error;
        ASSERT_EQ(img.width, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= r.x && x < r.x + 2 && y >= r.y && y < r.y + 2;
                ASSERT_EQ(at(img, x, y)[0], inside ? 255 : 0) << r.gravity << " " << x << "," << y;
                ASSERT_EQ(at(img, x, y)[2], inside ? 0 : 255) << r.gravity << " " << x << "," << y;
            }
    }
    // No background: transparency is kept in PNG.
    ASSERT_EQ(cmdCompose({"-o", out, "--size", "4x4", "--background", "none", red}), 0);
    Image img;
    std::string error;
    ASSERT_TRUE(loadImage(out, img, error)) << error;
    EXPECT_EQ(at(img, 0, 0)[3], 255);
    EXPECT_EQ(at(img, 3, 3)[3], 0);
    std::remove(red.c_str());
    std::remove(out.c_str());
}

// The engine's page is at most 10000 a side: a wider first image is refused with a message
// that says so, not composed at a different size.
TEST(HostCompose, FirstImageOverThePageLimitIsRefused) {
    const std::string wide = solid("wide.png", 10001, 1, 9, 9, 9), out = tempPath("wide-out.png");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmdCompose({"-o", out, wide}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("10001 x 1 pixels; the page is at most 10000 a side"), std::string::npos) << err;
    EXPECT_FALSE(std::ifstream(out).good());
    // A part of it composes when the page size is given.
    EXPECT_EQ(cmdCompose({"-o", out, "--size", "100x1", wide}), 0);
    std::remove(wide.c_str());
    std::remove(out.c_str());
}

// Layers written as OpenRaster come back with their names, modes, opacities and visibility,
// and compose the same picture again.
TEST(HostOpenRaster, WrittenStacksReadBack) {
    const std::string a = solid("a.png", 6, 4, 200, 100, 50), b = solid("b.png", 6, 4, 20, 220, 120, 128);
    const std::string flat = tempPath("flat.png"), ora = tempPath("stack.ora"), again = tempPath("again.png");
    ASSERT_EQ(cmdCompose({"-o", flat, "--layers", ora, a, b + ":Multiply:60", a + ":Soft Light:30:1,1"}), 0);
    int32_t w = 0, h = 0;
    std::vector<OraLayer> layers;
    std::string error;
    ASSERT_TRUE(readOpenRaster(ora, w, h, layers, error)) << error;
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0].name, "background");
    EXPECT_EQ(layers[2].mode, "Multiply");
    EXPECT_EQ(layers[2].opacity, 60);
    EXPECT_EQ(layers[3].mode, "Soft Light");
    EXPECT_EQ(layers[3].opacity, 30);
    EXPECT_EQ(compositeOpFor("Negation"), "svg:src-over");
    EXPECT_EQ(blendNameFor("orvpaint:alpha-smooth-lum2"), "Alpha Smooth Lum2");
    EXPECT_EQ(blendNameFor("svg:hue"), "Normal");

    ASSERT_EQ(cmdCompose({"-o", again, ora}), 0);
    EXPECT_EQ(contents(again), contents(flat));
    for (const auto& p : {a, b, flat, ora, again}) std::remove(p.c_str());
}
