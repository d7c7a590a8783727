// A failed write never harms the file it was to replace: every file writer is run onto a
// full file system (a small tmpfs where the test may mount one, and always a process file
// size limit that makes every write past N bytes fail) over an existing file, which must
// come through byte for byte with no temporary file left beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "imaging/codecs/byte_io.h"
#include "orvcore.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 64, H = 48;
const std::string kOld = std::string(300, 'o') + "the old file";

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// Every write past `bytes` in this process fails (EFBIG) while it lives.
struct FileSizeLimit {
    rlimit old{};
    sighandler_t oldHandler;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit r = old;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
    }
};

enum class Full { SizeLimit, Tmpfs };

struct SafeWrites : ::testing::TestWithParam<Full> {
    fs::path dir = fs::path(::testing::TempDir()) / ("orv_safe_" + std::to_string(::getpid()));
    fs::path full;  // the folder whose writes fail
    bool mounted = false;
    std::vector<uint8_t> rgb = noise(size_t(W) * H * 3, 1), rgba = noise(size_t(W) * H * 4, 2);
    std::string source, frame;

    void SetUp() override {
        fs::create_directories(dir);
        full = dir / "full";
        fs::create_directories(full);
        if (GetParam() == Full::Tmpfs) {
            if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
            mounted = true;
        }
        ORV_CreateImage(nullptr, W, H, 8, 0);
        ORV_CreateLayer(1, W, H);
        ORV_CreateLayer(2, W, H);
        ORV_SetLayer(2);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] |= 0x80;  // a visible page
        ORV_LoadRGBA32(rgba.data(), W * 4, 0);
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
        source = (dir / "source.png").string();
        ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), W, H, source.c_str(), ".png", 72), 1);
        frame = (dir / "frame.bmp").string();
        ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), W, H, frame.c_str(), ".bmp", 72), 1);
    }
    void TearDown() override {
        ORV_DeleteImage();
        if (mounted) ::umount(full.c_str());
        fs::remove_all(dir);
    }
    // Fills the rest of the tmpfs so that no image fits beside the old file.
    void fillTmpfs() {
        if (!mounted) return;
        std::ofstream f(full / "filler", std::ios::binary);
        const std::string block(1024, 'f');
        for (int i = 0; i < 64 && f; ++i) f.write(block.data(), block.size());
    }
};

struct Writer {
    const char* name;
    std::function<int32_t(const char* path)> write;
    int32_t failedResult;  // the function's result when the write fails
    const char* errText;   // its last-error text, or null when it has none
};

std::vector<Writer> writers(const SafeWrites& t) {
    std::vector<Writer> w;
    for (const char* ext : {".bmp", ".png", ".jpg", ".gif", ".psd", ".pcx", ".emf"}) {
        w.push_back({ext, [&t, ext](const char* p) { return ORV_WriteToFileRGB24(t.rgb.data(), W, H, p, ext, 72); }, 0,
                     "WriteToFileRGB24 Excpt"});
    }
    for (const char* ext : {".png", ".tga", ".tif"}) {
        w.push_back({ext, [&t, ext](const char* p) { return ORV_WriteToFileRGBA32(t.rgba.data(), W, H, p, ext, 72); }, 0,
                     nullptr});
    }
    w.push_back({"page24", [](const char* p) { return ORV_SavePageToFileRGB24(p, ".bmp", 72); }, 0,
                 "ORV_SavePageToFileRGB24 Excpt"});
    for (const char* ext : {".png", ".tif", ".tga"}) {
        w.push_back({ext, [ext](const char* p) { return ORV_SavePageToFileRGB32(p, ext, 72); }, 0,
                     "ORV_SavePageToFileRGB32 Excpt"});
    }
    w.push_back({"thumbnail", [&t](const char* p) { return ORV_MakeThumbnail(t.source.c_str(), p); }, 0,
                 "MakeThumbnails Excpt"});
    w.push_back({"webpic", [&t](const char* p) { return ORV_MakeWebPic(t.source.c_str(), p, W, H); }, 0,
                 "MakeWebPic Excpt"});
    // A movie notices the full disk at a frame (its text from then on) and is not put in
    // place at close; the result is the last frame's.
    w.push_back({"movie", [&t](const char* p) {
                     if (!ORV_CreateAVI(p, 40)) return -1;
                     int32_t r = 1;
                     for (int k = 0; k < 40 && r; ++k) r = ORV_WriteAVI(t.frame.c_str());
                     EXPECT_STREQ(ORV_GetLastError(), r ? "" : "WriteAVI Excpt");
                     ORV_CloseAVI();
                     return r;
                 },
                 0, "CloseAVI Excpt"});
    // A document's result is the maker's reset whatever happened; its listed image stays.
    w.push_back({"pdf", [&t](const char* p) {
                     ORV_I2PDF_AddImage(t.source.c_str());
                     return ORV_I2PDF_MakePDF(p);
                 },
                 1, "I2PDF_MakePDF Excpt"});
    w.push_back({"slides", [&t](const char* p) {
                     ORV_I2PDF_AddImage(t.source.c_str());
                     return ORV_I2PDF_MakePDFSlideshow(p);
                 },
                 1, "I2PDF_MakePDFSlideshow Excpt"});
    return w;
}

TEST_P(SafeWrites, FailedWriteKeepsTheOldFile) {
    const fs::path dest = full / "picture";
    for (const Writer& w : writers(*this)) {
        SCOPED_TRACE(w.name);
        { std::ofstream(dest, std::ios::binary) << kOld; }
        fillTmpfs();
        ORV_SetLastError("");
        int32_t r;
        {
            FileSizeLimit limit(GetParam() == Full::SizeLimit ? 1024 : RLIM_INFINITY);
            r = w.write(dest.c_str());
        }
        EXPECT_EQ(r, w.failedResult);
        EXPECT_EQ(slurp(dest), kOld) << "the old file was changed";
        EXPECT_STREQ(ORV_GetLastError(), w.errText ? w.errText : "");
        EXPECT_TRUE(fs::exists(source)) << "the source was deleted";
        for (const auto& e : fs::directory_iterator(full))
            EXPECT_TRUE(e.path() == dest || e.path().filename() == "filler") << "left behind: " << e.path();
        fs::remove(full / "filler");
    }
}

INSTANTIATE_TEST_SUITE_P(FullDisk, SafeWrites, ::testing::Values(Full::SizeLimit, Full::Tmpfs),
                         [](const auto& i) { return i.param == Full::Tmpfs ? "Tmpfs" : "SizeLimit"; });

TEST(SafeWritesFree, CompleteWriteReplacesTheFileAndKeepsItsMode) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("orv_safe_ok_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path dest = dir / "out.bmp";
    { std::ofstream(dest, std::ios::binary) << kOld; }
    fs::permissions(dest, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::vector<uint8_t> rgb = noise(size_t(W) * H * 3, 3);
    ORV_SetLastError("");
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), W, H, dest.c_str(), ".bmp", 72), 1);
    EXPECT_EQ(slurp(dest).substr(0, 2), "BM");
    EXPECT_EQ(fs::status(dest).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Written through a symbolic link: the link stays, its target gets the picture.
    const fs::path link = dir / "link.bmp", target = dir / "target.bmp";
    { std::ofstream(target, std::ios::binary) << kOld; }
    fs::create_symlink(target, link);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), W, H, link.c_str(), ".bmp", 72), 1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(target).substr(0, 2), "BM");
    // A destination that cannot be a file (a folder) fails and stays.
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), W, H, dir.c_str(), ".bmp", 72), 0);
    EXPECT_STREQ(ORV_GetLastError(), "WriteToFileRGB24 Excpt");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "no temporary file left";
    fs::remove_all(dir);
}

TEST(SafeWritesFree, SinkReplacesOnlyOnCommit) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("orv_sink_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path dest = dir / "f";
    { std::ofstream(dest, std::ios::binary) << kOld; }
    {
        orv::FileSink s(dest.c_str());
        ASSERT_TRUE(s.isOpen());
        EXPECT_TRUE(s.write("new", 3));
        EXPECT_EQ(slurp(dest), kOld) << "nothing is replaced before commit";
    }  // destroyed without commit: abandoned
    EXPECT_EQ(slurp(dest), kOld);
    {
        orv::FileSink s(dest.c_str());
        EXPECT_TRUE(s.write("new", 3));
        EXPECT_TRUE(s.commit());
    }
    EXPECT_EQ(slurp(dest), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    {
        orv::FileSink s("/dev/null");  // a device is written directly
        ASSERT_TRUE(s.isOpen());
        EXPECT_TRUE(s.write("x", 1));
        EXPECT_TRUE(s.commit());
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::remove_all(dir);
}

}  // namespace
