#include "imaging/codecs/byte_io.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace orv {

namespace {

// The file a write to `path` lands in: the link's target when path is a symbolic link, so the
// rename replaces the file the link names and the link itself survives.
std::string resolvedDestination(const char* path) {
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path, nullptr)) {
            std::string r(real);
            std::free(real);
            return r;
        }
    }
    return path;
}

// Creates a new, empty temporary file beside dest (".name.NNNN-K.tmp") with the creation mode
// a plain fopen would use; fills name. -1 when no such file can be created.
int createTemporary(const std::string& dest, std::string& name) {
    static unsigned counter = 0;
    const size_t slash = dest.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : dest.substr(0, slash + 1);
    // The leading part of the name only, so the temporary name stays within a name's length.
    const std::string base = (slash == std::string::npos ? dest : dest.substr(slash + 1)).substr(0, 180);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + "." + base + "." + std::to_string(getpid()) + "-" +
               std::to_string(__atomic_add_fetch(&counter, 1, __ATOMIC_RELAXED)) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

FileSink::FileSink(const char* path) noexcept {
    if (!path || !*path) return;
    try {
        dest_ = resolvedDestination(path);
        struct stat st;
        if (stat(dest_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // A device or a pipe (standard output, /dev/null) is written directly: there is no
            // old file to keep. A folder is refused.
            if (!S_ISDIR(st.st_mode)) f_ = std::fopen(dest_.c_str(), "wb");
            return;
        }
        const int fd = createTemporary(dest_, temp_);
        if (fd < 0) return;
        if (stat(dest_.c_str(), &st) == 0) (void)fchmod(fd, st.st_mode & 07777);
        f_ = fdopen(fd, "wb");
        if (!f_) {
            ::close(fd);
            unlink(temp_.c_str());
            return;
        }
    } catch (...) {
        return;
    }
    // A full-sized buffer keeps row-by-row writers from paying a system call per row.
    std::setvbuf(f_, nullptr, _IOFBF, 1 << 16);
}

FileSink::~FileSink() { abandon(); }

bool FileSink::write(const void* p, size_t n) {
    if (!f_ || !ok_) return false;
    if (n && std::fwrite(p, 1, n, f_) != n) ok_ = false;
    return ok_;
}

bool FileSink::seek(uint64_t at) {
    if (!f_ || at > uint64_t(INT64_MAX)) return false;
    if (fseeko(f_, static_cast<off_t>(at), SEEK_SET) != 0) ok_ = false;
    return ok_;
}

uint64_t FileSink::tell() const {
    off_t at = f_ ? ftello(f_) : -1;
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

bool FileSink::commit() noexcept {
    if (!f_) return false;
    if (temp_.empty()) {  // written directly
        const bool good = std::fclose(f_) == 0 && ok_;
        f_ = nullptr;
        return ok_ = good;
    }
    bool good = ok_ && std::fflush(f_) == 0 && fsync(fileno(f_)) == 0;
    good = std::fclose(f_) == 0 && good;
    f_ = nullptr;
    good = good && std::rename(temp_.c_str(), dest_.c_str()) == 0;
    if (!good) unlink(temp_.c_str());
    ok_ = good;
    return good;
}

void FileSink::abandon() noexcept {
    if (!f_) return;
    std::fclose(f_);
    f_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    ok_ = false;
}

bool readWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes) {
    if (!path) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool good = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long len = std::ftell(f);
        if (len >= 0 && static_cast<unsigned long>(len) <= maxBytes && std::fseek(f, 0, SEEK_SET) == 0) {
            out.resize(static_cast<size_t>(len));
            good = len == 0 || std::fread(out.data(), 1, out.size(), f) == out.size();
        }
    }
    std::fclose(f);
    return good;
}

}  // namespace orv
