// Movies through the exports, read back by ffprobe and ffmpeg; the recorder's step results.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "media/avi_recorder.h"
#include "orvcore.h"

using namespace orv;

namespace {

// Adds the process id to the name so that runs of this binary at the same time in one temp
// directory do not overwrite each other's files.
std::string tmp(const std::string& name) { return ::testing::TempDir() + "orv_movie_" + std::to_string(getpid()) + "_" + name; }

// Asks the shell's `command -v` whether the tool is on the path; exit status 0 means it is found,
// and all output is discarded.
bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Collects the command's whole standard output until end of file; if popen fails the result is an
// empty string, and the exit status is never checked.
std::string run(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Frame k: the top half has red 40 k + 20, the bottom half is blue; written as a 24-bit BMP.
std::string writeFrame(int k, int w, int h) {
    // Rows run top first, three bytes per pixel; for example 64 x 48 gives 9216 bytes.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            // Rows y < h / 2 are the top half; with h = 48 that is rows 0 to 23. Frames k = 0 to 3
            // give reds 20, 60, 100 and 140, so every frame is different.
            if (y < h / 2) p[0] = uint8_t(40 * k + 20), p[1] = 0, p[2] = 0;
            else p[0] = 0, p[1] = 0, p[2] = 200;
        }
    // The path contains k and the width, so a later frame with the same k and width reuses the
    // same file.
    std::string path = tmp("frame" + std::to_string(k) + "_" + std::to_string(w) + ".bmp");
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), w, h, path.c_str(), ".bmp", 0), 1);
    return path;
}

struct Decoded {
    std::string codec, rate;
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;  // RGB24
};

Decoded probe(const std::string& movie, int w, int h) {
    Decoded d;
    // With `default=nw=1` ffprobe prints plain key=value lines and no section wrappers, which the
    // field lookup below relies on.
    std::string info = run("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,r_frame_rate,width,height "
                           "-of default=nw=1 '" + movie + "'");
    // Returns the text after "key=" up to the next newline. A missing key gives an empty string,
    // so the atoi calls below give 0.
    auto field = [&](const std::string& key) {
        size_t p = info.find(key + "=");
        if (p == std::string::npos) return std::string();
        size_t e = info.find('\n', p);
        return info.substr(p + key.size() + 1, e - p - key.size() - 1);
    };
    d.codec = field("codec_name");
    d.rate = field("r_frame_rate");
    d.width = std::atoi(field("width").c_str());
    d.height = std::atoi(field("height").c_str());
    // The raw output holds every decoded frame back to back as rgb24, so it is cut up using the w
    // and h passed in, not the probed size.
    std::string raw = run("ffmpeg -v error -i '" + movie + "' -f rawvideo -pix_fmt rgb24 -");
    size_t frameBytes = size_t(w) * h * 3;
    // Only whole frames are kept and any trailing partial frame is dropped; at 64 x 48 each frame
    // is 9216 bytes.
    for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes)
        d.frames.emplace_back(raw.begin() + at, raw.begin() + at + frameBytes);
    return d;
}

struct MovieFixture : ::testing::Test {
    void SetUp() override {
        // Every test in this fixture is skipped rather than failed when either tool is missing.
        if (!haveTool("ffprobe") || !haveTool("ffmpeg")) GTEST_SKIP() << "ffprobe/ffmpeg missing";
    }
    // Closes any movie a failed assertion left open and clears the codec choice, so the next test
    // starts from the default codec.
    void TearDown() override {
        ORV_CloseAVI();
        unsetenv("ORV_AVI_CODEC");
    }
};

}  // namespace

// Both codecs: frames in order, right way up, at 1000 / period frames per second.
TEST_F(MovieFixture, FramesReadBackInOrderAndUpright) {
    const struct {
        const char* codec;
        const char* expectCodec;
        int tolerance;
    } cases[] = {{nullptr, "mjpeg", 12}, {"raw", "rawvideo", 0}};
    const int w = 64, h = 48;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectCodec);
        if (c.codec) setenv("ORV_AVI_CODEC", c.codec, 1);
        else unsetenv("ORV_AVI_CODEC");
        std::string movie = tmp(std::string(c.expectCodec) + ".avi");
        // A period of 40 ms gives 1000 / 40 = 25 frames per second, which ffprobe reports as
        // "25/1".
        ASSERT_NE(ORV_CreateAVI(movie.c_str(), 40), 0);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ORV_WriteAVI(writeFrame(k, w, h).c_str()), 1);
        EXPECT_EQ(ORV_CloseAVI(), 0);
        Decoded d = probe(movie, w, h);
        EXPECT_EQ(d.codec, c.expectCodec);
        EXPECT_EQ(d.rate, "25/1");
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        ASSERT_EQ(d.frames.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            // Samples column 10 on row 4 and on row h - 4; a movie stored upside down would put
            // blue at the top sample and red at the bottom one.
            const uint8_t* top = &d.frames[k][(size_t(4) * w + 10) * 3];
            const uint8_t* bottom = &d.frames[k][(size_t(h - 4) * w + 10) * 3];
            EXPECT_NEAR(top[0], 40 * k + 20, c.tolerance) << "frame " << k;
            EXPECT_NEAR(top[2], 0, c.tolerance) << "frame " << k;
            EXPECT_NEAR(bottom[2], 200, c.tolerance) << "frame " << k;
            EXPECT_NEAR(bottom[0], 0, c.tolerance) << "frame " << k;
        }
    }
}

// A missing bitmap is refused without failing the movie; a frame of another size fails it
// with the function's text, and the movie keeps the frames written before.
TEST_F(MovieFixture, BadFramesAndCallsOutOfOrder) {
    // No movie is open yet, so the write is refused.
    EXPECT_EQ(ORV_WriteAVI(writeFrame(0, 32, 32).c_str()), 0);  // no movie yet
    ORV_SetLastError("");
    // The directory does not exist, so the create fails and sets the error text.
    EXPECT_EQ(ORV_CreateAVI("/nonexistent-dir/x.avi", 40), 0);
    EXPECT_STREQ(ORV_GetLastError(), "CreateAVI Excpt");
    EXPECT_EQ(ORV_WriteAVI(writeFrame(0, 32, 32).c_str()), 0);

    std::string movie = tmp("bad.avi");
    ASSERT_NE(ORV_CreateAVI(movie.c_str(), 100), 0);
    ORV_SetLastError("");
    // The bitmap file does not exist: the write returns 0 but sets no error text and does not fail
    // the movie.
    EXPECT_EQ(ORV_WriteAVI(tmp("missing.bmp").c_str()), 0);
    EXPECT_STREQ(ORV_GetLastError(), "") << "a bitmap that does not load does not fail the movie";
    EXPECT_EQ(ORV_WriteAVI(writeFrame(1, 32, 32).c_str()), 1);
    EXPECT_EQ(ORV_WriteAVI(writeFrame(2, 32, 32).c_str()), 1);
    // The first frame fixed the size at 32 x 32, so a 48-wide frame fails the whole movie.
    EXPECT_EQ(ORV_WriteAVI(writeFrame(3, 48, 32).c_str()), 0);  // another size: the movie fails
    EXPECT_STREQ(ORV_GetLastError(), "WriteAVI Excpt");
    ORV_SetLastError("");
    // Once the movie has failed, every later write is refused with the same text.
    EXPECT_EQ(ORV_WriteAVI(writeFrame(1, 32, 32).c_str()), 0);  // nothing more is written
    EXPECT_STREQ(ORV_GetLastError(), "WriteAVI Excpt");
    ORV_SetLastError("");
    EXPECT_EQ(ORV_CloseAVI(), 0);
    // The second close finds nothing open and still returns 0 without setting error text.
    EXPECT_EQ(ORV_CloseAVI(), 0);
    EXPECT_STREQ(ORV_GetLastError(), "") << "the frames before the refused one are kept";
    Decoded d = probe(movie, 32, 32);
    // A period of 100 ms gives 10 frames per second; only frames 1 and 2 were written before the
    // failure.
    EXPECT_EQ(d.rate, "10/1");
    EXPECT_EQ(d.frames.size(), 2u);
}

// Creating a second movie completes the first instead of leaving it without an index.
TEST_F(MovieFixture, ANewMovieCompletesTheOpenOne) {
    std::string first = tmp("first.avi"), second = tmp("second.avi");
    ASSERT_NE(ORV_CreateAVI(first.c_str(), 40), 0);
    ORV_WriteAVI(writeFrame(0, 32, 32).c_str());
    // Creating the second movie closes the first, which ffprobe must then be able to read with its
    // single frame.
    ASSERT_NE(ORV_CreateAVI(second.c_str(), 40), 0);
    EXPECT_EQ(probe(first, 32, 32).frames.size(), 1u);
}

TEST(AviRecorder, StepResults) {
    std::string movie = tmp("steps.avi");
    DibFrame frame;
    // 8 x 4 x 3 = 96 bytes plus 16 spare; a stride of 24 = 8 x 3 means the rows have no padding.
    std::vector<uint8_t> bits(size_t(8) * 4 * 3 + 16, 7);  // 8 x 4: rows of 24 bytes
    frame.width = 8;
    frame.height = 4;
    frame.stride = 24;
    frame.bits = bits.data();

    auto r = AviRecorder::open(movie.c_str(), 40);
    ASSERT_TRUE(r);
    // A null frame returns BadParam but does not fail the recorder, so the setUp on the next line
    // still succeeds.
    EXPECT_EQ(r->setUp(nullptr, AviCodec::Raw), averr::BadParam);
    EXPECT_FALSE(r->failed());
    EXPECT_EQ(r->setUp(&frame, AviCodec::Raw), averr::Ok);
    // A second setUp on a recorder that is already set up returns Compressor.
    EXPECT_EQ(r->setUp(&frame, AviCodec::Raw), averr::Compressor);
    EXPECT_EQ(r->writeFrame(&frame), averr::Ok);
    DibFrame wider = frame;
    wider.width = 9;
    // A change of width returns BadFormat and fails the recorder; after that both writeFrame and
    // setUp return Error, and the frame count stays at 1.
    EXPECT_EQ(r->writeFrame(&wider), averr::BadFormat);
    EXPECT_TRUE(r->failed());
    EXPECT_EQ(r->writeFrame(&frame), averr::Error);
    EXPECT_EQ(r->setUp(&frame, AviCodec::Raw), averr::Error);
    EXPECT_EQ(r->frames(), 1u);
    // The first close writes the file; a second close finds nothing left and returns Empty.
    EXPECT_EQ(r->close(), AviFile::Close::Written);
    EXPECT_EQ(r->close(), AviFile::Close::Empty);
}

// The size limit refuses the frame that would pass it and keeps the file complete.
TEST(AviRecorder, RefusesFramesPastTheSizeLimit) {
    std::string movie = tmp("limit.avi");
    DibFrame frame;
    std::vector<uint8_t> bits(size_t(16) * 16 * 3, 9);
    frame.width = 16;
    frame.height = 16;
    frame.stride = 48;
    frame.bits = bits.data();
    // Headers 224 bytes, each frame 8 + 768 bytes and 16 bytes of index, index header 8.
    auto r = AviRecorder::open(movie.c_str(), 40, 224 + 8 + 2 * (776 + 16));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->setUp(&frame, AviCodec::Raw), averr::Ok);
    EXPECT_EQ(r->writeFrame(&frame), averr::Ok);
    EXPECT_EQ(r->writeFrame(&frame), averr::Ok);
    EXPECT_EQ(r->writeFrame(&frame), averr::FileWrite);
    EXPECT_EQ(r->close(), AviFile::Close::Written);
    // Without ffmpeg only the read-back check is skipped; the recorder checks above still run.
    if (!haveTool("ffmpeg")) return;
    EXPECT_EQ(probe(movie, 16, 16).frames.size(), 2u);
}

// What cannot be recorded is refused before anything is written, and a movie that records
// nothing leaves no file: an older file at the path stays as it was.
TEST(AviMovie, NothingRecordedLeavesTheOldFileAlone) {
    namespace fs = std::filesystem;
    // A directory used only by this test, so its entries can be counted at the end.
    const fs::path dir = fs::path(::testing::TempDir()) / ("orv_movie_none_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> rgb(16 * 16 * 3, 90);
    const std::string png = (dir / "frame.png").string(), bmp = (dir / "frame.bmp").string();
    ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 16, 16, png.c_str(), ".png", 0), 1);
    ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 16, 16, bmp.c_str(), ".bmp", 0), 1);
    const fs::path movie = dir / "old.avi", fresh = dir / "fresh.avi";
    const std::string old = "an older movie";
    const auto oldIntact = [&] {
        std::ifstream f(movie, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {}) == old;
    };
    { std::ofstream(movie, std::ios::binary) << old; }
    // Periods of zero or below are refused, including the most negative one, and the old file
    // stays unchanged.
    for (int32_t period : {0, -40, INT32_MIN}) {
        ORV_SetLastError("");
        EXPECT_EQ(ORV_CreateAVI(movie.c_str(), period), 0) << period;
        EXPECT_STREQ(ORV_GetLastError(), "CreateAVI Excpt");
        EXPECT_EQ(ORV_WriteAVI(bmp.c_str()), 0) << "no movie";
        EXPECT_TRUE(oldIntact()) << period;
    }
    // Frames that never load (a PNG is not a bitmap file), or no frame at all.
    for (const fs::path& path : {movie, fresh}) {
        for (bool tryPng : {true, false}) {
            // Each pass creates a movie again at the same path; a PNG never loads as a frame, so
            // no frame is recorded.
            ASSERT_NE(ORV_CreateAVI(path.c_str(), 40), 0);
            if (tryPng) {
                EXPECT_EQ(ORV_WriteAVI(png.c_str()), 0);
            }
            ORV_SetLastError("");
            EXPECT_EQ(ORV_CloseAVI(), 0);
            EXPECT_STREQ(ORV_GetLastError(), "");
        }
    }
    EXPECT_TRUE(oldIntact());
    EXPECT_FALSE(fs::exists(fresh));
    // Three entries are expected: frame.png, frame.bmp and old.avi.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "no temporary file left";
    fs::remove_all(dir);
}
