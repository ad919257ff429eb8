#pragma once
// The one way every file this program writes reaches the disk (schedules,
// registry exports, workbooks). What the name points to decides how:
//   - a regular file (or no file yet) is replaced atomically through a
//     temporary file made exclusively in the same folder, keeping its mode;
//     a kill at any point leaves the old file or the new one, never half;
//   - a symbolic link is followed and what it points to is replaced (a
//     dangling link gets its file created); a loop of links is refused;
//   - a FIFO, a device or another special file is written through, never
//     replaced by a regular file;
//   - a file the user could not write (by its permission bits, even as root)
//     and a folder are refused, and nothing is changed.
// The temporary name is short and fixed in length, so a target name of any
// legal length works.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nodrava::files {

// Why a save did not happen, in the user's terms ("the file is read-only"),
// without the file's name: callers say which file and what was kept.
class SaveError : public std::runtime_error {
public:
    SaveError(int code, const std::string& why) : std::runtime_error(why), code_(code) {}
    int code() const { return code_; }  // errno
    // True when the target may have been written partly (a special file
    // written through); false when it is as it was.
    bool targetTouched() const { return touched_; }
    void setTargetTouched() { touched_ = true; }

private:
    int code_;
    bool touched_ = false;
};

// Receives the bytes of the file in pieces; throws SaveError when they cannot be written.
using Sink = std::function<void(const char* data, std::size_t size)>;

// Writes what `produce` hands to its sink into `target` by the rule above.
// An exception from `produce` leaves the target as it was (a special file
// excepted) and is passed on.
void saveFile(const std::filesystem::path& target, const std::function<void(const Sink&)>& produce);
void saveFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace nodrava::files
