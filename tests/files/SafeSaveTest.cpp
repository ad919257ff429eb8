// What a save does to each kind of thing its name can point at.

#include "files/SafeSave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using nodrava::files::SaveError;
using nodrava::files::saveFile;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "nodrava-save-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

bool leftoverTemporary(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(".nodrava-", 0) == 0) return true;
    return false;
}

}  // namespace

// Each row names the target, prepares it, saves "new" through it and checks
// what stands there afterwards.
TEST(SafeSaveTest, EachKindOfTarget) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& dir)> prepare;  // answers the name to save to
        bool saves;
        std::function<void(const fs::path& dir, const fs::path& name)> check;
    };
    const std::string kOld = "old contents", kNew = "new";
    const Case cases[] = {
        {"a new file", [](const fs::path& d) { return d / "out.xml"; }, true,
         [&](const fs::path&, const fs::path& n) { EXPECT_EQ(readText(n), kNew); }},
        {"a regular file keeps its mode",
         [&](const fs::path& d) {
             writeText(d / "out.xml", kOld);
             fs::permissions(d / "out.xml", fs::perms(0640));
             return d / "out.xml";
         },
         true,
         [&](const fs::path&, const fs::path& n) {
             EXPECT_EQ(readText(n), kNew);
             EXPECT_EQ(fs::status(n).permissions(), fs::perms(0640));
         }},
        {"a read-only file of another owner is refused",
         [&](const fs::path& d) {
             writeText(d / "theirs.xml", kOld);
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((d / "theirs.xml").c_str(), 65534, 65534), 0);
             }
             fs::permissions(d / "theirs.xml", fs::perms(0444));
             return d / "theirs.xml";
         },
         false, [&](const fs::path&, const fs::path& n) { EXPECT_EQ(readText(n), kOld); }},
        {"a symlink: its target is replaced, the link stays",
         [&](const fs::path& d) {
             fs::create_directory(d / "real");
             writeText(d / "real" / "plan.xml", kOld);
             fs::create_symlink("real/plan.xml", d / "link.xml");
             return d / "link.xml";
         },
         true,
         [&](const fs::path& d, const fs::path& n) {
             EXPECT_TRUE(fs::is_symlink(n));
             EXPECT_EQ(readText(d / "real" / "plan.xml"), kNew);
             EXPECT_FALSE(leftoverTemporary(d / "real"));
         }},
        {"a dangling symlink: the file it names is made",
         [](const fs::path& d) {
             fs::create_symlink("made.xml", d / "dangling.xml");
             return d / "dangling.xml";
         },
         true,
         [&](const fs::path& d, const fs::path& n) {
             EXPECT_TRUE(fs::is_symlink(n));
             EXPECT_EQ(readText(d / "made.xml"), kNew);
         }},
        {"a symlink loop is refused",
         [](const fs::path& d) {
             fs::create_symlink("b.xml", d / "a.xml");
             fs::create_symlink("a.xml", d / "b.xml");
             return d / "a.xml";
         },
         false,
         [](const fs::path& d, const fs::path& n) {
             EXPECT_TRUE(fs::is_symlink(n));
             EXPECT_TRUE(fs::is_symlink(d / "b.xml"));
         }},
        {"a FIFO is written through",
         [](const fs::path& d) {
             EXPECT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
             return d / "pipe";
         },
         true, [](const fs::path&, const fs::path& n) { EXPECT_TRUE(fs::is_fifo(n)); }},
        {"a character device is written through", [](const fs::path&) { return fs::path("/dev/null"); }, true,
         [](const fs::path&, const fs::path& n) {
             EXPECT_TRUE(fs::is_character_file(n));
             EXPECT_FALSE(leftoverTemporary("/dev"));
         }},
        {"a 254-character name", [](const fs::path& d) { return d / (std::string(250, 'n') + ".xml"); }, true,
         [&](const fs::path&, const fs::path& n) { EXPECT_EQ(readText(n), kNew); }},
        {"a folder is refused",
         [](const fs::path& d) {
             fs::create_directory(d / "folder.xml");
             return d / "folder.xml";
         },
         false, [](const fs::path&, const fs::path& n) { EXPECT_TRUE(fs::is_directory(n)); }},
        {"a missing folder is refused", [](const fs::path& d) { return d / "no-such" / "out.xml"; }, false,
         [](const fs::path& d, const fs::path&) { EXPECT_FALSE(fs::exists(d / "no-such")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path name = c.prepare(dir.path);
        // A FIFO's writer waits for its reader.
        std::string piped;
        std::thread reader;
        std::error_code ec;
        if (fs::is_fifo(name, ec)) reader = std::thread([&] { piped = readText(name); });
        try {
            saveFile(name, kNew);
            EXPECT_TRUE(c.saves) << "saved";
        } catch (const SaveError& e) {
            EXPECT_FALSE(c.saves) << e.what();
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        if (reader.joinable()) {
            reader.join();
            EXPECT_EQ(piped, kNew);
        }
        c.check(dir.path, name);
        EXPECT_FALSE(leftoverTemporary(dir.path));
    }
}

// A producer that fails half-way leaves the old file whole and nothing beside it.
TEST(SafeSaveTest, AFailedProducerChangesNothing) {
    TempDir dir;
    const fs::path target = dir.path / "plan.xml";
    writeText(target, "old");
    EXPECT_THROW(saveFile(target,
                          [](const nodrava::files::Sink& sink) {
                              sink("partial", 7);
                              throw std::runtime_error("stop");
                          }),
                 std::runtime_error);
    EXPECT_EQ(readText(target), "old");
    EXPECT_FALSE(leftoverTemporary(dir.path));
}

// A full device reports the full disk, not a refusal to make a file in /dev.
TEST(SafeSaveTest, AFullDeviceSaysSo) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    try {
        saveFile("/dev/full", std::string(100000, 'x'));
        ADD_FAILURE() << "saved";
    } catch (const SaveError& e) {
        EXPECT_EQ(e.code(), ENOSPC) << e.what();
        EXPECT_TRUE(e.targetTouched());
    }
}
