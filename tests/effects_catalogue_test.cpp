// The effect catalogue as data: its names and order, whole-name lookup, the rows' forms,
// the list of names still without a recipe, and the small conversions recipes share.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "effects/catalogue.h"
#include "effects/effect_call.h"
#include "effects/forms.h"
#include "effects/recipes.h"
#include "imaging/levels.h"

using namespace orv;

namespace {
std::vector<std::string> readLines(const char* file) {
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/" + file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}
}  // namespace

TEST(EffectCatalogue, HoldsTheNamesInTestOrderOnceEach) {
    const auto names = readLines("effect_names.txt");
    ASSERT_EQ(names.size(), kEffectCount);
    const auto cat = effectCatalogue();
    ASSERT_EQ(cat.size(), kEffectCount);
    std::set<std::string> seen;
    for (size_t i = 0; i < cat.size(); ++i) {
        EXPECT_EQ(names[i], cat[i].name) << "row " << i;
        EXPECT_TRUE(seen.insert(cat[i].name).second) << cat[i].name << " twice";
    }
}

TEST(EffectCatalogue, NamesMatchOnlyWholeAndExactly) {
    EXPECT_STREQ(findEffect("Blur")->name, "Blur");
    EXPECT_STREQ(findEffect("Blur More")->name, "Blur More");
    EXPECT_STREQ(findEffect("Minimum")->name, "Minimum");
    EXPECT_STREQ(findEffect("Minimum2")->name, "Minimum2");
    for (const char* miss : {"blur", "Blu", "Blur ", " Blur", "Blur More ", "", "LEVELS"})
        EXPECT_EQ(findEffect(miss), nullptr) << '"' << miss << '"';
    EXPECT_EQ(findEffect(nullptr), nullptr);
}

// A row's data must suit its form: forms that end in a merge name a blend mode, script
// forms name a script, a row running a single form's recipe carries that form.
TEST(EffectCatalogue, RowsAgreeWithTheirForms) {
    for (const EffectEntry& e : effectCatalogue()) {
        SCOPED_TRACE(e.name);
        EXPECT_LE(static_cast<int>(e.form), static_cast<int>(EffectForm::Steps));
        EXPECT_EQ(e.form == EffectForm::Merge, e.mergeMode != kNoMerge);
        if (e.form == EffectForm::Script || e.form == EffectForm::AlphaPlaneScript) {
            EXPECT_GT(e.scriptId, 0);
        }
        if (e.recipe == &builtinForm) {
            EXPECT_EQ(e.form, EffectForm::Builtin);
        }
    }
    EXPECT_STREQ(entryOp(*findEffect("Smart Blur")), "Noise Reduction");
    EXPECT_STREQ(entryOp(*findEffect("Hyper Contrast")), "Hyper Contrast");
    EXPECT_FALSE(findEffect("Hyper Contrast")->premultiply);
    EXPECT_TRUE(findEffect("Anti Alias")->premultiply);
}

// The checked-in list may only shrink: a name that gains a recipe must leave it, and every
// listed name must be a catalogue name without one.
TEST(EffectCatalogue, NamesWithoutRecipeAreListed) {
    const auto listed = readLines("effects_without_recipe.txt");
    const std::set<std::string> listedSet(listed.begin(), listed.end());
    EXPECT_EQ(listedSet.size(), listed.size()) << "a name is listed twice";
    for (const std::string& n : listed) {
        const EffectEntry* e = findEffect(n.c_str());
        ASSERT_NE(e, nullptr) << '"' << n << "\" is not a catalogue name";
        EXPECT_EQ(e->recipe, nullptr) << '"' << n << "\" has a recipe now: take it off the list";
    }
    for (const EffectEntry& e : effectCatalogue())
        if (!e.recipe) {
            EXPECT_TRUE(listedSet.count(e.name)) << '"' << e.name << "\" lacks a recipe and is not listed";
        }
}

TEST(EffectCall, DerivedValues) {
    struct Row { int32_t slider; float pct; };
    for (Row r : {Row{1000, 100.0f}, Row{0, 0.0f}, Row{500, 50.0f}, Row{1, static_cast<float>(0.1)}, Row{-20, -2.0f}})
        EXPECT_EQ(sliderPct(r.slider), r.pct) << r.slider;
    EXPECT_EQ(colourWord(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(colourWord(1, 2, 3), 0x030201u);

    struct StyleRow { int32_t style, mode; };
    for (StyleRow r : {StyleRow{0, 12}, {1, 0}, {12, 11}, {13, 13}, {-1, -1}})
        EXPECT_EQ(mapStyleToScriptMode(r.style), r.mode) << r.style;

    EXPECT_EQ(trunc32(-2.9), -2);
    EXPECT_EQ(trunc32(1e300), INT32_MAX);
    EXPECT_EQ(trunc32(-1e300), INT32_MIN);
    EXPECT_TRUE(flagIs1(0x101) && !flagIs1(2) && flagSet(0x100 | 7) && !flagSet(0x100));
}

TEST(EffectCall, SetBufferAlphaWritesOnlyAlpha) {
    std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9};
    setBufferAlpha(px.data(), 1, 2, 200);
    EXPECT_EQ(px, (std::vector<uint8_t>{1, 2, 3, 200, 5, 6, 7, 200, 9, 9, 9, 9}));
    setBufferAlpha(nullptr, 5, 5, 1);  // nothing, no crash
}

TEST(Levels, FullInputRangeRampsInTwoHalves) {
    const Lut8 t = levelsInputTable(0, 255);  // mid 127
    for (int i = 0; i < 127; ++i) EXPECT_EQ(t[i], i) << i;          // 1.0 per entry
    EXPECT_EQ(t[127], 127);
    EXPECT_EQ(t[128], 127);                                          // 127 + 127/128 truncated
    EXPECT_EQ(t[254], static_cast<int>(127 + 127 * (127.0 / 128)));  // 253
    EXPECT_EQ(t[255], 255);
}

TEST(Levels, EmptyOrBackwardsRangeIsAStep) {
    for (int lo : {0, 100, 255}) {
        const Lut8 t = levelsInputTable(static_cast<uint8_t>(lo), static_cast<uint8_t>(lo));
        for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i < lo ? 0 : 255) << lo << " at " << i;
    }
    const Lut8 back = levelsInputTable(200, 100);  // lo above hi: no ramp either
    for (int i = 0; i < 256; ++i) ASSERT_EQ(back[i], i < 200 ? 0 : 255) << i;
    const Lut8 one = levelsInputTable(10, 11);  // mid = lo: only the second ramp, one entry
    EXPECT_EQ(one[9], 0);
    EXPECT_EQ(one[10], 0);
    EXPECT_EQ(one[11], 255);
}

TEST(Levels, OutputRangeWrapsAsAByte) {
    const Lut8 up = levelsOutputTable(0, 255);
    EXPECT_EQ(up[0], 0);
    for (int j = 0; j < 256; ++j) ASSERT_EQ(up[j], j) << "span 255 climbs by exactly 1.0";
    const Lut8 flat = levelsOutputTable(40, 40);
    for (int j = 0; j < 256; ++j) ASSERT_EQ(flat[j], 40);
    // Output high below low: the span wraps to (20 - 200) & 0xFF = 76, rising from 200.
    const Lut8 wrap = levelsOutputTable(200, 20);
    EXPECT_EQ(wrap[0], 200);
    EXPECT_EQ(wrap[255], 255);
    EXPECT_EQ(wrap[1], static_cast<int>(200 + 76 * (1.0 / 255)));
}
