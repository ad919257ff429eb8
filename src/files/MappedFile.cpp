#include "files/MappedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace nodrava::files {

namespace {

// Pages are let go in steps of this many bytes, so a save makes few calls.
constexpr std::size_t kReleaseStep = std::size_t{8} << 20;
// What lies just before the offset passed is kept: a reader looks back a little.
constexpr std::size_t kKept = std::size_t{1} << 20;

// A file modified this recently may be modified again within the same tick of
// its timestamp (two seconds on some filesystems), which its identity would not
// show: it is kept as a copy.
constexpr long long kSettledNs = 2'000'000'000;

bool settled(const struct stat& st) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long age =
        (static_cast<long long>(now.tv_sec) - st.st_mtim.tv_sec) * 1'000'000'000LL + (now.tv_nsec - st.st_mtim.tv_nsec);
    return age >= kSettledNs;
}

// A local filesystem, where a write to the file shows in its timestamp at once.
// On a network or user-space one another machine's write may show late or not
// at all, and the mapping may be refilled with it: there the bytes are copied.
bool local(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC: return true;
        default: return false;
    }
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

MappedFile::MappedFile(std::string bytes) : copy_(std::move(bytes)) {
    data_ = copy_.data();
    size_ = copy_.size();
}

MappedFile::~MappedFile() { clear(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { adopt(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        clear();
        adopt(other);
    }
    return *this;
}

void MappedFile::adopt(MappedFile& other) noexcept {
    copy_ = std::move(other.copy_);
    map_ = std::exchange(other.map_, nullptr);
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
    data_ = map_ ? static_cast<const char*>(map_) : copy_.data();
    other.data_ = nullptr;
    device_ = other.device_;
    inode_ = other.inode_;
    length_ = other.length_;
    modifiedSec_ = other.modifiedSec_;
    modifiedNsec_ = other.modifiedNsec_;
    released_ = std::exchange(other.released_, 0);
}

void MappedFile::clear() {
    if (map_) ::munmap(map_, size_);
    if (fd_ >= 0) ::close(fd_);
    map_ = nullptr;
    fd_ = -1;
    copy_.clear();
    copy_.shrink_to_fit();
    data_ = nullptr;
    size_ = 0;
    released_ = 0;
}

bool MappedFile::read(const std::string& path, std::string& text, MappedFile& kept, std::string& why) {
    text.clear();
    kept.clear();
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        why = S_ISDIR(named.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    // Not blocking: the name may have been given to a FIFO since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return false;
    }
    text.resize(static_cast<std::size_t>(before.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            text.clear();
            why = "cannot be read";
            return false;
        }
        if (n == 0) break;  // shorter than it was a moment ago: checked below
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);

    void* map =
        got == 0 || !settled(before) || !local(fd) ? MAP_FAILED : ::mmap(nullptr, got, PROT_READ, MAP_PRIVATE, fd, 0);
    struct stat after {};
    // Written while it was read: the mapping may not show what the text holds.
    if (map != MAP_FAILED &&
        (got != static_cast<std::size_t>(before.st_size) || ::fstat(fd, &after) != 0 || !sameFile(before, after))) {
        ::munmap(map, got);
        map = MAP_FAILED;
    }
    if (map == MAP_FAILED) {
        ::close(fd);
        kept = MappedFile(text);
        return true;
    }
    kept.map_ = map;
    kept.fd_ = fd;
    kept.data_ = static_cast<const char*>(map);
    kept.size_ = got;
    kept.device_ = before.st_dev;
    kept.inode_ = before.st_ino;
    kept.length_ = before.st_size;
    kept.modifiedSec_ = before.st_mtim.tv_sec;
    kept.modifiedNsec_ = before.st_mtim.tv_nsec;
    return true;
}

bool MappedFile::unchanged() const {
    if (!map_) return true;
    struct stat now {};
    if (::fstat(fd_, &now) != 0) return false;
    return now.st_dev == device_ && now.st_ino == inode_ && now.st_size == length_ &&
           now.st_mtim.tv_sec == modifiedSec_ && now.st_mtim.tv_nsec == modifiedNsec_;
}

void MappedFile::passed(std::size_t offset) {
    if (!map_ || offset < released_ + kReleaseStep + kKept) return;
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t upTo = (std::min(offset, size_) - kKept) / page * page;
    if (upTo <= released_) return;
    ::madvise(static_cast<char*>(map_) + released_, upTo - released_, MADV_DONTNEED);
    released_ = upTo;
}

}  // namespace nodrava::files
