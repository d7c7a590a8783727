// The painting window's core without a window: the view's changed-rectangle redraws against
// whole redraws at every zoom step, strokes and their undo steps, layer restacking, the
// layered file round trip and the effect catalogue and preview.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brush_tool.h"
#include "document.h"
#include "effects.h"
#include "files.h"
#include "orvcore.h"
#include "page_tools.h"
#include "painter.h"
#include "view.h"

using namespace studio;

namespace {

// Copies slot `slot` out as 8-bit RGBA rows of w*4 bytes. The buffer holds exactly w x h cells, so
// w and h must match the page. The tests compare these vectors whole, so any single channel that
// differs fails.
std::vector<uint8_t> layerPixels(int32_t slot, int32_t w, int32_t h) {
    std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
    ORV_GetRGBA32Layer(v.data(), w * 4, slot);
    return v;
}

// A page of w x h with a patterned background and a painted stroke on layer 1.
Document patternedPage(int32_t w, int32_t h) {
    // The tests below reach document layer 1 through slot 2 and the background through slot 1.
    // That is why the pattern goes into slot 1 while the current layer is set to 1.
    Document d;
    const uint8_t white[3] = {255, 255, 255};
    std::string error;
    EXPECT_TRUE(d.create(w, h, white, error)) << error;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Every cell gets a different colour, so a redraw that samples the wrong cell shows
            // up. For example, (40, 3) gives red 280 cut to 8 bits = 24, green 15 and blue 40^3 =
            // 43.
            p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 5), p[2] = static_cast<uint8_t>(x ^ y), p[3] = 255;
        }
    // The pattern covers the whole page (0, 0, w, h) of slot 1 and replaces the white the page was
    // created with.
    ORV_LoadRGBA32Layer(rgba.data(), w * 4, 1, 0, 0, w, h, 0);
    d.setCurrent(1);
    return d;
}

class StudioCore : public ::testing::Test {
protected:
    // A fixed seed makes any random part of a brush paint the same way on every run, so exact
    // pixel comparisons stay stable.
    void SetUp() override { ORV_SetRandomSeed(3); }
    // Removes the paint layer and then the page, so the next test starts from no page at all.
    void TearDown() override {
        ORV_DeletePaintLayer();
        ORV_DeleteImage();
    }
};

}  // namespace

// Redrawing only a stroke's changed rectangle leaves the window exactly as a whole redraw
// would, at every zoom step and at odd pan offsets (reductions must sample the same cells).
TEST_F(StudioCore, ChangedRectangleRedrawMatchesWholeRedrawAtEveryZoom) {
    // The odd sides 203 x 157 do not divide evenly by the zoom reductions, so edge cells are
    // exercised.
    Document d = patternedPage(203, 157);
    Painter painter;
    for (int step = 0; step < zoomStepCount(); ++step) {
        SCOPED_TRACE("zoom step " + std::to_string(step));
        View partial, whole;
        // Both views get the same size, page, zoom anchor and pan. After this point they differ
        // only in how they are redrawn.
        for (View* v : {&partial, &whole}) {
            v->resize(331, 247);
            v->setPage(d.width(), d.height());
            v->setZoom(step, 17, 23);
            // The pan changes with the step, so the origin does not line up with the reduction
            // cells.
            v->panBy(-13 - step, 7 + step);
            v->renderAll();
        }
        painter.setColour(static_cast<uint8_t>(step * 20), 30, 200);
        painter.begin(d.currentSlot(), d.width(), d.height());
        // Nine dabs from (20+step, 30) to (172+step, 134) all land inside the page. Each dab's
        // rectangle is redrawn at once, as a window would do while painting.
        for (int i = 0; i <= 8; ++i) {
            const Rect r = painter.point(20 + i * 19 + step, 30 + i * 13, 1.0);
            partial.renderPage(r);
        }
        // end() reports the rectangle that merging the stroke changed, and that area must be
        // redrawn too.
        partial.renderPage(painter.end());
        whole.renderAll();
        ASSERT_EQ(partial.pixels(), whole.pixels());
    }
}

TEST_F(StudioCore, WindowAndPageCoordinatesAgree) {
    View v;
    v.resize(400, 300);
    v.setPage(1000, 800);
    // The zoom is anchored at the centre of the 400 x 300 window for every step.
    for (int step = 0; step < zoomStepCount(); ++step) {
        v.setZoom(step, 200, 150);
        const Zoom z = v.zoom();
        double px, py;
        // A window offset of 3 magnified cells maps to 3 reduced page cells. For example, magnify
        // 2 and reduce 1 turn a window offset of 6 into page x 3.
        v.toPage(v.originX() + 3 * z.magnify, v.originY() + 5 * z.magnify, px, py);
        EXPECT_DOUBLE_EQ(px, 3.0 * z.reduce) << step;
        EXPECT_DOUBLE_EQ(py, 5.0 * z.reduce) << step;
        const Rect w = v.toWindow({8, 16, 8, 8});
        EXPECT_EQ(w.x, v.originX() + 8 * z.magnify / z.reduce) << step;
    }
    // fit() must choose the largest step at which the 1000-wide page still fits in 400. The next
    // step must overflow it. Only the width is checked here.
    v.fit();
    EXPECT_LE(1000 * v.zoom().factor(), 400);
    EXPECT_GT(1000 * zoomStep(v.zoomIndex() + 1).factor(), 400);
}

// A stroke collects on the paint layer, reaches the layer at its end as one undo step, and
// undo and redo exchange it exactly; the eraser takes paint away.
TEST_F(StudioCore, StrokeIsOneUndoStep) {
    Document d;
    const uint8_t white[3] = {255, 255, 255};
    std::string error;
    ASSERT_TRUE(d.create(120, 90, white, error));
    Painter p;
    // With the default brush the dabs go to the paint layer first, which the next checks depend
    // on.
    ASSERT_TRUE(p.brush(p.brushIndex()).usePaintLayer);
    const auto before = layerPixels(2, 120, 90);
    p.setColour(200, 10, 10);
    p.begin(d.currentSlot(), 120, 90);
    Rect changed = p.point(10, 40, 1.0);
    // Each point reports its own changed rectangle. Their union must equal what end() reports.
    changed = unite(changed, p.point(110, 40, 0.5));
    // Slot 2 is the current layer, and it must be unchanged while the stroke is still open.
    EXPECT_EQ(layerPixels(2, 120, 90), before) << "dabs collect on the paint layer until the stroke ends";
    const Rect merged = p.end();
    EXPECT_FALSE(p.inStroke());
    const auto after = layerPixels(2, 120, 90);
    ASSERT_NE(after, before);
    // Everything painted lies inside the rectangles reported for redrawing.
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 120; ++x)
            if (after[(y * 120 + x) * 4 + 3] != 0)
                ASSERT_TRUE(x >= merged.x && x < merged.right() && y >= merged.y && y < merged.bottom()) << x << "," << y;
    EXPECT_EQ(merged, changed);
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(layerPixels(2, 120, 90), before);
    // The whole stroke must be exactly one undo step, so a second undo finds nothing.
    EXPECT_FALSE(d.undo());
    ASSERT_TRUE(d.redo());
    EXPECT_EQ(layerPixels(2, 120, 90), after);

    // The eraser stroke spans x 0 to 119 on row 40. It passes over (60, 40), which the first
    // stroke painted, so that cell's alpha must drop to 0.
    p.setEraser(true);
    p.begin(d.currentSlot(), 120, 90);
    p.point(0, 40, 1.0);
    p.point(119, 40, 1.0);
    p.end();
    EXPECT_EQ(layerPixels(2, 120, 90)[(40 * 120 + 60) * 4 + 3], 0) << "the eraser clears the stroke's alpha";
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(layerPixels(2, 120, 90), after);
}

TEST(DabWalk, PlacesDabsAtTheSpacingAcrossSegments) {
    brushkit::DabWalk w;
    std::vector<double> xs;
    const auto place = [&](double x, double) { xs.push_back(x); };
    // The first move places a dab at its own point and starts the walk there.
    w.moveTo(0, 0, 4, place);
    w.moveTo(6, 0, 4, place);   // one dab at 4, 2 carried
    w.moveTo(7, 0, 4, place);   // none: 3 of 4
    w.moveTo(16, 0, 4, place);  // 8, 12, 16
    EXPECT_EQ(xs, (std::vector<double>{0, 4, 8, 12, 16}));
}

// Layers keep their pixels and settings through add, duplicate, move and delete, whose slot
// exchanges must follow the list.
TEST_F(StudioCore, LayerRestackingKeepsPixelsWithTheirLayers) {
    Document d = patternedPage(40, 30);
    const auto bg = layerPixels(1, 40, 30);
    // Layer 1 is filled with (10, 20, 30) through slot 2. Its pixels are then followed through
    // each restack.
    d.setCurrent(1);
    ORV_Clear(10, 20, 30, 255);
    const auto one = layerPixels(2, 40, 30);
    Layer l = d.layers()[1];
    l.mode = "Multiply", l.opacity = 40;
    d.setLayer(1, l);
    // The copy becomes layer 2 in slot 3 and takes the mode with it.
    ASSERT_TRUE(d.duplicateLayer());  // copy above, current
    EXPECT_EQ(d.current(), 2);
    EXPECT_EQ(d.layers()[2].mode, "Multiply");
    EXPECT_EQ(layerPixels(3, 40, 30), one);
    // Only the current copy is cleared, so from here on its pixels differ from `one`.
    ORV_Clear(0, 0, 0, 0);
    ASSERT_TRUE(d.addLayer());  // empty, above the copy
    ASSERT_EQ(d.layers().size(), 4u);
    d.setCurrent(1);
    // Moving layer 1 up one place swaps it with the cleared copy. Its pixels move to slot 3 and
    // the current index follows it to 2.
    ASSERT_TRUE(d.moveLayer(1));  // layer 1 above the cleared copy
    EXPECT_EQ(d.current(), 2);
    EXPECT_EQ(d.layers()[2].mode, "Multiply");
    EXPECT_EQ(layerPixels(3, 40, 30), one);
    EXPECT_EQ(layerPixels(1, 40, 30), bg);
    // With 4 layers, 5 is out of range and nothing moves.
    EXPECT_FALSE(d.moveLayer(5));
    // This deletes the current layer, the moved one. The cleared copy drops into slot 2, so slot 2
    // no longer holds `one`.
    ASSERT_TRUE(d.deleteLayer());
    ASSERT_EQ(d.layers().size(), 3u);
    EXPECT_EQ(layerPixels(1, 40, 30), bg);
    EXPECT_NE(layerPixels(2, 40, 30), one);
    while (d.layers().size() > 1) ASSERT_TRUE(d.deleteLayer());
    EXPECT_FALSE(d.deleteLayer()) << "the last layer stays";
}

TEST_F(StudioCore, LayeredFileKeepsLayersAndFlatFileKeepsThePicture) {
    const std::string dir = ::testing::TempDir() + "/orvstudio_files";
    std::filesystem::create_directories(dir);
    Document d = patternedPage(64, 48);
    // This fills the current layer with half-transparent red, which the layered file must keep
    // apart from the background.
    ORV_Clear(250, 0, 0, 128);
    Layer l = d.layers()[1];
    // The angle brackets in the name must come back unchanged from the layered file. The layer is
    // also hidden, which decides what the flat file holds.
    l.name = "red <wash>", l.mode = "Screen", l.opacity = 70, l.visible = false;
    d.setLayer(1, l);
    const auto bg = layerPixels(1, 64, 48), red = layerPixels(2, 64, 48);
    std::string error;
    ASSERT_TRUE(saveFile(dir + "/page.ora", d, error)) << error;
    EXPECT_FALSE(d.modified());
    ASSERT_TRUE(saveFile(dir + "/page.png", d, error)) << error;
    // An unknown file ending is refused.
    EXPECT_FALSE(saveFile(dir + "/page.bmpx", d, error));

    Document back;
    ASSERT_TRUE(openFile(dir + "/page.ora", back, error)) << error;
    ASSERT_EQ(back.layers().size(), 2u);
    EXPECT_EQ(back.layers()[1].name, "red <wash>");
    EXPECT_EQ(back.layers()[1].mode, "Screen");
    EXPECT_EQ(back.layers()[1].opacity, 70);
    EXPECT_FALSE(back.layers()[1].visible);
    EXPECT_EQ(layerPixels(1, 64, 48), bg);
    EXPECT_EQ(layerPixels(2, 64, 48), red);

    Document flat;
    ASSERT_TRUE(openFile(dir + "/page.png", flat, error)) << error;
    EXPECT_EQ(flat.width(), 64);
    EXPECT_EQ(layerPixels(1, 64, 48), bg) << "the red layer was hidden: the flat file is the background";
    EXPECT_EQ(flat.layers().size(), 2u) << "a picture opens with an empty layer to paint on";

    // A missing file and a directory must both fail and leave error text.
    const std::vector<std::string> bad = {dir + "/missing.png", dir};
    for (const std::string& path : bad) {
        EXPECT_FALSE(openFile(path, flat, error)) << path;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(flat.width(), 64) << "a failed open leaves the document";
}

TEST_F(StudioCore, RecoveryCopyFollowsTheEnvironment) {
    const std::string dir = ::testing::TempDir() + "/orvstudio_recovery";
    setenv("ORVSTUDIO_RECOVERY_DIR", dir.c_str(), 1);
    // This clears any copy left by an earlier run so that hasRecovery starts out false.
    discardRecovery();
    EXPECT_FALSE(hasRecovery());
    Document d = patternedPage(20, 10);
    std::string error;
    ASSERT_TRUE(writeRecovery(d, error)) << error;
    EXPECT_EQ(recoveryPath(), dir + "/recovery.ora");
    EXPECT_TRUE(hasRecovery());
    Document back;
    ASSERT_TRUE(openFile(recoveryPath(), back, error)) << error;
    EXPECT_EQ(back.layers().size(), 2u);
    discardRecovery();
    EXPECT_FALSE(hasRecovery());
    // Unsetting the variable keeps later tests off this directory.
    unsetenv("ORVSTUDIO_RECOVERY_DIR");
}

TEST_F(StudioCore, CatalogueReadsNamedSettingsAndFallsBackToRawOnes) {
    const std::string dir = ::testing::TempDir() + "/orvstudio_effects";
    std::filesystem::create_directories(dir);
    EffectCatalogue raw;
    // An empty directory holds no settings file, so the catalogue lists the engine's effects under
    // one family.
    raw.load({dir});
    ASSERT_FALSE(raw.entries().empty());
    EXPECT_FALSE(raw.named());
    EXPECT_EQ(raw.families(), std::vector<std::string>{"Effects"});
    const std::string first = raw.entries()[0].name;
    {
        std::ofstream f(dir + "/effects.json");
        // The first effect gets a family and four settings. "odd" names slot slider9, which is not
        // a known slot, so it must be dropped. The second entry names no engine effect, and 7 and
        // "x" are not entries at all.
        f << R"({"effects":[{"name":")" << first << R"(","family":"Tone","settings":[)"
          << R"({"id":"amount","label":"Amount","slot":"slider2","kind":"range","min":0,"max":1000,"neutral":250},)"
          << R"({"id":"keep","label":"Keep","slot":"flag3","kind":"flag","min":0,"max":1,"neutral":1},)"
          << R"({"id":"odd","slot":"slider9","kind":"range"},)"
          << R"({"id":"style","slot":"style2","kind":"choice","min":0,"max":3,"neutral":2}]},)"
          << R"({"name":"Not an effect","family":"Nowhere"}, 7, "x"]})";
    }
    EffectCatalogue named;
    // The first directory does not exist, and loading goes on to the next one.
    named.load({dir + "/none", dir});
    ASSERT_TRUE(named.named());
    EXPECT_EQ(named.entries().size(), raw.entries().size()) << "the engine's names decide what is listed";
    const EffectEntry* e = named.find(first);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->family, "Tone");
    ASSERT_EQ(e->settings.size(), 3u) << "a setting in no known slot is left out";
    // Slot numbers count from 1 and the arrays from 0. So slider2, flag3 and style2 land at
    // indices 1, 2 and 1 with their neutral values.
    const EffectValues v = startValues(*e);
    EXPECT_EQ(v.slider[1], 250);
    EXPECT_EQ(v.flag[2], 1);
    EXPECT_EQ(v.style[1], 2);
    EXPECT_EQ(named.find("Not an effect"), nullptr);
    // A file that cannot be read as JSON leaves the catalogue with the raw names.
    std::ofstream(dir + "/effects.json") << "{ not json";
    EffectCatalogue broken;
    broken.load({dir});
    EXPECT_FALSE(broken.named());
}

// A preview starts from the untouched layer each time; cancel restores it; commit is one undo step.
TEST_F(StudioCore, EffectPreviewCancelsAndCommitsAsOneStep) {
    Document d = patternedPage(50, 40);
    // Layer 0 is the background, in slot 1, which the preview below works on.
    d.setCurrent(0);
    const auto before = layerPixels(1, 50, 40);
    EffectValues v;
    {
        EffectPreview p(1, 50, 40);
        ASSERT_TRUE(p.show("Negative", v));
        const auto once = layerPixels(1, 50, 40);
        EXPECT_NE(once, before);
        // Negative applied twice would give back the original. An equal result therefore shows
        // that each show starts from the untouched layer.
        ASSERT_TRUE(p.show("Negative", v));
        EXPECT_EQ(layerPixels(1, 50, 40), once) << "each preview starts from the layer as it was";
        p.cancel();
    }
    EXPECT_EQ(layerPixels(1, 50, 40), before);
    // A cancelled preview leaves nothing to undo.
    EXPECT_FALSE(ORV_CanUndo());
    {
        EffectPreview p(1, 50, 40);
        ASSERT_TRUE(p.show("Negative", v));
        p.commit();
    }
    EXPECT_NE(layerPixels(1, 50, 40), before);
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(layerPixels(1, 50, 40), before);
    // The commit made exactly one undo step.
    EXPECT_FALSE(ORV_CanUndo());
}

// The one-click tools: the picker reads the flattened page, a rectangle selection keeps a fill
// inside it, the wand selects the connected region, and each change undoes as one step.
TEST_F(StudioCore, PickerFillAndSelectionsKeepToTheirRegions) {
    Document d;
    const uint8_t white[3] = {255, 255, 255}, red[3] = {220, 20, 20};
    std::string error;
    ASSERT_TRUE(d.create(60, 40, white, error));
    ORV_IPLRectangle(0, 0, 255, 10, 10, 29, 29, 100);  // a blue square on the top layer
    ORV_SaveUndoBuffer(1, 0);
    uint8_t rgb[3];
    // (20, 20) lies inside the square spanning 10 to 29, so the pick reads blue.
    ASSERT_TRUE(pickColour(20, 20, rgb));
    EXPECT_EQ(rgb[2], 255);
    EXPECT_EQ(rgb[0], 0);
    ASSERT_TRUE(pickColour(50, 5, rgb));
    EXPECT_EQ(rgb[0], 255) << "the background shows through the empty part of the top layer";

    const auto before = layerPixels(2, 60, 40);
    // The selection covers columns 0 to 19. It takes in square columns 10 to 19 and leaves out 20
    // to 29.
    selectRectangle({0, 0, 20, 40});  // the left half of the square and what lies left of it
    EXPECT_TRUE(hasSelection());
    fillAt(15, 15, red, 10);
    const auto filled = layerPixels(2, 60, 40);
    const auto at = [&](const std::vector<uint8_t>& px, int x, int y) { return px[(y * 60 + x) * 4]; };
    EXPECT_EQ(at(filled, 15, 15), 220);
    // (25, 15) lies in the square outside the selection, so its red stays the square's 0.
    EXPECT_EQ(at(filled, 25, 15), 0) << "the fill keeps to the selection";
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(layerPixels(2, 60, 40), before);

    selectWand(45, 5, 10);  // the empty part of the top layer around the square
    // Only the cells the wand selected turn green. The square keeps green 0.
    ORV_ClearMasked(0, 255, 0, 255);
    const auto wand = layerPixels(2, 60, 40);
    EXPECT_GE(wand[(5 * 60 + 45) * 4 + 1], 250);  // the wand selects at 65280 of 65535
    EXPECT_EQ(wand[(20 * 60 + 20) * 4 + 1], 0) << "the square was not selected";
    selectAll();
    EXPECT_FALSE(hasSelection());
    EXPECT_EQ(ORV_GetMask64(20, 20), 0) << "everything selected again";
}
