// Recording 100 frames of 1920 x 1080 to a Motion-JPEG movie (bitmap files in, each loaded,
// compressed and appended) against libjpeg-turbo compressing the same 100 frames from RGB
// buffers in memory with the same quality, in the same run: `x_turbo` is the recorder's
// fastest run over the plain compression's fastest. Also the screen capture of a 1920 x 1080
// Xvfb screen (when Xvfb is installed) against a memcpy of the same bytes: `x_memcpy`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_baseline.h"
#include "orvcore.h"

// Handed to posix_spawnp so the spawned Xvfb inherits this process's environment.
extern char** environ;

namespace {

// Only four distinct pictures are built; frame i of the 100 reuses picture i % kDistinct, so the
// recorder and the plain compressor see the same sequence.
constexpr int kW = 1920, kH = 1080, kFrames = 100, kDistinct = 4;

// rgb[k] and files[k] hold the same picture, the former packed as 3 bytes per pixel row by row,
// the latter written as a bitmap file.
struct Frames {
    std::vector<std::vector<uint8_t>> rgb;
    std::vector<std::string> files;
};

// Four painted-looking frames (a moving gradient with noise), as RGB and as BMP files.
Frames& frames() {
    static Frames f;
    // Built once per process: a non-empty file list means the pictures and files already exist.
    if (!f.files.empty()) return f;
    std::mt19937 rng(3);
    for (int k = 0; k < kDistinct; ++k) {
        std::vector<uint8_t> rgb(size_t(kW) * kH * 3);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
                // The red channel steps up once every 8 columns and shifts by one step per
                // picture, plus 0 to 5 of noise; at most (1919 + 24) / 8 + 5 = 247, so the byte
                // never wraps.
                p[0] = uint8_t((x + 8 * k) / 8 + rng() % 6);
                p[1] = uint8_t(y / 5);
                p[2] = uint8_t((x ^ y) / 16 + k * 20);
            }
        // The process id keeps files of concurrent runs apart.
        std::string path = "/tmp/orv_avi_bench_" + std::to_string(getpid()) + "_" + std::to_string(k) + ".bmp";
        ORV_WriteToFileRGB24(rgb.data(), kW, kH, path.c_str(), ".bmp", 0);
        f.rgb.push_back(std::move(rgb));
        f.files.push_back(path);
    }
    return f;
}

// Seconds of this thread's processor time: on a shared machine the wall clock also counts
// the time other processes hold the cores.
double cpuNow() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Timing {
    double wall, cpu;
};

Timing turboSeconds(const Frames& f) {
    // One compressor object serves all 100 frames; only the destination and the start/finish cycle
    // are repeated per frame.
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    double c0 = cpuNow();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
        jpeg_mem_dest(&c, &out, &size);
        c.image_width = kW;
        c.image_height = kH;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        // jpeg_set_defaults resets the quality, so the quality must be set after it.
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        const std::vector<uint8_t>& rgb = f.rgb[i % kDistinct];
        // Rows go in one at a time straight from the packed buffer, row n starting at n * kW * 3
        // bytes.
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(c.next_scanline) * kW * 3]);
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        // Keeps the compressed output from being treated as unused.
        benchmark::DoNotOptimize(out);
    }
    // Both clocks are read before teardown, so destroying the compressor and freeing the buffer
    // are not counted.
    Timing s{std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpuNow() - c0};
    jpeg_destroy_compress(&c);
    free(out);
    return s;
}

Timing recordSeconds(const Frames& f, const std::string& movie) {
    double c0 = cpuNow();
    auto t0 = std::chrono::steady_clock::now();
    // Timing covers opening, all 100 appends (each loading a bitmap file) and closing, which is
    // the whole recorder path compared with in-memory compression.
    ORV_CreateAVI(movie.c_str(), 40);
    for (int i = 0; i < kFrames; ++i) ORV_WriteAVI(f.files[i % kDistinct].c_str());
    ORV_CloseAVI();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpuNow() - c0};
}

void BM_AviRecordMjpeg(benchmark::State& state) {
    Frames& f = frames();
    // Cleared so the recording does not depend on the caller's environment.
    unsetenv("ORV_AVI_CODEC");
    // ORV_BENCH_DIR chooses where the movie is written, /tmp when unset.
    std::string movie = std::string(std::getenv("ORV_BENCH_DIR") ? std::getenv("ORV_BENCH_DIR") : "/tmp") + "/orv_avi_bench_" + std::to_string(getpid()) + ".avi";
    // Wall and CPU minima are kept separately, so the two fields of a best may come from different
    // iterations.
    Timing bestRecord{1e30, 1e30}, bestTurbo{1e30, 1e30};
    for (auto _ : state) {
        // Both run in every iteration, so each ratio compares runs made under the same machine
        // load.
        Timing t = turboSeconds(f);
        Timing r = recordSeconds(f, movie);
        bestRecord = {std::min(bestRecord.wall, r.wall), std::min(bestRecord.cpu, r.cpu)};
        bestTurbo = {std::min(bestTurbo.wall, t.wall), std::min(bestTurbo.cpu, t.cpu)};
        state.SetIterationTime(r.wall);
    }
    state.counters["fps"] = kFrames / bestRecord.wall;
    state.counters["turbo_fps"] = kFrames / bestTurbo.wall;
    // For example a best recording of 2.0 s against a best compression of 1.6 s gives 1.25.
    state.counters["x_turbo"] = bestRecord.wall / bestTurbo.wall;
    state.counters["x_turbo_cpu"] = bestRecord.cpu / bestTurbo.cpu;
    std::remove(movie.c_str());
}
BENCHMARK(BM_AviRecordMjpeg)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

pid_t startXvfb(std::string& name) {
    // Display numbers start at 150 + pid % 100 and twenty consecutive ones are tried; pid 12345
    // tries :195 to :214.
    for (int n = 150 + getpid() % 100, tries = 0; tries < 20; ++n, ++tries) {
        char sock[64], lock[64], dn[16];
        std::snprintf(sock, sizeof sock, "/tmp/.X11-unix/X%d", n);
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        std::snprintf(dn, sizeof dn, ":%d", n);
        struct stat st;
        // An existing socket or lock file means that display is taken.
        if (stat(sock, &st) == 0 || stat(lock, &st) == 0) continue;
        const char* argv[] = {"Xvfb", dn, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        // A failed spawn, such as Xvfb missing, gives up at once instead of trying other numbers.
        if (rc != 0) return -1;
        // Waits up to 100 x 50 ms for the socket; if the child exits first, the loop breaks and
        // the next number is tried.
        for (int i = 0; i < 100; ++i) {
            if (stat(sock, &st) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                name = dn;
                return pid;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A server that never created its socket is stopped and reaped before the next number.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return -1;
}

void BM_ScreenCapture1080p(benchmark::State& state) {
    std::string name;
    pid_t pid = startXvfb(name);
    if (pid < 0) {
        state.SkipWithError("no Xvfb");
        for (auto _ : state) {
        }
        return;
    }
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    setenv("DISPLAY", name.c_str(), 1);
    // The server takes a moment to accept connections after its socket appears.
    for (int i = 0; i < 200 && ORV_ScreenCapture() != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Shared-memory and plain reads alternate; each keeps its fastest successful capture.
    double best[2] = {1e30, 1e30};
    int ok[2] = {0, 0};
    int round = 0;
    for (auto _ : state) {
        // Even rounds read plainly and odd rounds through shared memory, so 12 iterations give 6
        // of each.
        int shm = round++ & 1;
        setenv("ORV_SCREEN_SHM", shm ? "1" : "0", 1);
        auto t0 = std::chrono::steady_clock::now();
        int got = ORV_ScreenCapture();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ok[shm] += got;
        // Failed captures never set a best; a mode with no success keeps 1e30.
        if (got) best[shm] = std::min(best[shm], s);
        state.SetIterationTime(s);
    }
    unsetenv("ORV_SCREEN_SHM");
    ORV_DeleteNewRGBA();
    if (saved.empty()) unsetenv("DISPLAY");
    else setenv("DISPLAY", saved.c_str(), 1);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The baseline copies 1920 x 1080 x 4 = 8,294,400 bytes, fastest of 10 runs.
    double copy = orvbench::fastestMemcpySeconds(size_t(kW) * kH * 4, 10);
    state.counters["captured_shm"] = ok[1];
    state.counters["captured_plain"] = ok[0];
    state.counters["shm_ms"] = best[1] * 1e3;
    state.counters["plain_ms"] = best[0] * 1e3;
    // Uses the faster of the two modes.
    state.counters["x_memcpy"] = std::min(best[0], best[1]) / copy;
}
BENCHMARK(BM_ScreenCapture1080p)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
