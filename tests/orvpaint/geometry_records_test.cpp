// The page geometry and drawing records played onto the engine's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvcore.h"
#include "paint_script.h"
#include "player.h"

using namespace orvpaint;

namespace {

// The merged page is 16 bits per channel RGBA; red() keeps the high byte, so 65535 reads as 255.
struct Result {
    bool ok = false;
    std::string error;
    int32_t w = 0, h = 0;
    std::vector<uint16_t> page;
    int red(int x, int y) const { return page[(static_cast<size_t>(y) * w + x) * 4] >> 8; }
};

Result play(const std::string& body) {
    Result p;
    Script s;
    if (!parseScript("1554\n" + body + "ScriptEnd\n", s, p.error)) return p;
    PlayOptions opt;
    opt.width = 100;
    opt.height = 60;
    opt.sizeGiven = true;
    p.ok = playScript(s, opt, p.w, p.h, p.error);
    if (p.ok) {
        p.page.assign(static_cast<size_t>(p.w) * p.h * 4, 0);
        // The page is merged only after a successful play, and the image is deleted either way.
        ORV_Merge(p.page.data());
    }
    ORV_DeleteImage();
    return p;
}

}  // namespace

TEST(GeometryRecords, ResizeCropAndRotateSetThePageSize) {
    const struct {
        const char* body;
        int w, h;
    } rows[] = {
        {"Resize\n50\n30\nBilinear\n", 50, 30},
        {"Crop\n10\n5\n40\n25\n", 30, 20},
        {"Rotate\nRight\n", 60, 100},
        {"Rotate\nFlipVertical\n", 100, 60},
        {"Resize\n200\n120\nMitchell\nRotate\nLeft\nCrop\n0\n0\n30\n30\n", 30, 30},
    };
    for (const auto& r : rows) {
        Result p = play(r.body);
        ASSERT_TRUE(p.ok) << r.body << p.error;
        EXPECT_EQ(p.w, r.w) << r.body;
        EXPECT_EQ(p.h, r.h) << r.body;
    }
}

TEST(GeometryRecords, DrawingRecordsPaint) {
    Result p = play("Gradient\n255\n0\n0\n0\n0\n255\n0\n0\n0\n0\n0\n0\n2\n0\n0\n99\n0\nLinear\n"
                    "Fill\n50\n30\n0\n255\n0\n0\nPaint Non-connected\n"
                    "Text\n2\n2\n0\n0\n0\nHi\n");
    ASSERT_TRUE(p.ok) << p.error;
    // The gradient runs red from the left column to none at column 99, and the Fill and Text
    // records leave row 50 at those two columns as the gradient made them.
    EXPECT_EQ(p.red(0, 50), 255);
    EXPECT_EQ(p.red(99, 50), 0);
}

TEST(GeometryRecords, BadValuesReportTheirLine) {
    const struct {
        const char* body;
        const char* error;
    } rows[] = {
        {"Resize\n0\n10\nBox\n", "2: Resize needs"},
        {"Resize\n10\n10\nbox\n", "2: Resize failed"},
        {"Crop\n10\n10\n10\n20\n", "2: Crop needs"},
        {"Rotate\nUp\n", "2: Rotate needs"},
        {"Fill\n1\n1\n0\n0\n0\n99999\nPaint Connected\n", "2: Fill needs"},
        {"Gradient\n255\n0\n0\n0\n0\n255\n0\n0\n0\n0\n0\n0\n5\n0\n0\n99\n0\nLinear\n", "2: Gradient needs"},
        {"Text\n1\n1\n256\n0\n0\nx\n", "2: Text needs"},
    };
    for (const auto& r : rows) {
        Result p = play(r.body);
        EXPECT_FALSE(p.ok) << r.body;
        // The error must start with the record's line, 2, and its keyword.
        EXPECT_EQ(p.error.rfind(r.error, 0), 0u) << "got: " << p.error << "\nwanted: " << r.error;
    }
}
