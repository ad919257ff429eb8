#pragma once
// The bytes of a file as it was read, kept for later without a copy in the
// program's memory: a read-only private mapping of the file as opened. What
// the program works on is read into a buffer of its own, so reading it touches
// none of the mapping's pages; they are read only when the kept bytes are.
//
// A mapping does not lock the file: another program may replace it (by a
// rename, as our own saves do: the mapping keeps the old file) or rewrite it in
// place, which changes what the mapping shows. unchanged() tells the two
// apart, by the file's identity (device, inode, size, modification time) as
// read; the kept bytes must not be used once it answers false.
//
// Where a file cannot be mapped (size 0, a filesystem without mappings), lies
// on a filesystem that is not local, or was modified too recently for its
// identity to show a further change, the bytes are kept as a copy, which never
// changes.

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace nodrava::files {

class MappedFile {
public:
    MappedFile() = default;
    // Keeps a copy of `bytes` (text that is not a file's).
    explicit MappedFile(std::string bytes);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Reads the regular file at `path` whole into `text` and keeps its bytes
    // (mapped, else copied). On failure answers false with `why` in the user's
    // terms ("it is a folder") and leaves both empty.
    static bool read(const std::string& path, std::string& text, MappedFile& kept, std::string& why);

    std::string_view bytes() const { return {data_, size_}; }
    bool empty() const { return size_ == 0; }
    bool mapped() const { return map_ != nullptr; }
    // The file still holds the bytes read: a copy always does; a mapped file
    // as long as it was not written in place since.
    bool unchanged() const;
    // A reader going through the bytes in order has reached `offset`: a
    // mapping lets the pages well before it go (they are read back from the
    // file if they are read again). rewind() when a new pass starts over.
    void passed(std::size_t offset);
    void rewind() { released_ = 0; }
    void clear();

private:
    void adopt(MappedFile& other) noexcept;

    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::string copy_;     // when not mapped
    void* map_ = nullptr;  // when mapped
    int fd_ = -1;          // the file as opened, for its identity
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t length_ = 0;
    long long modifiedSec_ = 0, modifiedNsec_ = 0;
    std::size_t released_ = 0;  // pages before this offset were let go
};

}  // namespace nodrava::files
