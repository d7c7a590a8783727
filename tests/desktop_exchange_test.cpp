// Clipboard, screen capture, scanner and the display watcher through the exports: in the
// process without a display, against xclip and the screen of an Xvfb server, and against
// SANE's test scanner.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "api/engine_record.h"
#include "imaging/codecs/codec.h"
#include "orvcore.h"
#include "platform/clipboard_service.h"

// Last: Xlib defines macros (None, Status) that the engine headers use as names.
#include <X11/Xlib.h>

// Handed to posix_spawnp in spawn, so a started child gets this process's environment as it stands
// at the call.
extern char** environ;

using namespace orv;

namespace {

// The page is 50 x 40, which several checks rely on: a whole-layer copy comes back as W x H, and a
// 320 x 200 screen capture covers the whole layer.
constexpr int W = 50, H = 40;

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // Records whether the variable existed, and its value, before changing it. A null value
    // removes the variable. Only the name pointer is kept, so the name must outlive the object;
    // every caller here passes a literal.
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Puts back the old value, or removes the variable if it was absent. The inner ORV_SCANNER
    // scope in the colour-scan test therefore ends before the SANE_CONFIG_DIR scope.
    ~EnvVar() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Marks an absent variable apart from one that was set, since old_ alone cannot tell the two
    // apart.
    bool had_;
    std::string old_;
};

// Each test gets a new 50 x 40 page with layer 2 current, the mask off, and no leftover new-RGBA
// buffer. Checks that expect no new-RGBA buffer then cannot see one left by an earlier test.
struct PageFixture : ::testing::Test {
    void SetUp() override {
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ORV_CreateLayer(2, W, H);
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
        ORV_SetLayer(2);
        engine().page.maskActive = 0;
        ORV_DeleteNewRGBA();
    }
    void TearDown() override {
        ORV_DeleteNewRGBA();
        ORV_DeleteImage();
    }
    // Layer 2 holds four 16-bit channels per pixel, row by row. For example, (3, 3) starts at
    // element (3 * 50 + 3) * 4 = 612.
    static uint16_t* px(int x, int y) { return engine().page.layers.slots[2].pixels.data() + (y * W + x) * 4; }
    // Layer pixel (x, y) = (x, y, x + y, 255) in 8-bit terms.
    static void fillPattern() {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint16_t* p = px(x, y);
                // Each value sits in the high byte, so an 8-bit read gives x and y back: pixel (4,
                // 2) stores red 0x0400 and reads as 4. Blue reaches at most 49 + 39 = 88, which
                // still fits.
                p[0] = uint16_t(x << 8), p[1] = uint16_t(y << 8), p[2] = uint16_t((x + y) << 8), p[3] = 0xFF00;
            }
    }
    static std::vector<uint8_t> newRgba() {
        // Sized from the current new-RGBA dimensions, then filled by the engine.
        std::vector<uint8_t> b(size_t(ORV_GetNewRGBAWidth()) * ORV_GetNewRGBAHeight() * 4);
        ORV_GetNewRGBA32(b.data());
        return b;
    }
    // A w x h picture whose red is 100 + column, green the row, opaque.
    static std::vector<uint8_t> picture(int w, int h) {
        std::vector<uint8_t> b(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &b[(size_t(y) * w + x) * 4];
                // Red stays below 256 only for widths up to 156. The widest picture used here is
                // 100, so red reaches 199.
                p[0] = uint8_t(100 + x), p[1] = uint8_t(y), p[2] = 7, p[3] = 255;
            }
        return b;
    }
    static void copyPicture(int w, int h) {
        auto pic = picture(w, h);
        ORV_RGBA32ToClipboardRect(pic.data(), 0, 0, w, h);
    }
};

// ---- In the process, without a display ----------------------------------------------------

struct NoDisplay : PageFixture {
    // As a member, this is built before SetUp and destroyed after TearDown, so page creation and
    // every export call run with DISPLAY unset.
    EnvVar display{"DISPLAY", nullptr};
};

TEST_F(NoDisplay, RectangleCopyRoundTrips) {
    fillPattern();
    // The rectangle is given by its far corner (10, 10) and then its near corner (4, 2): width 10
    // - 4 = 6, height 10 - 2 = 8.
    ORV_ToClipboardRect(10, 10, 4, 2);  // 6 x 8 from (4, 2)
    ASSERT_EQ(ORV_FromClipboard(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), 6);
    ASSERT_EQ(ORV_GetNewRGBAHeight(), 8);
    auto b = newRgba();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint8_t* p = &b[(size_t(y) * 6 + x) * 4];
            ASSERT_EQ(p[0], 4 + x);
            ASSERT_EQ(p[1], 2 + y);
            // Blue is x + y on the page, so picture pixel (x, y) holds (4 + x) + (2 + y) = 6 + x +
            // y.
            ASSERT_EQ(p[2], 6 + x + y);
            ASSERT_EQ(p[3], 255);
        }
    ORV_ToClipboard();
    ASSERT_EQ(ORV_FromClipboard(), 1);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), W);
    EXPECT_EQ(ORV_GetNewRGBAHeight(), H);
}

TEST_F(NoDisplay, SelectionScalesTheCallersAlpha) {
    engine().page.maskActive = 1;
    // The mask is W wide, so i % W is the column. Columns 0 and 1 are deselected in every row.
    for (size_t i = 0; i < engine().page.mask.size(); ++i) engine().page.mask[i] = (i % W) < 2 ? 0 : 0xFFFF;
    auto pic = picture(4, 1);
    ORV_RGBA32ToClipboardRect(pic.data(), 0, 0, 4, 1);
    // The caller's own buffer is changed in place: the first two pixels lose their alpha, while
    // the third, over a selected column, keeps 255.
    EXPECT_EQ(pic[3], 0);
    EXPECT_EQ(pic[7], 0);
    EXPECT_EQ(pic[11], 255);
    ASSERT_EQ(ORV_FromClipboard(), 1);
    EXPECT_EQ(newRgba()[3], 0);
}

TEST_F(NoDisplay, PasteIntoAtTheCentre) {
    copyPicture(4, 4);
    // A 4 x 4 picture centred on (10, 10) starts at 10 - 4 / 2 = 8 and covers 8..11. The checks at
    // 7 and 12 confirm nothing outside it was painted.
    EXPECT_EQ(ORV_FromClipboardInto(10, 10, 1), 1);
    EXPECT_EQ(px(8, 8)[0], 100 << 8);
    EXPECT_EQ(px(11, 11)[0], 103 << 8);
    EXPECT_EQ(px(11, 11)[1], 3 << 8);
    EXPECT_EQ(px(12, 12)[3], 0);
    EXPECT_EQ(px(7, 8)[3], 0);
    EXPECT_FALSE(engine().media.newRGBA.present());
}

// EX2 clips to the page: at x = -20 a 100-pixel-wide picture puts its columns 20..69 on
// page columns 0..49; the size equal to the longer side leaves it unscaled.
TEST_F(NoDisplay, SizedPasteClipsToThePage) {
    copyPicture(100, 10);
    EXPECT_EQ(ORV_FromClipboardIntoEX2(-20, 5, 100, 360, 0, 1), 0);
    // Page column 0 receives picture column 20 and column 49 receives column 69. Picture rows 0..9
    // land on page rows 5..14, which is why rows 4 and 15 stay transparent.
    EXPECT_EQ(px(0, 5)[0], (100 + 20) << 8);
    EXPECT_EQ(px(49, 5)[0], (100 + 69) << 8);
    EXPECT_EQ(px(49, 14)[1], 9 << 8);
    EXPECT_EQ(px(0, 4)[3], 0);
    EXPECT_EQ(px(0, 15)[3], 0);
    EXPECT_FALSE(engine().media.newRGBA.present());
    // Half size, turned a quarter: 50 x 5 becomes 5 x 50, clipped at the bottom.
    ORV_Clear(0, 0, 0, 0);
    copyPicture(100, 10);
    ORV_FromClipboardIntoEX2(0, 0, 50, 90, 0, 0);
    // Column 4 is the last painted one and column 5 stays clear. Row 39, the page's last, is
    // painted because the 50 rows run past it.
    EXPECT_EQ(px(4, 0)[3], 0xFF00);
    EXPECT_EQ(px(5, 0)[3], 0);
    EXPECT_EQ(px(4, 39)[3], 0xFF00);
}

TEST_F(NoDisplay, ScaledPasteKeepsSidesOfAtLeastOne) {
    copyPicture(100, 50);
    // 100 x 50 scaled by 0.001 gives 0.1 x 0.05, and both sides are raised to 1. Exactly one
    // pixel, at (5, 5), is painted.
    EXPECT_EQ(ORV_FromClipboardIntoEX(5, 5, 0.001f, 0, 0, 0), 0);
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) changed += px(x, y)[3] != 0;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(px(5, 5)[3], 0xFF00);
    // Doubled and centred on (25, 20): 8 x 8 from (21, 16).
    ORV_Clear(0, 0, 0, 0);
    copyPicture(4, 4);
    // 4 x 4 doubled becomes 8 x 8. Centred on (25, 20), it starts at 25 - 4 = 21 and 20 - 4 = 16
    // and ends at 28 and 23.
    ORV_FromClipboardIntoEX(25, 20, 2.0f, 0, 1, 1);
    EXPECT_EQ(px(21, 16)[3], 0xFF00);
    EXPECT_EQ(px(28, 23)[3], 0xFF00);
    EXPECT_EQ(px(20, 16)[3], 0);
    EXPECT_EQ(px(29, 23)[3], 0);
}

// A clipboard without a picture pastes nothing and creates no buffer.
TEST_F(NoDisplay, EmptyOrTextOnlyClipboardPastesNothing) {
    fillPattern();
    std::vector<uint16_t> before(engine().page.layers.slots[2].pixels.data(),
                                 engine().page.layers.slots[2].pixels.data() + W * H * 4);
    // Three cases: nothing offered, text only, and an image/png block whose bytes do not make a
    // picture the paste accepts.
    const std::vector<ClipboardBlock> contents[] = {{}, {{"text/plain", {'h', 'i'}}}, {{"image/png", {1, 2, 3}}}};
    for (const auto& c : contents) {
        putClipboard(c);
        EXPECT_EQ(ORV_FromClipboard(), 0);
        EXPECT_FALSE(engine().media.newRGBA.present());
        EXPECT_EQ(ORV_FromClipboardInto(0, 0, 0), 0);
        ORV_FromClipboardIntoEX(0, 0, 1.0f, 0, 0, 0);
        ORV_FromClipboardIntoEX2(0, 0, 10, 0, 0, 0);
        // After every paste call, including EX and EX2, whose results go unchecked here, the layer
        // is compared with its saved copy.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), engine().page.layers.slots[2].pixels.data()));
    }
}

TEST_F(NoDisplay, ScreenCaptureWithoutDisplayChangesNothing) {
    fillPattern();
    EXPECT_EQ(ORV_ScreenCapture(), 0);
    EXPECT_FALSE(engine().media.newRGBA.present());
    EXPECT_EQ(ORV_ScreenCaptureInto(), 0);
    // fillPattern put 3 << 8 here, so this value shows the layer was left as it was.
    EXPECT_EQ(px(3, 3)[0], 3 << 8);
}

// ---- Against an X server ---------------------------------------------------------------------

bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Builds a null-terminated argv from the strings and searches PATH for the program. Stderr is sent
// to /dev/null. Returns -1 if the spawn fails.
pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// An Xvfb server of 320 x 200 with a white root window, on the first free display number.
struct XServer : PageFixture {
    // Shared by the whole suite. A pid of -1 means no server was started, and every test then
    // skips.
    static inline pid_t pid = -1;
    static inline std::string name;
    std::string saved;

    static void SetUpTestSuite() {
        if (!haveTool("Xvfb")) return;
        // Starting numbers are spread by process id, so separate test processes tend to try
        // different displays. For example, pid 12345 starts at 90 + 145 = 235. At most 40 numbers
        // are tried.
        for (int n = 90 + getpid() % 200, tries = 0; tries < 40; ++n, ++tries) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st;
            // An existing lock file or socket means another server holds this number.
            if (stat(lock.c_str(), &st) == 0 || stat(sock.c_str(), &st) == 0) continue;
            pid_t p = spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "320x200x24", "-wr", "-nolisten", "tcp"});
            if (p < 0) return;
            // Polls up to 100 times at 50 ms (about 5 s). The server counts as ready only once the
            // socket exists and XOpenDisplay succeeds.
            for (int i = 0; i < 100; ++i) {
                if (stat(sock.c_str(), &st) == 0) {
                    std::string dn = ":" + std::to_string(n);
                    if (Display* d = XOpenDisplay(dn.c_str())) {
                        XCloseDisplay(d);
                        pid = p;
                        name = dn;
                        return;
                    }
                }
                int status;
                if (waitpid(p, &status, WNOHANG) == p) break;  // the number was taken
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
    }
    static void TearDownTestSuite() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    void SetUp() override {
        if (pid < 0) GTEST_SKIP() << "no Xvfb";
        if (const char* d = std::getenv("DISPLAY")) saved = d;
        // DISPLAY is set before the page fixture runs, so the engine sees this server from the
        // first call. The previous value is kept for TearDown.
        setenv("DISPLAY", name.c_str(), 1);
        PageFixture::SetUp();
    }
    void TearDown() override {
        if (pid < 0) return;
        PageFixture::TearDown();
        if (saved.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", saved.c_str(), 1);
    }
    // xclip takes the selection from a background process: waits (at most about 5 s) until
    // the clipboard offers `offered` and not `gone`, so a paste sees the new owner.
    static void waitForOwner(const char* offered, const char* gone) {
        for (int i = 0; i < 100; ++i) {
            // Each query is bounded by timeout 5. Up to 100 rounds are tried, 50 ms apart.
            const std::string t = run("timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null");
            // `gone` makes the text-copy test wait until the earlier image owner has been
            // replaced, not just until text is offered.
            if (t.find(offered) != std::string::npos && (!gone || t.find(gone) == std::string::npos)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // Reads the command's whole standard output in 4 KiB chunks. It returns an empty string if
    // popen fails.
    static std::string run(const std::string& cmd) {
        std::string out;
        if (std::FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
};

TEST_F(XServer, XclipReadsWhatWeCopy) {
    if (!haveTool("xclip")) GTEST_SKIP() << "no xclip";
    fillPattern();
    ORV_ToClipboardRect(0, 0, 12, 9);
    std::string targets = run("timeout 5 xclip -selection clipboard -t TARGETS -o");
    EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;
    std::string png = run("timeout 5 xclip -selection clipboard -t image/png -o");
    RgbaImage img;
    ImageHeader header;
    ASSERT_TRUE(decodePng({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, &img, header));
    ASSERT_EQ(img.width, 12);
    ASSERT_EQ(img.height, 9);
    // Pixel (11, 8) of a copy taken from the layer's origin carries red 11 and green 8 from
    // fillPattern.
    EXPECT_EQ(img.row(8)[11 * 4 + 0], 11);
    EXPECT_EQ(img.row(8)[11 * 4 + 1], 8);
    // The copy keeps being served, and we read our own copy back.
    EXPECT_EQ(run("timeout 5 xclip -selection clipboard -t image/png -o").size(), png.size());
    ASSERT_EQ(ORV_FromClipboard(), 1);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 12);
}

TEST_F(XServer, WePasteWhatXclipOffers) {
    if (!haveTool("xclip")) GTEST_SKIP() << "no xclip";
    auto pic = picture(30, 20);
    std::string file = ::testing::TempDir() + "orv_clip_in.png";
    ASSERT_EQ(ORV_WriteToFileRGBA32(pic.data(), 30, 20, file.c_str(), ".png", 0), 1);
    ASSERT_EQ(std::system(("xclip -selection clipboard -t image/png -i '" + file + "'").c_str()), 0);
    waitForOwner("image/png", nullptr);
    ASSERT_EQ(ORV_FromClipboard(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), 30);
    ASSERT_EQ(ORV_GetNewRGBAHeight(), 20);
    // The opaque picture must come back byte for byte.
    EXPECT_EQ(newRgba(), pic);
    // Text only: nothing is pasted, and nothing waits long.
    ORV_DeleteNewRGBA();
    ASSERT_EQ(std::system("printf hello | xclip -selection clipboard -i"), 0);
    waitForOwner("STRING", "image/png");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ORV_FromClipboard(), 0);
    EXPECT_EQ(ORV_FromClipboardInto(0, 0, 0), 0);
    // A text-only clipboard must not make the paste calls wait out a long timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(engine().media.newRGBA.present());
}

TEST_F(XServer, ScreenCaptureReadsTheRootWindow) {
    ASSERT_EQ(ORV_ScreenCapture(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), 320);
    ASSERT_EQ(ORV_GetNewRGBAHeight(), 200);
    auto b = newRgba();
    // Xvfb was started with -wr, so every channel, alpha included, reads 255.
    for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(b[i], 255) << i;
    EXPECT_EQ(ORV_IsNewRGBA32Transparent(), 0);
    // Onto a smaller page: the whole layer takes the screen's top-left part.
    EXPECT_EQ(ORV_ScreenCaptureInto(), 1);
    EXPECT_EQ(px(0, 0)[0], 0xFF00);
    EXPECT_EQ(px(W - 1, H - 1)[3], 0xFF00);
    EXPECT_FALSE(engine().media.newRGBA.present());
}

TEST_F(XServer, SettingsChangeIsNoticedOnce) {
    // The first call starts the watcher. After the pause, the second call takes any change
    // reported at startup, so the loop below sees only the property change.
    ORV_IsDisplayChanged();  // starts the watcher
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ORV_IsDisplayChanged();
    Display* d = XOpenDisplay(name.c_str());
    ASSERT_NE(d, nullptr);
    const char text[] = "orv.test: 1\n";
    // Replacing RESOURCE_MANAGER on the root window is the settings change under test. XSync sends
    // it before the connection closes.
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False), XInternAtom(d, "STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text), sizeof text - 1);
    XSync(d, False);
    XCloseDisplay(d);
    bool seen = false;
    // Polls for up to 40 × 50 ms, about 2 s.
    for (int i = 0; i < 40 && !seen; ++i) {
        seen = ORV_IsDisplayChanged() == 1;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(seen);
    // A change is reported once; the next call returns 0.
    EXPECT_EQ(ORV_IsDisplayChanged(), 0);
}

// ---- Against SANE's test scanner -------------------------------------------------------------

struct Scanner : PageFixture {
    // Made unique per process under gtest's temporary folder.
    std::string dir = ::testing::TempDir() + "orv_sane_" + std::to_string(getpid());
    // SANE's test backend now and then keeps a read buffer after a scan is cancelled at its
    // end. SANE unloads the backend at exit, so the leak checker could not name it; held
    // loaded here, it is named and the sanitizer run's suppression file covers it.
    Scanner() {
        for (const char* dirName : {"/usr/lib/x86_64-linux-gnu/sane/", "/usr/lib/sane/", "/usr/lib64/sane/"})
            if (dlopen((std::string(dirName) + "libsane-test.so.1").c_str(), RTLD_LAZY | RTLD_NODELETE)) break;
    }
    void writeConfig(const char* backends) {
        mkdir(dir.c_str(), 0700);
        std::ofstream(dir + "/dll.conf") << backends;
        // dll.conf lists the backends SANE may load. test.conf asks for two devices, which the
        // checks below expect as test:0 and test:1.
        std::ofstream(dir + "/test.conf") << "number_of_devices 2\n";
    }
};

TEST_F(Scanner, TestScannerScansInColour) {
    writeConfig("test\n");
    // Set before ORV_IsTwain so SANE reads this folder. It is restored when the test ends.
    EnvVar config("SANE_CONFIG_DIR", dir.c_str());
    if (ORV_IsTwain() != 1) GTEST_SKIP() << "SANE test backend not available";
    EXPECT_EQ(ORV_TwainSelectSource(), 1);
    // With ORV_SCANNER unset the first device is chosen; inside the next scope the named one is.
    EXPECT_EQ(engine().desktop.scanner, "test:0");
    {
        EnvVar pick("ORV_SCANNER", "test:1");
        EXPECT_EQ(ORV_TwainSelectSource(), 1);
        EXPECT_EQ(engine().desktop.scanner, "test:1");
    }
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    EXPECT_GT(ORV_GetNewRGBAWidth(), 0);
    EXPECT_GT(ORV_GetNewRGBAHeight(), 0);
    EXPECT_EQ(ORV_IsNewRGBA32Transparent(), 0);
}

TEST_F(Scanner, NoDeviceGivesZeroEverywhere) {
    // An empty dll.conf loads no backend, so every scanner export returns 0 and no buffer appears.
    writeConfig("");
    EnvVar config("SANE_CONFIG_DIR", dir.c_str());
    EXPECT_EQ(ORV_IsTwain(), 0);
    EXPECT_EQ(ORV_TwainSelectSource(), 0);
    EXPECT_EQ(ORV_TwainAcquire(), 0);
    EXPECT_FALSE(engine().media.newRGBA.present());
}

}  // namespace
