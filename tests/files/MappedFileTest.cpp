// The bytes of a file kept as read: mapped where that is sound, copied where
// not, and never taken for the file's once it was written in place.

#include "files/MappedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using nodrava::files::MappedFile;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "nodrava-mapped-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

// As a file saved a while ago is: its timestamp shows a later write.
void age(const fs::path& p) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// Several pages, so that letting go of some leaves others.
std::string sample() {
    std::string s;
    for (int i = 0; s.size() < (std::size_t{24} << 20); ++i) s += "<Task><UID>" + std::to_string(i) + "</UID></Task>\n";
    return s;
}

}  // namespace

TEST(MappedFile, AnOlderFileIsMappedAndReadBothWays) {
    TempDir dir;
    const fs::path p = dir.path / "a.xml";
    const std::string text = sample();
    write(p, text);
    age(p);
    std::string read, why;
    MappedFile kept;
    ASSERT_TRUE(MappedFile::read(p.string(), read, kept, why)) << why;
    EXPECT_TRUE(kept.mapped());
    EXPECT_EQ(read, text);
    EXPECT_TRUE(kept.bytes() == text);
    EXPECT_TRUE(kept.unchanged());
    // Pages let go are read back from the file.
    kept.passed(text.size());
    EXPECT_TRUE(kept.bytes() == text);
    MappedFile moved = std::move(kept);
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(moved.bytes() == text);
}

TEST(MappedFile, WhatCannotBeMappedSoundlyIsCopied) {
    TempDir dir;
    const fs::path empty = dir.path / "empty.xml", fresh = dir.path / "fresh.xml";
    write(empty, "");
    age(empty);
    write(fresh, "<Project/>");  // just written: a write in the same tick would not show
    std::string read, why;
    MappedFile kept;
    ASSERT_TRUE(MappedFile::read(empty.string(), read, kept, why)) << why;
    EXPECT_FALSE(kept.mapped());
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(MappedFile::read(fresh.string(), read, kept, why)) << why;
    EXPECT_FALSE(kept.mapped());
    EXPECT_EQ(read, "<Project/>");
    write(fresh, "<Changed/>");
    EXPECT_TRUE(kept.unchanged());
    // A short copy lives inside the object: a move must point at the new one.
    MappedFile moved = std::move(kept);
    EXPECT_EQ(moved.bytes(), "<Project/>");
}

TEST(MappedFile, WhatIsNotARegularFileIsRefused) {
    TempDir dir;
    const struct {
        fs::path path;
        std::string why;
    } cases[] = {{dir.path, "it is a folder"}, {dir.path / "missing.xml", "No such file or directory"}};
    for (const auto& c : cases) {
        std::string read = "left", why;
        MappedFile kept;
        EXPECT_FALSE(MappedFile::read(c.path.string(), read, kept, why));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(kept.empty());
    }
}

TEST(MappedFile, AWriteInPlaceIsSeenAReplacementIsNot) {
    TempDir dir;
    const std::string text = sample();
    const struct {
        const char* label;
        bool replaced;  // by a rename, as a safe save does
        std::string next;
    } cases[] = {
        {"rewritten, same size", false, std::string(text.size(), 'x')},
        {"truncated", false, ""},
        {"grown", false, text + text},
        {"replaced by a rename", true, "<Other/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path p = dir.path / "a.xml";
        write(p, text);
        age(p);
        std::string read, why;
        MappedFile kept;
        ASSERT_TRUE(MappedFile::read(p.string(), read, kept, why)) << why;
        ASSERT_TRUE(kept.mapped());
        if (c.replaced) {
            write(dir.path / "new.xml", c.next);
            fs::rename(dir.path / "new.xml", p);
        } else {
            write(p, c.next);
        }
        EXPECT_EQ(kept.unchanged(), c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(kept.bytes() == text);
        }
    }
}
