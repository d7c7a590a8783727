// The catalogue's named settings: every list is well formed, every value a recipe reads is
// named (changing an unnamed one changes nothing), and each effect's showcase settings
// visibly change the photograph.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "effects/builtin_filter_access.h"
#include "effects/catalogue.h"
#include "imaging/image_ops.h"
#include "photo_page.h"

using namespace orv;
using orv::testing::EffectArgs;
using orv::testing::PhotoPage;

TEST(EffectSettings, EveryListIsWellFormed) {
    for (const EffectEntry& e : effectCatalogue()) {
        SCOPED_TRACE(e.name);
        std::set<std::string> ids;
        std::set<SettingSlot> slots;
        for (const EffectSetting& s : e.settings) {
            SCOPED_TRACE(s.id);
            EXPECT_TRUE(ids.insert(s.id).second) << "id twice";
            EXPECT_TRUE(slots.insert(s.slot).second) << "slot twice";
            for (const char* c = s.id; *c; ++c) EXPECT_TRUE(std::islower(*c) || std::isdigit(*c) || *c == '_') << s.id;
            EXPECT_TRUE(s.label && *s.label && s.description && *s.description && s.unit);
            EXPECT_LT(s.min, s.max);
            EXPECT_TRUE(s.showcase >= s.min && s.showcase <= s.max) << s.showcase;
            EXPECT_TRUE(s.neutral == kNoNeutral || (s.neutral >= s.min && s.neutral <= s.max)) << s.neutral;
            EXPECT_NE(s.scale, 0.0);
            const bool isFlag = s.slot >= SettingSlot::flag1 && s.slot <= SettingSlot::flag6;
            const bool isStyle = s.slot == SettingSlot::style1 || s.slot == SettingSlot::style2;
            EXPECT_EQ(s.kind == SettingKind::flag, isFlag);
            EXPECT_EQ(s.kind == SettingKind::colour, s.slot == SettingSlot::colour);
            if (isStyle) {
                EXPECT_EQ(s.kind, SettingKind::choice);
            }
            if (s.kind == SettingKind::choice) {
                EXPECT_EQ(s.min, 0);
                EXPECT_EQ(s.max + 1, choiceCount(s.choices));
            } else {
                EXPECT_EQ(s.choices, nullptr);
            }
            if (s.kind == SettingKind::range) {
                EXPECT_EQ(slotValue(s, shownValue(s, s.showcase)), s.showcase);
            }
        }
    }
}

namespace {

// The arguments of an effect at its showcase settings; unnamed values stay at the middle.
EffectArgs showcaseArgs(const EffectEntry& e) {
    EffectArgs a;
    for (const EffectSetting& s : e.settings) {
        const auto slot = static_cast<int>(s.slot);
        if (slot <= static_cast<int>(SettingSlot::slider6)) a.sliders[slot] = s.showcase;
        else if (slot <= static_cast<int>(SettingSlot::flag6)) a.flags[slot - static_cast<int>(SettingSlot::flag1)] = s.showcase;
        else if (s.slot == SettingSlot::style1) a.style1 = s.showcase;
        else if (s.slot == SettingSlot::style2) a.style2 = s.showcase;
        else if (s.slot == SettingSlot::raw) a.raw = s.showcase;
        else for (int c = 0; c < 3; ++c) a.rgb[c] = (s.showcase >> (8 * c)) & 0xFF;
    }
    return a;
}

// The same arguments with one value moved well away from where it was.
EffectArgs moved(EffectArgs a, SettingSlot slot) {
    const auto i = static_cast<int>(slot);
    if (i <= static_cast<int>(SettingSlot::slider6)) a.sliders[i] = a.sliders[i] > 500 ? 150 : 850;
    else if (i <= static_cast<int>(SettingSlot::flag6)) a.flags[i - static_cast<int>(SettingSlot::flag1)] ^= 1;
    else if (slot == SettingSlot::style1) a.style1 = a.style1 == 1 ? 2 : 1;
    else if (slot == SettingSlot::style2) a.style2 = a.style2 == 1 ? 2 : 1;
    else if (slot == SettingSlot::raw) a.raw = a.raw == 777 ? 4242 : 777;
    else a.rgb[0] ^= 0x55, a.rgb[1] ^= 0xAA, a.rgb[2] ^= 0x33;
    return a;
}

}  // namespace

// From the showcase settings, each value the row does not name is moved in turn: the page
// must come out exactly as before. A value the recipe reads but the row forgot fails here.
TEST_F(PhotoPage, EveryValueARecipeReadsIsNamed) {
    for (const EffectEntry& e : effectCatalogue()) {
        if (!e.recipe) continue;
        const EffectArgs base = showcaseArgs(e);
        reset();
        apply(e.name, base);
        const uint64_t expected = pageHash();
        for (int i = 0; i < kSettingSlots; ++i) {
            const auto slot = static_cast<SettingSlot>(i);
            if (findSetting(e, slot)) continue;
            reset();
            apply(e.name, moved(base, slot));
            EXPECT_EQ(pageHash(), expected) << '"' << e.name << "\" reads " << settingSlotName(slot) << " but does not name it";
        }
    }
}

// At its showcase settings every effect changes the photograph (or its selection).
TEST_F(PhotoPage, ShowcaseSettingsChangeThePicture) {
    reset();
    const uint64_t untouched = pageHash();
    for (const EffectEntry& e : effectCatalogue()) {
        if (!e.recipe) continue;
        reset();
        apply(e.name, showcaseArgs(e));
        EXPECT_NE(pageHash(), untouched) << '"' << e.name << "\" leaves the picture as it was at its showcase settings";
    }
}

// The committed data/effects.json is the export's text (regenerate it with
// "orvpaint effects --json -o data/effects.json" after changing a setting).
TEST(EffectSettings, ShippedCatalogueText) {
    std::ifstream in(orv::testing::kSourceRoot + "/data/effects.json", std::ios::binary);
    ASSERT_TRUE(in) << "data/effects.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    const char* now = ORV_IPLEffectCatalogue();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(text.str() == now) << "data/effects.json differs from the engine's catalogue text";
}

// A row's operation is looked up by name when it runs, where a name nobody knows would run
// nothing: every name and script id a row gives must exist.
TEST(EffectSettings, EveryRowsOperationExists) {
    for (const EffectEntry& e : effectCatalogue()) {
        if (!e.recipe) continue;
        SCOPED_TRACE(e.name);
        if (e.form == EffectForm::Builtin) {
            EXPECT_NE(builtin::findFilter(entryOp(e)), nullptr) << entryOp(e);
        } else if (e.op) {
            EXPECT_TRUE(findImageOp(e.op) || builtin::findFilter(e.op)) << e.op;
        }
        if (e.scriptId > 0) {
            EXPECT_NE(findScriptOp(e.scriptId), nullptr) << e.scriptId;
        }
    }
}
