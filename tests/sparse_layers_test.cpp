// Layer memory that follows the painted area: the same sequence of operations, with memory
// left to the system where it reads as zero and with every page written out, gives the
// same bytes at every step.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "api/engine_record.h"
#include "core/buffer.h"
#include "cpu_paths.h"
#include "orvcore.h"

using namespace orv;

namespace {

// Wide enough that rows do not end on page boundaries, large enough that layers are
// buffers of their own mapping.
constexpr int W = 700, H = 420;

struct Rng {
    uint64_t s;
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// A digest over 8-byte words (and the tail bytes).
uint64_t fnv(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, b + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// What the host can see after a step: every slot's bytes, a render of a random part of the
// page at a random view mapping, the undo count.
uint64_t observe(Rng& rng) {
    uint64_t h = 1469598103934665603ull;
    std::vector<uint16_t> px(static_cast<size_t>(W) * H * 4);
    for (int slot = 0; slot < kLayerCount; ++slot) {
        if (!engine().page.layers.slots[slot].present()) continue;
        ORV_GetLayerData(px.data(), slot);
        h = fnv(px.data(), px.size() * 2, h ^ static_cast<uint64_t>(slot));
    }
    const struct { int scale; float zoom; } views[] = {{1, 1.0f}, {3, 1.0f}, {1, 0.37f}};
    const auto& v = views[rng.below(3)];
    ORV_SetScale(v.scale, v.zoom);
    ORV_SetViewSize(W, H);
    std::vector<uint8_t> out(static_cast<size_t>(W) * H * 3, 0x5A);
    const int x = rng.below(W / 2), y = rng.below(H / 2);
    ORV_Render(out.data(), W * 3, x, y, W - x - rng.below(W / 4), H - y - rng.below(H / 4));
    h = fnv(out.data(), out.size(), h);
    const int32_t undoCount = ORV_GetUndoCount();
    return fnv(&undoCount, sizeof undoCount, h);
}

const char* const kModes[] = {"Normal", "Multiply", "Screen", "Darken", "Overlay", "Layer Mask", "Soft Light"};

// A seeded sequence of creates, loads, dabs, clears, merges, undo and redo; the digest of
// what the host sees after each step.
std::vector<uint64_t> runSequence(uint64_t seed, int steps) {
    Rng rng{seed};
    engine().brush.settings = BrushSettings{};
    ORV_SetRandomSeed(11);  // the page's random arrays come from it
    ORV_CreateImage(nullptr, W, H, 64, 0);
    for (int slot = 0; slot < kLayerCount; ++slot) ORV_SetLayerOptions(slot, 0, 0, 100, "Normal");  // no setting left from a run before
    ORV_SetUndoLevels(20);
    ORV_SetRandomSeed(11);
    ORV_CreateLayer(1, W, H);
    ORV_CreateLayer(2, W, H);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayer(2);
    ORV_SetSize(40);
    ORV_SetAlpha(100);
    ORV_SetDensity(200);
    ORV_SetTool(1.0f, 0, 128, 200, 64, 0, 1000000, 0, 0, 0, 0, 0, 0, "", "", 0);
    std::vector<uint64_t> seen;
    std::vector<uint16_t> img(static_cast<size_t>(W) * H * 4);
    auto layer = [&] { return 2 + rng.below(4); };
    auto present = [](int l) { return engine().page.layers.slots[l].present(); };
    for (int step = 0; step < steps; ++step) {
        switch (rng.below(10)) {
            case 0: {  // a fresh layer (again), shown in some mode
                const int l = layer();
                ORV_CreateLayer(l, W, H);
                ORV_SetLayerOptions(l, 1, 0, 40 + rng.below(61), kModes[rng.below(7)]);
                break;
            }
            case 1: {  // a whole-page load: transparent but for a few rectangles
                const int l = layer();
                if (!present(l)) break;
                std::fill(img.begin(), img.end(), 0);
                for (int r = rng.below(4); r > 0; --r) {
                    const int x0 = rng.below(W), y0 = rng.below(H), w = 1 + rng.below(W - x0), h = 1 + rng.below(H - y0);
                    const uint16_t c[4] = {static_cast<uint16_t>(rng.next()), static_cast<uint16_t>(rng.next()),
                                           static_cast<uint16_t>(rng.next()), static_cast<uint16_t>(rng.below(2) ? 0xFFFF : rng.next())};
                    for (int y = y0; y < y0 + h; ++y)
                        for (int x = x0; x < x0 + w; ++x) std::memcpy(&img[(static_cast<size_t>(y) * W + x) * 4], c, 8);
                }
                ORV_SetLayerData(img.data(), l);
                break;
            }
            case 2:
            case 3: {  // dabs on the current layer, recorded for undo
                const int l = layer();
                if (!present(l)) break;
                ORV_SetLayer(l);
                for (int d = 1 + rng.below(12); d > 0; --d)
                    ORV_DrawDabGrit(rng.below(W + 40) - 20, rng.below(H + 40) - 20, rng.next() & 0xFFFF, rng.next() & 0xFFFF, rng.next() & 0xFFFF);
                ORV_SaveUndoBuffer(1, 0);
                break;
            }
            case 4: {  // a stroke on the paint layer, committed and cleared
                const int l = engine().page.layers.currentLayerNumber;
                ORV_CreatePaintLayer(50 + rng.below(51), kModes[rng.below(3)]);
                for (int d = 1 + rng.below(8); d > 0; --d) ORV_DrawDabGrit(rng.below(W), rng.below(H), 0x4000, 0x8000, 0xC000);
                ORV_MergePaintLayer(l);
                ORV_ClearPaintLayer();
                ORV_SaveUndoBuffer(1, 0);
                break;
            }
            case 5: {  // a merge, a copy or a clear of a whole layer
                const int a = layer(), b = layer();
                const int what = rng.below(3);
                if (what == 0) ORV_MergeLayer(a, b);
                else if (what == 1) ORV_CopyLayerData(a, b);
                else if (present(a)) {
                    std::fill(img.begin(), img.end(), 0);
                    ORV_SetLayerData(img.data(), a);
                }
                break;
            }
            case 6: ORV_Undo(); break;
            case 7: ORV_Redo(); break;
            case 8: {  // a layer goes, or the current one changes
                const int l = layer();
                if (rng.below(3) == 0 && l != engine().page.layers.currentLayerNumber) ORV_DeleteLayer(l);
                else if (present(l)) ORV_SetLayer(l);
                break;
            }
            case 9: {  // a merge of a rectangle of the page into a host buffer
                std::vector<uint16_t> rect(static_cast<size_t>(200) * 100 * 4);
                ORV_MergeLayerIntoRect(layer(), rect.data(), rng.below(W) - 50, rng.below(H) - 30, 200, 100);
                seen.push_back(fnv(rect.data(), rect.size() * 2));
                break;
            }
        }
        seen.push_back(observe(rng));
    }
    ORV_DeletePaintLayer();
    ORV_DeleteImage();
    return seen;
}

struct SparseSetting {
    explicit SparseSetting(bool on) { useSparseMemory(on); }
    ~SparseSetting() { useSparseMemory(true); }
};

// The sequence in a child process, so that both settings start from the same engine state
// (a page leaves some brush state behind for the next); its digests come back by a pipe.
std::vector<uint64_t> runInChild(uint64_t seed, int steps, bool sparse) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        useSparseMemory(sparse);
        const std::vector<uint64_t> seen = runSequence(seed, steps);
        const size_t bytes = seen.size() * sizeof(uint64_t);
        size_t done = 0;
        while (done < bytes) {
            const ssize_t w = write(fds[1], reinterpret_cast<const char*>(seen.data()) + done, bytes - done);
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        _exit(done == bytes ? 0 : 1);
    }
    close(fds[1]);
    std::vector<uint64_t> seen;
    uint64_t v;
    size_t have = 0;
    char* at = reinterpret_cast<char*>(&v);
    for (;;) {
        const ssize_t r = read(fds[0], at + have, sizeof v - have);
        if (r <= 0) break;
        have += static_cast<size_t>(r);
        if (have == sizeof v) seen.push_back(v), have = 0;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return seen;
}

}  // namespace

TEST(SparseLayers, SequencesGiveTheBytesOfWrittenOutMemory) {
    orv::testing::onEveryCpuPath([](CpuPath) {
        for (uint64_t seed : {1u, 2u}) {
            const std::vector<uint64_t> plain = runInChild(seed, 50, false), sparse = runInChild(seed, 50, true);
            ASSERT_GE(plain.size(), 50u);  // the child ran every step
            ASSERT_EQ(plain.size(), sparse.size());
            for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], sparse[i]) << "seed " << seed << ", digest " << i;
        }
    });
}

// The painted-pages answer: never "empty" where a byte was written (by any pointer), empty
// where nothing was, and empty again where a clear gave the pages back.
TEST(SparseLayers, PaintedPagesFollowWritesAndClears) {
    Buffer<uint16_t> b;
    b.allocateZeroed(kLargeBufferBytes);  // 4 MiB
    const size_t pageValues = kMemoryPageBytes / 2;
    EXPECT_FALSE(b.painted().mayHold(b.data(), b.bytes()));
    b[pageValues * 5 + 3] = 1;
    const PaintedPages p = b.painted();
    EXPECT_FALSE(p.mayHold(b.data(), pageValues * 5 * 2));
    EXPECT_TRUE(p.mayHold(b.data() + pageValues * 5 + 3, 2));
    EXPECT_FALSE(p.mayHold(b.data() + pageValues * 6, pageValues * 2));
    // Runs of items: 8-byte pixels from the start of page 4 to the end of page 6.
    std::vector<std::pair<int, int>> runs;
    p.forEachPainted(b.data() + pageValues * 4, 3 * 512, 8, [&](int x0, int x1) { runs.emplace_back(x0, x1); });
    EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{512, 1024}}));
    // A clear of a range keeps the bytes outside it and reads zero inside.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint16_t>(i | 1);
    zeroBufferBytes(b.data() + 7, (b.size() - 20) * 2);
    EXPECT_EQ(b[6], 7);
    EXPECT_EQ(b[7], 0);
    EXPECT_EQ(b[b.size() - 14], 0);
    EXPECT_EQ(b[b.size() - 13], static_cast<uint16_t>((b.size() - 13) | 1));
    const PaintedPages after = b.painted();
    EXPECT_FALSE(after.mayHold(b.data() + pageValues, pageValues * 2 * 100));
    // A whole-buffer fill with zero gives every page back; any other fill paints them all.
    b.fillBytes(0);
    EXPECT_FALSE(b.painted().mayHold(b.data(), b.bytes()));
    b.fillBytes(0x11);
    EXPECT_TRUE(b.painted().dense());
    // Off, every page counts as painted.
    SparseSetting off(false);
    Buffer<uint16_t> c;
    c.allocateZeroed(kLargeBufferBytes);
    EXPECT_TRUE(c.painted().dense());
}

// The memory a layer costs: nothing until painted, about the painted pages after a dab (never
// a 2 MiB huge page), and nothing again once a load of zeros clears it.
TEST(SparseLayers, LayerMemoryFollowsThePaintedArea) {
#if defined(__SANITIZE_ADDRESS__)
    // The address checker keeps shadow and allocator memory of its own beside every write, so
    // the resident figure no longer measures the layer.
    GTEST_SKIP() << "resident memory is not the layer's under the address checker";
#endif
    auto residentKB = [] {
        std::ifstream f("/proc/self/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0L;
    };
    std::vector<uint16_t> zeros(static_cast<size_t>(2000) * 1000 * 4, 0);  // resident before the first figure
    ORV_CreateImage(nullptr, 2000, 1000, 64, 0);
    const long page = residentKB();
    ORV_CreateLayer(2, 2000, 1000);  // 16 MB of pixels
    ORV_SetLayer(2);
    EXPECT_LT(residentKB() - page, 1024);
    ORV_SetSize(32);
    ORV_SetAlpha(100);
    ORV_SetDensity(200);
    ORV_SetTool(1.0f, 0, 128, 200, 64, 0, 1000000, 0, 0, 0, 0, 0, 0, "", "", 0);
    const long before = residentKB();
    ORV_DrawDabGrit(1000, 500, 0x8000, 0x8000, 0x8000);
    // 32 rows of 16000 bytes: at most two 4 KiB pages per row.
    EXPECT_GT(residentKB() - before, 0);
    EXPECT_NE(ORV_GetRGBAAtLayer(1000, 500, 2), 0);
    EXPECT_LT(residentKB() - before, 2 * 34 * 4 + 64);
    ORV_SetLayerData(zeros.data(), 2);
    EXPECT_LE(residentKB() - before, 64);
    ORV_DeleteImage();
}
