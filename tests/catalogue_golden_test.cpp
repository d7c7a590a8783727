// Golden results for the long catalogues: every effect at two fixed settings, every built-in
// filter and every dab mix mode, run on a small photograph-like page and hashed, on every
// instruction-set path, against tests/data/catalogue_golden.txt. An entry without a
// reference fails; ORV_UPDATE_GOLDEN=1 rewrites the table so a change of results is reviewed
// as a diff. Speed-ups of any of these must leave every hash as it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/engine_record.h"
#include "brush/mix_mode_table.h"
#include "cpu_paths.h"
#include "effects/builtin_filter_access.h"
#include "effects/builtin_filters.h"
#include "effects/catalogue.h"
#include "orvcore.h"
#include "photo_page.h"

using namespace orv;
using orv::testing::PhotoPage;

namespace {

using orv::testing::W;
using orv::testing::H;
using orv::testing::fnv;

// Two sets of the settings: "mid" is every slider at 500 (mostly each recipe's middle);
// "set" moves every slider away from it, picks the second styles and sets flag 1.
struct Settings {
    const char* label;
    orv::testing::EffectArgs args;
};
const Settings kSettings[] = {
    {"mid", {{500, 500, 500, 500, 500, 500}, 0, 0, {0, 0, 0, 0, 0, 0}, 0, {200, 120, 40}}},
    {"set", {{700, 300, 650, 400, 600, 350}, 1, 2, {1, 0, 0, 0, 0, 0}, 12345, {200, 120, 40}}},
};

// The reference table: one "HASH KEY" line per entry, kept in the order written.
struct GoldenTable {
    std::string path = std::string(ORV_TEST_DATA_DIR) + "/catalogue_golden.txt";
    std::map<std::string, std::string> reference;
    std::vector<std::pair<std::string, std::string>> now;
    std::map<std::string, size_t> nowIndex;
    bool updating = std::getenv("ORV_UPDATE_GOLDEN") != nullptr;

    GoldenTable() {
        if (FILE* f = std::fopen(path.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f)) {
                std::string s(line);
                while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
                const size_t sp = s.find(' ');
                if (sp != std::string::npos) reference[s.substr(sp + 1)] = s.substr(0, sp);
            }
            std::fclose(f);
        }
    }
    // Records the hash of key on this path; every path must give the reference.
    void check(const std::string& key, uint64_t h) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        if (!nowIndex.count(key)) {
            nowIndex[key] = now.size();
            now.emplace_back(key, hex);
        } else {
            EXPECT_EQ(now[nowIndex[key]].second, hex) << key << ": the paths disagree";
        }
        if (updating) return;
        const auto it = reference.find(key);
        if (it == reference.end()) {
            ADD_FAILURE() << "no reference for " << key;
            return;
        }
        EXPECT_EQ(it->second, hex) << key;
    }
    // Rewrites the table with this run's entries, keeping the other tables' lines.
    void write(const std::string& prefix) {
        if (!updating) return;
        std::map<std::string, std::string> all = reference;
        for (auto it = all.begin(); it != all.end();) it = it->first.starts_with(prefix) ? all.erase(it) : std::next(it);
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& [k, h] : all) lines.emplace_back(k, h);
        lines.insert(lines.end(), now.begin(), now.end());
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Tables in a fixed order (effect, filter, mix), each in the order its rows run.
        for (const char* table : {"effect ", "filter ", "mix "})
            for (const auto& [k, h] : lines)
                if (k.starts_with(table)) std::fprintf(f, "%s %s\n", h.c_str(), k.c_str());
        std::fclose(f);
    }
};

}  // namespace

TEST_F(PhotoPage, EveryEffectAtFixedSettingsMatchesItsGoldenHash) {
    GoldenTable table;
    orv::testing::onEveryCpuPath([&](CpuPath) {
        for (const EffectEntry& e : effectCatalogue())
            for (const Settings& s : kSettings) {
                reset();
                apply(e.name, s.args);
                table.check(std::string("effect ") + s.label + " " + e.name, pageHash());
            }
    });
    table.write("effect ");
}

// Each filter run alone on a fresh copy of the source, at two parameter sets; the hash
// takes destination32, the layer and the mask ("Line Art Cleaner" and "Mask Detail" write
// those too).
TEST_F(PhotoPage, EveryBuiltinFilterMatchesItsGoldenHash) {
    GoldenTable table;
    orv::testing::onEveryCpuPath([&](CpuPath) {
        for (const builtin::FilterRow& row : builtin::filterTable())
            for (const Settings& s : kSettings) {
                reset();
                BuiltinFilterArgs args;
                for (int i = 0; i < 6; ++i) args.sliders[i] = s.args.sliders[i], args.flags[i] = s.args.flags[i];
                args.style1 = s.args.style1, args.style2 = s.args.style2;
                args.red = 200, args.green = 120, args.blue = 40;
                args.currentColor[0] = 0x3000, args.currentColor[1] = 0x9000, args.currentColor[2] = 0xE000;
                ASSERT_EQ(runBuiltinFilter(engine().page, row.name, args), 1) << row.name;
                const auto& d = engine().page.work.dst32;
                table.check(std::string("filter ") + s.label + " " + row.name, fnv(d.data(), d.size(), pageHash()));
            }
    });
    table.write("filter ");
}

// A short stroke of dabs in each mix mode over the picture, in several working colours, with
// a pickup buffer of the picture's own colours and grit off, so the modes alone decide the
// bytes.
TEST_F(PhotoPage, EveryMixModeMatchesItsGoldenHash) {
    GoldenTable table;
    engine().brush.settings = BrushSettings{};
    ORV_SetSize(11);
    ORV_SetAlpha(80);
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, "", "", 0);  // builds the shape at the size
    ORV_SetColorBanks(10, 20, 30, 200, 100, 50, 255, 0, 128, 7, 7, 7);
    orv::testing::onEveryCpuPath([&](CpuPath) {
        for (const MixModeRow& row : mixModeTable()) {
            reset();
            auto& pickup = engine().brush.blendBuffer;
            for (size_t i = 0; i < pickup.size(); ++i) pickup[i] = picture[(i * 7) % picture.size()];
            ORV_SetMixMode(row.id, 150);
            // Dark, light, mid and saturated working colours, so the banded modes part.
            const int dabs[][5] = {{8, 8, 0xC800, 0x5000, 0x2000},   {17, 12, 0x1000, 0x1000, 0x1800},
                                   {26, 17, 0xF000, 0xF000, 0xE000}, {35, 22, 0x8000, 0x8000, 0x8000},
                                   {44, 30, 0x2000, 0xA000, 0xF000}};
            for (const auto& d : dabs) ORV_DrawDabGrit(d[0], d[1], d[2], d[3], d[4]);
            table.check("mix " + std::to_string(row.id) + " " + row.name, pageHash());
        }
    });
    table.write("mix ");
}
