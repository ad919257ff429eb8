#include "xls/FileReplace.h"

#include "xls/Workbook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace nodrava::xls {
namespace fs = std::filesystem;
namespace {

bool writeAll(int fd, const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void replaceFile(const std::string& path, const Bytes& data) {
    auto failure = [&](const std::string& why) {
        return XlsError("cannot save the workbook " + path + ": " + why + "; the file was not changed");
    };
    if (path.empty()) throw XlsError("cannot save the workbook: no file name was given");

    // A link is followed to the file it names, even one not there yet.
    fs::path target(path);
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(target, ec); ++hops) {
        if (hops == 40) throw failure("too many levels of links");
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) throw failure(ec.message());
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw failure("it is a folder");
    // Read-only by its permission bits is refused even for root, who could write it.
    if (exists && (st.st_mode & 0222) == 0) throw failure("the file is read-only");
    if (exists && ::access(target.c_str(), W_OK) != 0) throw failure(std::strerror(errno));

    if (exists && !S_ISREG(st.st_mode)) {
        // A pipe or a device cannot be renamed over: it gets the bytes themselves.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw failure(std::strerror(errno));
        const bool ok = writeAll(fd, data);
        const std::string why = ok ? "" : std::strerror(errno);
        ::close(fd);
        if (!ok) throw XlsError("cannot save the workbook " + path + ": " + why);
        return;
    }

    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string tmp = (dir / name).string();
    const int fd = ::mkstemp(tmp.data());  // created exclusively, never an existing file
    if (fd < 0) throw failure(std::strerror(errno));
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    std::string why = ok ? "" : std::strerror(errno);
    if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) ok = false, why = std::strerror(errno);
    if (!ok) {
        ::unlink(tmp.c_str());
        throw failure(why);
    }
    // The rename itself made durable, so a crash cannot bring the old file back.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace nodrava::xls
