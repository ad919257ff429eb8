// Runs of several steps: --in-place and its backup, the earlier edition's
// settings seen at once after an import, and what a failed run prints.

#include "CliRun.h"
#include "cli/BatchUi.h"
#include "host/BuiltinHost.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace nodrava::cli {
namespace {

namespace fs = std::filesystem;
using namespace nodrava::cli::testing;

const std::vector<std::string> kSlack = {"--ending-field",    "Text1", "--trace-field",       "Text2",
                                         "--duration-field",  "Text4", "--target-date-field", "Date1",
                                         "--secondary-field", "Text3", "--retrieve",          "--total-slack"};

std::vector<std::string> traceArgs(const fs::path& file, std::vector<std::string> extra) {
    std::vector<std::string> a{"trace", file.string()};
    a.insert(a.end(), kSlack.begin(), kSlack.end());
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

TEST(CommandLine, InPlaceKeepsThePreviousFileAsBak) {
    TempHome home;
    const fs::path plan = home.dir() / "plan.xml", bak = home.dir() / "plan.xml.bak";
    fs::copy_file(NODRAVA_EXAMPLE, plan);
    { std::ofstream(bak) << "an older backup"; }
    const std::string original = slurp(plan);

    const CliResult r = runCli(home, traceArgs(plan, {"--in-place"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("the previous file kept as " + bak.string()), std::string::npos) << r.out;
    EXPECT_EQ(slurp(bak), original) << "the older backup is replaced by the file as it was";
    EXPECT_NE(slurp(plan), original);

    // Through a link: the link stays, its target takes the result, the backup sits beside the link.
    const fs::path link = home.dir() / "link.xml";
    fs::create_symlink(plan, link);
    const std::string first = slurp(plan);
    ASSERT_EQ(runCli(home, {"recalc", link.string(), "--in-place"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(home.dir() / "link.xml.bak"), first);
}

// A second trace between over the same field finds only its own marks there:
// no warning, and --in-place keeps the first result as the backup.
TEST(CommandLine, BetweenInPlaceOverItsOwnMarks) {
    TempHome home;
    const fs::path plan = home.dir() / "plan.xml", bak = home.dir() / "plan.xml.bak";
    fs::copy_file(NODRAVA_EXAMPLE, plan);
    const std::vector<std::string> args{"between", plan.string(), "2", "94", "--trace-field", "Text5", "--in-place"};
    const CliResult first = runCli(home, args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(slurp(bak), slurp(NODRAVA_EXAMPLE));
    const std::string marked = slurp(plan);

    const CliResult second =
        runCli(home, {"between", plan.string(), "12", "94", "--trace-field", "Text5", "--in-place"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err.find("warning"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("; saved " + plan.string() + " (the previous file kept as " + bak.string() +
                              ")\n"
                              "nodrava-cli between: Process Complete\n"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(slurp(bak), marked);
    EXPECT_EQ(second.out.substr(0, 3), "12\n");
}

TEST(CommandLine, AFailedRunSavesNothingAndNeverSaysProcessComplete) {
    TempHome home;
    const fs::path out = home.dir() / "out.xml";
    std::vector<std::string> args{"trace", NODRAVA_EXAMPLE, "--trace-field", "Text2", "--append", "--forward",
                                  "-o",    out.string()};
    for (int id = 10; id <= 25; ++id)
        args.insert(args.end(), {"--row", std::to_string(id) + "=ABCDEFGHIJKLMNOPQR" + std::to_string(id)});
    const CliResult r = runCli(home, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ((r.out + r.err).find("Process Complete"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find("nothing saved"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST(CommandLine, TheEarlierEditionsSettingsAreSeenRightAfterTheImport) {
    TempHome home;
    const fs::path reg = home.dir() / "old.reg";
    std::ofstream(reg) << "REGEDIT4\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2011\\Options]\r\n"
                          "\"DefaultProfile\"=\"Old Site\"\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2011\\Profiles\\Old Site]\r\n"
                          "\"cbEndingField\"=\"Text1\"\r\n\"cbTraceField\"=\"Text2\"\r\n"
                          "\"cbDurationField\"=\"Text4\"\r\n\"cbTargetDate\"=\"Date1\"\r\n"
                          "\"cbSecondaryField\"=\"Text3\"\r\n";
    const CliResult import = runCli(home, {"registry", "import", reg.string()});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(import.out, "Imported " + reg.string() + ": 2 keys, 6 values\n");
    EXPECT_EQ(runCli(home, {"profiles"}).out, "* Old Site\n");
    const CliResult trace = runCli(home, {"trace", NODRAVA_EXAMPLE, "--profile", "old site", "--retrieve",
                                          "--total-slack", "-o", (home.dir() / "out.xml").string()});
    EXPECT_EQ(trace.status, 0) << trace.err;

    // Once this edition has settings of its own, a changed import of the earlier key is not copied
    // over them, and says so.
    std::ofstream(reg, std::ios::app) << "\"cbTraceField\"=\"Text5\"\r\n";
    const CliResult second = runCli(home, {"registry", "import", reg.string()});
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.err.find("nodrava-cli registry: warning: this edition's settings already exist"),
              std::string::npos)
        << second.err;
    const fs::path other = home.dir() / "other.reg";
    std::ofstream(other) << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Trevask\\Nodrava2013\\Profiles\\New]\r\n";
    EXPECT_EQ(runCli(home, {"registry", "import", other.string()}).err, "")
        << "a file that leaves the earlier key alone";
}

TEST(CommandLine, PermissionsRefusedWithTheSystemsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes regardless of permissions";
    TempHome home;
    const fs::path plan = home.dir() / "plan.xml", locked = home.dir() / "locked";
    fs::copy_file(NODRAVA_EXAMPLE, plan);
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const CliResult folder = runCli(home, {"recalc", plan.string(), "-o", (locked / "out.xml").string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "nodrava-cli recalc: cannot save " + (locked / "out.xml").string() + ": the folder " +
                              locked.string() + ": Permission denied\n");
    fs::permissions(plan, fs::perms::none);
    const CliResult input = runCli(home, {"trace", plan.string(), "--trace-field", "Text2", "--row", "2=A", "-o",
                                          (home.dir() / "out.xml").string()});
    EXPECT_EQ(input.status, 1);
    EXPECT_EQ(input.err, "nodrava-cli trace: cannot open " + plan.string() + ": Permission denied\n");
    fs::permissions(locked, fs::perms::owner_all);
    fs::permissions(plan, fs::perms::owner_all);
}

TEST(CommandLine, NoticesInTheCommandLinesTerms) {
    host::BuiltinApplication app;
    std::ostringstream err;
    const Messages msg("trace", err);
    BatchUi ui(app, msg);
    ui.showMessage("Please identify the empty MSProject text field to store the trace code.", false);
    ui.showMessage("Process Complete", false);  // kept back for the command
    ui.reportError("2", "1101-The field \"Text99\" does not exist", "Verify_Trace_Field", "frmMain");
    EXPECT_EQ(err.str(),
              "nodrava-cli trace: --trace-field must name a text field (Text1 to Text30)\n"
              "nodrava-cli trace: The field \"Text99\" does not exist\n");
    EXPECT_TRUE(ui.completed());
    EXPECT_EQ(ui.errorCount(), 1);

    err.str("");
    setVerbose(true);
    ui.reportError("NA", "-2147221504-Close this project file without saving.", "CheckCR", "frmMain");
    setVerbose(false);
    EXPECT_EQ(err.str(),
              "nodrava-cli trace: Close this project file without saving. [error -2147221504 in CheckCR, "
              "frmMain, line NA]\n");
}

}  // namespace
}  // namespace nodrava::cli
