// Image scripts: the file format, the registry of image operations, rotation and resizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"
#include "imaging/image_script.h"
#include "imaging/rotate.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// Every byte i takes c[i % 4], so the buffer gets c as R, G, B, A in order, provided resize leaves
// it holding whole 4-byte pixels.
RgbaImage solid(int w, int h, std::array<uint8_t, 4> c) {
    RgbaImage img;
    img.resize(w, h);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = c[i % 4];
    return img;
}

// The pixel lies at byte x * 4 of row y. There is no bounds check, so callers must keep x and y
// inside the image.
std::array<uint8_t, 4> px(const RgbaImage& img, int x, int y) {
    const uint8_t* p = img.row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Writes all four channels of pixel (x, y), alpha included, with the same 4-byte layout and the
// same lack of bounds checks as px.
void setPx(RgbaImage& img, int x, int y, std::array<uint8_t, 4> c) {
    uint8_t* p = img.row(y) + x * 4;
    for (int i = 0; i < 4; ++i) p[i] = c[i];
}

// The directory name ends in the process id, so test processes running at once use separate
// folders. The folder and everything written into it are removed when the object goes out of
// scope.
struct TempDir {
    fs::path path = fs::path(::testing::TempDir()) / ("orv_script_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
        // before the returned path can be handed to a reader.
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

}  // namespace

// Each row must fail to parse. The fresh ImageScript must also keep width 0, so a script that
// fails after its size line (such as "size twice") leaves no partial result.
TEST(ImageScriptFormat, RefusesMalformedScripts) {
    // The rows mark limits that the parser must enforce: a side of 10001 is too large, value index
    // 32 is out of range, and a value beyond int32 is refused rather than wrapped.
    const struct { const char* why; std::string text; } rows[] = {
        {"empty", ""},
        {"no first line", "size 4 4\n"},
        {"wrong version", "orv-image-script 2\nsize 4 4\n"},
        {"no size", "orv-image-script 1\nfill 1 2 3 4\n"},
        {"size twice", "orv-image-script 1\nsize 4 4\nsize 4 4\n"},
        {"size zero", "orv-image-script 1\nsize 0 4\n"},
        {"size too large", "orv-image-script 1\nsize 4 10001\n"},
        {"size junk", "orv-image-script 1\nsize 4 4x\n"},
        {"size extra", "orv-image-script 1\nsize 4 4 4\n"},
        {"fill range", "orv-image-script 1\nsize 4 4\nfill 0 0 256 0\n"},
        {"fill short", "orv-image-script 1\nsize 4 4\nfill 0 0 0\n"},
        {"fill and source", "orv-image-script 1\nsize 4 4\nfill 0 0 0 0\nsource a.png\n"},
        {"source without path", "orv-image-script 1\nsize 4 4\nsource\n"},
        {"unknown keyword", "orv-image-script 1\nsize 4 4\nblur 3\n"},
        {"unknown effect", "orv-image-script 1\nsize 4 4\neffect 9999\n"},
        {"effect without id", "orv-image-script 1\nsize 4 4\neffect\n"},
        {"value syntax", "orv-image-script 1\nsize 4 4\neffect 51 3:45\n"},
        {"value index", "orv-image-script 1\nsize 4 4\neffect 51 32=1\n"},
        {"value overflow", "orv-image-script 1\nsize 4 4\neffect 51 3=99999999999\n"},
    };
    // A new ImageScript for each row means that width 0 reflects only what this one failed parse
    // did.
    for (const auto& r : rows) {
        ImageScript s;
        std::string error;
        EXPECT_FALSE(parseImageScript(r.text, "", s, &error)) << r.why;
        EXPECT_EQ(s.width, 0) << r.why;
    }
    // 257 effect lines, each valid on its own, must be refused as a whole, so the effect count has
    // a cap below 257.
    std::string many = "orv-image-script 1\nsize 4 4\n";
    for (int i = 0; i < 257; ++i) many += "effect 51\n";
    ImageScript s;
    EXPECT_FALSE(parseImageScript(many, "", s));
}

// Leading "#" comments, blank lines, CRLF endings, a tab after the keyword and trailing spaces
// must all be accepted. The source path keeps its inner space and is joined to the base directory
// "/scripts".
TEST(ImageScriptFormat, ReadsEveryStatement) {
    ImageScript s;
    std::string error;
    ASSERT_TRUE(parseImageScript("# leading comment\r\n\r\n  orv-image-script\t1\r\n"
                                 "size 30 20  \r\n"
                                 "source pics/base image.png\r\n"
                                 "effect 51 3=-45 4=100\n"
                                 "effect 51\n",
                                 "/scripts", s, &error))
        << error;
    EXPECT_EQ(s.width, 30);
    EXPECT_EQ(s.height, 20);
    EXPECT_EQ(s.source, "/scripts/pics/base image.png");
    ASSERT_EQ(s.effects.size(), 2u);
    EXPECT_EQ(s.effects[0].id, 51);
    // value(id, fallback) returns the stored number when that id was set in the effect line.
    EXPECT_EQ(s.effects[0].value(3, 0), -45);
    EXPECT_EQ(s.effects[0].value(4, 0), 100);
    EXPECT_EQ(s.effects[1].value(3, 7), 7) << "unset values take the default";
    // The same ImageScript is reused, so a successful parse must overwrite the earlier source. An
    // absolute path is kept and not joined to the base directory.
    ASSERT_TRUE(parseImageScript("orv-image-script 1\nsize 1 1\nsource /abs/a.png\n", "/scripts", s));
    EXPECT_EQ(s.source, "/abs/a.png");
}

TEST(ImageScriptFiles, RenderFillSourceAndEffects) {
    TempDir dir;
    // A 2 x 2 base picture: red, green / blue, white, written as PNG beside the scripts.
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    FileSink sink((dir.path / "base.png").string().c_str());
    EncodeParams p;
    p.width = p.height = 2;
    ASSERT_TRUE(encodeWithRows(startPngRows, false, rgb, p, sink));
    // The PNG must be committed to disk before any script that names it is read.
    ASSERT_TRUE(sink.commit());

    RgbaImage out;
    const std::string fill = dir.write("fill.txt", "orv-image-script 1\nsize 3 2\nfill 10 20 30 40\n");
    // Script text is recognised as a script and rendered into out, replacing its size.
    ASSERT_EQ(readImageSource(fill.c_str(), out), SourceRead::Script);
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    // The bottom-right pixel (2, 1) carries the fill bytes exactly, alpha 40 included.
    EXPECT_EQ(px(out, 2, 1), (std::array<uint8_t, 4>{10, 20, 30, 40}));

    // Same size: the picture as it is; turned by 180: the white corner moves to the top left.
    const std::string turned = dir.write("turned.txt", "orv-image-script 1\nsize 2 2\nsource base.png\neffect 51 3=180\n");
    // A 180-degree turn sends (x, y) to (1 - x, 1 - y), so blue at (0, 1) arrives at (1, 0).
    ASSERT_EQ(readImageSource(turned.c_str(), out), SourceRead::Script);
    EXPECT_EQ(px(out, 0, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(px(out, 1, 0), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    // Another size: resized.
    const std::string big = dir.write("big.txt", "orv-image-script 1\nsize 8 6\nsource base.png\n");
    // Going from 2 × 2 to 8 × 6 must keep each corner the colour of the matching source corner:
    // red at (0, 0) and white at (7, 5).
    ASSERT_EQ(readImageSource(big.c_str(), out), SourceRead::Script);
    EXPECT_EQ(out.width, 8);
    EXPECT_EQ(px(out, 0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(px(out, 7, 5), (std::array<uint8_t, 4>{255, 255, 255, 255}));

    // A script whose source is missing loads but does not render: no file is tried, out kept.
    const std::string missing = dir.write("missing.txt", "orv-image-script 1\nsize 2 2\nsource nothing.png\n");
    EXPECT_EQ(readImageSource(missing.c_str(), out), SourceRead::ScriptNotRendered);
    // out still has the 8 × 6 size from the last successful render, which shows a failed render
    // writes nothing.
    EXPECT_EQ(out.width, 8);
    // The picture itself reads as a file; as a file only, a script is not read.
    EXPECT_EQ(readImageSource((dir.path / "base.png").string().c_str(), out), SourceRead::File);
    // With the file-only flag set, script text is not parsed, and it does not load as a picture
    // either.
    EXPECT_EQ(readImageSource(fill.c_str(), out, true), SourceRead::None);
    EXPECT_EQ(readImageSource((dir.path / "none").string().c_str(), out), SourceRead::None);
    EXPECT_EQ(readImageSource(nullptr, out), SourceRead::None);
    // None of the three failures touched out, so it keeps the 2 × 2 size from the PNG read.
    EXPECT_EQ(out.width, 2);
}

TEST(ImageOps, RegistryNamesAndScriptIdsAreUniqueAndFound) {
    // findImageOp must return &all[i], so imageOps() has to expose the registry's own storage and
    // not a copy of it.
    const auto all = imageOps();
    ASSERT_FALSE(all.empty());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NE(all[i].run, nullptr) << all[i].name;
        EXPECT_NE(all[i].forms, 0) << all[i].name;
        EXPECT_EQ(findImageOp(all[i].name), &all[i]) << all[i].name;
        // scriptId 0 marks an operation that scripts cannot name, and findScriptOp(0) returns
        // null.
        if (all[i].scriptId != 0) {
            EXPECT_EQ(findScriptOp(all[i].scriptId), &all[i]) << all[i].name;
        }
        // Every pair is compared once, which checks that names are unique and that non-zero script
        // ids are unique.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_STRNE(all[i].name, all[j].name);
            EXPECT_TRUE(all[i].scriptId == 0 || all[i].scriptId != all[j].scriptId) << all[i].name;
        }
    }
    ASSERT_NE(findScriptOp(51), nullptr);
    EXPECT_STREQ(findScriptOp(51)->name, "Rotate");
    EXPECT_EQ(findScriptOp(51)->family, OpFamily::Distortion);
    EXPECT_EQ(findScriptOp(9999), nullptr);
    EXPECT_EQ(findScriptOp(0), nullptr);
    // Name lookup is case-sensitive, so "rotate" does not find "Rotate".
    EXPECT_EQ(findImageOp("rotate"), nullptr) << "names match exactly";
}

TEST(ImageOps, UnknownIdsWrongFormsAndEmptyImagesFailWithoutChange) {
    RgbaImage img = solid(3, 3, {1, 2, 3, 4});
    const RgbaImage before = img;
    // Id 51 is Rotate, and value 3 is its angle in degrees, as the script tests use it.
    ScriptEffect turn{51, {}}, unknown{9999, {}};
    turn.set(3, 90);
    const ScriptEffect list[] = {turn, unknown};
    // The list fails because of the unknown id. The image must still match its starting bytes,
    // even though the valid turn comes first in the list.
    EXPECT_FALSE(runScriptEffects(list, img));
    EXPECT_EQ(img.rgba, before.rgba);
    RgbaImage empty;
    // An image with no pixels is refused.
    EXPECT_FALSE(runScriptEffects(std::span<const ScriptEffect>(&turn, 1), empty));
    // Rotate takes 4-byte pixels only: a 3-byte view is refused untouched.
    std::vector<uint8_t> rgb(27, 7);
    // The view is a packed 3 × 3 image with 3 bytes per pixel and a row stride of 9 bytes.
    EXPECT_FALSE(runScriptEffects(std::span<const ScriptEffect>(&turn, 1), View8::packed(rgb.data(), 3, 3, 3)));
    // All 27 bytes still hold 7, so the refused view was not written.
    EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 7), 27);
}

TEST(ImageOps, ScriptEffectsRunOnAViewIntoALargerBuffer) {
    // A 5 x 5 image inside rows of 7 pixels: the turn matches the owned image's, and the two
    // columns beyond the view keep their bytes.
    RgbaImage img = solid(5, 5, {0, 0, 0, 255});
    setPx(img, 4, 2, {200, 100, 50, 255});
    // Each row is 7 pixels, or 28 bytes, and starts filled with 0xEE. Only its first 20 bytes
    // receive image data.
    std::vector<uint8_t> wide(7 * 5 * 4, 0xEE);
    for (int y = 0; y < 5; ++y) std::copy_n(img.row(y), 5 * 4, wide.data() + y * 7 * 4);
    // The fields are data, width, height, bytes per pixel and row stride in bytes. Here the stride
    // of 28 exceeds 5 × 4.
    const View8 view{wide.data(), 5, 5, 4, 7 * 4};
    ScriptEffect turn{51, {}};
    turn.set(3, 90);
    // A square image keeps its 5 × 5 size when turned by 90 degrees, so the two results can be
    // compared byte for byte.
    ASSERT_TRUE(runScriptEffects(std::span<const ScriptEffect>(&turn, 1), img));
    ASSERT_TRUE(runScriptEffects(std::span<const ScriptEffect>(&turn, 1), view));
    for (int y = 0; y < 5; ++y) {
        EXPECT_TRUE(std::equal(img.row(y), img.row(y) + 5 * 4, wide.data() + y * 7 * 4)) << y;
        // The last 2 pixels of each row, 8 bytes, must still hold 0xEE.
        EXPECT_EQ(std::count(wide.data() + y * 7 * 4 + 5 * 4, wide.data() + (y + 1) * 7 * 4, 0xEE), 8) << y;
    }
    // A clockwise quarter turn sends (x, y) to (4 - y, x), so (4, 2) lands at (2, 4).
    EXPECT_EQ(px(img, 2, 4), (std::array<uint8_t, 4>{200, 100, 50, 255}));
}

TEST(Rotate, QuarterTurnsMovePixelsClockwise) {
    RgbaImage img = solid(5, 5, {0, 0, 0, 255});
    setPx(img, 4, 2, {200, 100, 50, 255});  // middle of the right edge
    setPx(img, 0, 0, {9, 9, 9, 255});
    RgbaImage out;
    // In each row, deg is the turn and (x, y) is where the marker must land. -270 matches 90, -90
    // lands the marker at the top, and 720 leaves it where it started.
    const struct { double deg; int x, y; } rows[] = {{90, 2, 4}, {-270, 2, 4}, {180, 0, 2}, {-90, 2, 0}, {720, 4, 2}};
    for (const auto& r : rows) {
        rotateImage(img, r.deg, out);
        EXPECT_EQ(px(out, r.x, r.y), (std::array<uint8_t, 4>{200, 100, 50, 255})) << r.deg;
    }
    // A full turn must return exactly the original bytes, so whole turns cannot resample.
    rotateImage(img, 360, out);
    EXPECT_EQ(out.rgba, img.rgba);
}

TEST(Rotate, UncoveredCornersAreTransparentAndColourDoesNotBleed) {
    // Left half opaque red, right half transparent green: turning samples across the border
    // must keep red, only the alpha falling.
    RgbaImage img = solid(9, 9, {0, 255, 0, 0});
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x) setPx(img, x, y, {255, 0, 0, 255});
    RgbaImage out;
    rotateImage(img, 30, out);
    // The turned image keeps the input size, so the corners leave the frame and the uncovered
    // areas are filled in.
    ASSERT_EQ(out.width, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const auto p = px(out, x, y);
            // Any pixel with some coverage must be pure red. Transparent green must add no colour
            // to the blend, only lower the alpha.
            if (p[3] > 0) {
                EXPECT_EQ(p, (std::array<uint8_t, 4>{255, 0, 0, p[3]})) << x << "," << y;
            }
        }
    // At 45 degrees the corner (0, 0) lies outside the turned square and gets alpha 0. The centre
    // (4, 4) is the pivot and stays opaque white.
    rotateImage(solid(9, 9, {255, 255, 255, 255}), 45, out);
    EXPECT_EQ(px(out, 0, 0)[3], 0);
    EXPECT_EQ(px(out, 4, 4), (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

// Operation values: whole numbers (what scripts carry) read back as the same reals, reals
// read as whole numbers truncate toward zero within int32, and of() takes both.
TEST(OpValuesTest, WholeAndRealValuesReadBothWays) {
    ScriptEffect e;
    // set returns whether the index was accepted. Index 32 is refused, matching the script
    // parser's "value index" row.
    ASSERT_TRUE(e.set(3, -7));
    EXPECT_EQ(e.values.real(3, 0.5), -7.0);
    EXPECT_EQ(e.values.real(4, 0.5), 0.5);  // not set: the fallback
    EXPECT_FALSE(e.set(32, 1));
    // Each pair is an index and a value. Index 3 appears twice, and the later 9.5 replaces 2.75.
    const OpValues v = OpValues::of({{3, 2.75}, {4, -2.75}, {5, 1e20}, {6, -1e20}, {7, 0.1f}, {8, INT32_MIN}, {3, 9.5}});
    EXPECT_EQ(v.real(3, 0), 9.5);  // the later pair wins
    // Reading a real as a whole number truncates toward zero: 9.5 gives 9, and -2.75 gives -2.
    EXPECT_EQ(v.value(3, 0), 9);
    EXPECT_EQ(v.value(4, 0), -2);
    // Reals outside int32 saturate: 1e20 reads as INT32_MAX and -1e20 as INT32_MIN.
    EXPECT_EQ(v.value(5, 0), INT32_MAX);
    EXPECT_EQ(v.value(6, 0), INT32_MIN);
    EXPECT_EQ(static_cast<float>(v.real(7, 0)), 0.1f);  // a 32-bit float arrives unchanged
    EXPECT_EQ(v.value(8, 0), INT32_MIN);
    OpValues n;
    n.setReal(2, std::nan(""));
    // A NaN that has been set reads as 0, not as the fallback 5.
    EXPECT_EQ(n.value(2, 5), 0);
}
