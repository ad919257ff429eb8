#include "files/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace nodrava::files {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows before ELOOP

[[noreturn]] void fail(int code, const std::string& why) { throw SaveError(code, why); }
[[noreturn]] void failErrno(const std::string& what) {
    const int e = errno;
    fail(e, what.empty() ? std::strerror(e) : what + ": " + std::strerror(e));
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int f = fd_;
        fd_ = -1;
        return f;
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Where the bytes go: the name itself, or what its chain of links ends at.
fs::path followLinks(const fs::path& name) {
    fs::path p = name;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) failErrno("the link cannot be read");
        const fs::path to(std::string(buf.data(), static_cast<size_t>(n)));
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    fail(ELOOP, "the name is a loop of symbolic links");
}

// Whether the user may write the file. Root may write anything, but a file
// that grants write to nobody is read-only to this program too.
bool mayWrite(const fs::path& p, const struct stat& st) {
    if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0;
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failErrno("");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// Collects small pieces into large writes.
class Buffered {
public:
    explicit Buffered(int fd) : fd_(fd) { buf_.reserve(kSize); }
    void put(const char* data, std::size_t size) {
        if (buf_.size() + size > kSize) flush();
        if (size >= kSize) {
            writeAll(fd_, data, size);
            return;
        }
        buf_.insert(buf_.end(), data, data + size);
    }
    void flush() {
        writeAll(fd_, buf_.data(), buf_.size());
        buf_.clear();
    }

private:
    static constexpr std::size_t kSize = 1 << 16;
    int fd_;
    std::vector<char> buf_;
};

void produceInto(int fd, const std::function<void(const Sink&)>& produce) {
    Buffered out(fd);
    produce([&](const char* data, std::size_t size) { out.put(data, size); });
    out.flush();
}

std::string randomName() {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".nodrava-";
    for (int i = 0; i < 10; ++i) name += digits[rng() % (sizeof digits - 1)];
    return name + ".tmp";
}

// A new file in `dir` that nobody else can have opened: unnamed when the file
// system allows it (a kill leaves nothing behind), else a fresh name made
// exclusively. `named` is empty for the unnamed kind.
Fd createTemporary(const fs::path& dir, mode_t mode, fs::path& named) {
    named.clear();
#ifdef O_TMPFILE
    const int t = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (t >= 0) {
        Fd fd(t);
        if (::fchmod(fd.get(), mode) != 0) failErrno("");
        return Fd(fd.release());
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        failErrno("cannot create a file in the folder " + dir.string());
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = dir / randomName();
        const int f = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (f >= 0) {
            named = p;
            Fd fd(f);
            if (::fchmod(fd.get(), mode) != 0) {
                const int e = errno;
                ::unlink(p.c_str());
                fail(e, std::strerror(e));
            }
            return Fd(fd.release());
        }
        if (errno != EEXIST) failErrno("cannot create a file in the folder " + dir.string());
    }
    fail(EEXIST, "cannot find a free temporary name in the folder " + dir.string());
}

// Gives the unnamed file `fd` the name `to`; false when the name is taken.
bool linkUnnamed(int fd, const fs::path& to) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    failErrno("");
}

void syncFolder(const fs::path& dir) {
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

void writeThrough(const fs::path& target, const std::function<void(const Sink&)>& produce) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) failErrno("");
    try {
        produceInto(fd.get(), produce);
    } catch (SaveError& e) {
        e.setTargetTouched();
        throw;
    }
    if (::close(fd.release()) != 0) {
        SaveError e(errno, std::strerror(errno));
        e.setTargetTouched();
        throw e;
    }
}

void replace(const fs::path& target, const struct stat* existing, const std::function<void(const Sink&)>& produce) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    mode_t mode;
    if (existing) {
        mode = existing->st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    fs::path named;
    Fd fd = createTemporary(dir, mode, named);
    auto discard = [&] {
        if (!named.empty()) ::unlink(named.c_str());
    };
    try {
        if (existing && ::geteuid() == 0) {
            // Root saving another user's file hands it back to that user.
            if (::fchown(fd.get(), existing->st_uid, existing->st_gid) == 0) ::fchmod(fd.get(), mode);
        }
        produceInto(fd.get(), produce);
        if (::fsync(fd.get()) != 0) failErrno("");
        if (named.empty()) {
            if (!existing && linkUnnamed(fd.get(), target)) {
                syncFolder(dir);
                return;
            }
            // Replacing needs a name to rename from; made exclusively as well.
            for (int attempt = 0;; ++attempt) {
                const fs::path p = dir / randomName();
                if (linkUnnamed(fd.get(), p)) {
                    named = p;
                    break;
                }
                if (attempt > 100) fail(EEXIST, "cannot find a free temporary name in the folder " + dir.string());
            }
        }
        if (::close(fd.release()) != 0) failErrno("");
        if (::rename(named.c_str(), target.c_str()) != 0) failErrno("");
    } catch (...) {
        discard();
        throw;
    }
    syncFolder(dir);
}

}  // namespace

void saveFile(const fs::path& name, const std::function<void(const Sink&)>& produce) {
    if (name.empty()) fail(ENOENT, "no file name was given");
    const fs::path target = followLinks(name);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) failErrno("");
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        struct stat ds {};
        if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode))
            fail(ENOENT, "the folder " + dir.string() + " does not exist");
        replace(target, nullptr, produce);
        return;
    }
    if (S_ISDIR(st.st_mode)) fail(EISDIR, "it is a folder");
    if (S_ISSOCK(st.st_mode)) fail(ENXIO, "it is a socket, not a file");
    if (!mayWrite(target, st)) fail(EACCES, "the file is read-only to you");
    if (!S_ISREG(st.st_mode)) {
        writeThrough(target, produce);
        return;
    }
    replace(target, &st, produce);
}

void saveFile(const fs::path& target, std::string_view bytes) {
    saveFile(target, [&](const Sink& sink) { sink(bytes.data(), bytes.size()); });
}

}  // namespace nodrava::files
