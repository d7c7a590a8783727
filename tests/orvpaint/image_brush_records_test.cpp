// The SelectImageBrush record: a picture or a strip of frames painted in place of the colour,
// and the errors that stop a script with a bad one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

using namespace orvpaint;

namespace {

struct Picture {
    std::string path;
    Picture(const char* name, int w, int h, auto colourOf) {
        path = "/tmp/orvpaint-ib-" + std::to_string(getpid()) + "-" + name;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::vector<int> c = colourOf(x, y);
                for (int k = 0; k < 4; ++k) rgba[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<uint8_t>(c[k]);
            }
        EXPECT_EQ(ORV_WriteToFileRGBA32(rgba.data(), w, h, path.c_str(), ".png", 72), 1);
    }
    ~Picture() { std::remove(path.c_str()); }
};

// Plays the body on a 100 x 60 page; the flattened page's 8-bit RGB at (x, y) through rgb().
struct Played {
    bool ok = false;
    std::string error;
    std::vector<uint16_t> page;
    std::vector<int> rgb(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * 100 + x) * 4;
        return {page[i] >> 8, page[i + 1] >> 8, page[i + 2] >> 8};
    }
    // Within one step per channel: the pickup mix may add or drop one.
    bool near(int x, int y, std::vector<int> want) const {
        const std::vector<int> got = rgb(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 1) return false;
        return true;
    }
};

Played play(const std::string& body) {
    Played p;
    Script s;
    if (!parseScript("1554\n" + body + "ScriptEnd\n", s, p.error)) return p;
    PlayOptions opt;
    opt.width = 100, opt.height = 60, opt.sizeGiven = true;
    int32_t w = 0, h = 0;
    p.ok = playScript(s, opt, w, h, p.error);
    if (p.ok) {
        p.page.assign(100 * 60 * 4, 0);
        ORV_Merge(p.page.data());
    }
    ORV_DeleteImage();
    return p;
}

}  // namespace

TEST(ImageBrushRecord, StripFramesFollowTheDabs) {
    // Two 8 x 8 frames: red, then blue; the brush colour is green and never shows.
    Picture strip("strip.png", 16, 8, [](int x, int) { return x < 8 ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{0, 0, 255, 255}; });
    Played p = play("SelectBrush\n3\n16\n100\nSetColor\n0\n255\n0\nSelectImageBrush\n" + strip.path +
                    "\n2\n0\nDab\n20\n20\n1\nDab\n60\n20\n1\nDab\n20\n45\n1\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.near(20, 20, {255, 0, 0}));
    EXPECT_TRUE(p.near(60, 20, {0, 0, 255}));
    EXPECT_TRUE(p.near(20, 45, {255, 0, 0}));
    EXPECT_EQ(p.rgb(90, 5), (std::vector<int>{255, 255, 255}));

    // A turned picture still paints its colour, and SelectBrush returns to the brush colour.
    p = play("SelectBrush\n3\n16\n100\nSetColor\n0\n255\n0\nSelectImageBrush\n" + strip.path +
             "\n0\n45\nDab\n20\n20\n1\nDab\n60\n20\n1\nSelectBrush\n0\n16\n100\nDab\n40\n45\n1\n");
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_LE(p.rgb(20, 20)[1], 1);
    EXPECT_GT(p.rgb(20, 20)[0] + p.rgb(20, 20)[2], 200);
    EXPECT_TRUE(p.near(40, 45, {0, 255, 0}));
}

TEST(ImageBrushRecord, BadPicturesStopTheScriptAtTheirLine) {
    Picture strip("strip3.png", 16, 8, [](int, int) { return std::vector<int>{9, 9, 9, 255}; });
    Picture big("big.png", 1000, 10, [](int, int) { return std::vector<int>{9, 9, 9, 255}; });
    const struct {
        std::string path, frames, turn, message;
    } rows[] = {
        {strip.path, "3", "0", "does not divide into 3 square frames"},
        {strip.path, "1", "0", ""},  // a single picture need not be square
        {big.path, "1", "0", "larger than 999"},
        {"/tmp/orvpaint-no-such-picture.png", "0", "0", "cannot read image brush"},
        {strip.path, "-2", "0", "needs an image file"},
        {strip.path, "2", "400", "needs an image file"},
    };
    for (const auto& r : rows) {
        Played p = play("SelectImageBrush\n" + r.path + "\n" + r.frames + "\n" + r.turn + "\nDab\n20\n20\n1\n");
        if (r.message.empty()) {
            EXPECT_TRUE(p.ok) << p.error;
            continue;
        }
        EXPECT_FALSE(p.ok) << r.frames;
        EXPECT_NE(p.error.find("2: "), std::string::npos) << p.error;
        EXPECT_NE(p.error.find(r.message), std::string::npos) << p.error;
    }
}
