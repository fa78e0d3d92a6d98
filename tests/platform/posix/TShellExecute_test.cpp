#include "platform/posix/TShellExecute.h"

#include "host/ILauncher.h"

#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using TArgs = std::vector<std::string>;

posix::TProgramLookup Opener(bool aPresent)
{
    return [aPresent](const std::string& aName) {
        return aPresent && aName == "xdg-open" ? std::string(KAVRIN_LAUNCH_RECORDER) : std::string();
    };
}

// "open" hands a file or an address to xdg-open as one argument; a relative file is taken in
// the given folder, which is also xdg-open's working directory.
TEST(TShellExecute, OpensFilesAndAddressesWithXdgOpen)
{
    posix_test::TTempFolder folder;
    const std::string record = posix_test::RecordInto(folder);
    posix_test::WriteText(folder.Path("read me.txt"), "");
    struct TRow {
        const char* Verb;
        std::string File;
        std::string Directory;
        std::string Opened;
        std::string WorkingDirectory;
    };
    const TRow Rows[] = {
        {"open", folder.Path("read me.txt"), "", folder.Path("read me.txt"), fs::current_path().string()},
        {"", "read me.txt", folder.Path(), folder.Path("read me.txt"), folder.Path()},
        {"OPEN", "mailto:someone@example.org?subject=Kavrin 1.2", "", "mailto:someone@example.org?subject=Kavrin 1.2",
         fs::current_path().string()},
        {"open", "https://example.org/a?b=c&d", "", "https://example.org/a?b=c&d", fs::current_path().string()},
    };
    posix::TShellExecute shell(Opener(true));
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.File);
        fs::remove(record);
        EXPECT_GT(shell.ShellExecute(row.Verb, row.File, "ignored", row.Directory, host::SW_SHOW), 32);
        const posix_test::TRecord recorded = posix_test::WaitForRecord(record);
        EXPECT_EQ(recorded.Arguments, (TArgs{"xdg-open", row.Opened}));
        EXPECT_EQ(recorded.Directory, fs::canonical(row.WorkingDirectory).string());
    }
}

// Failures answer the shell's codes and start nothing: 2 for a missing or empty file, 31 for a
// verb other than open or when there is no xdg-open.
TEST(TShellExecute, ReportsWhatCannotBeOpened)
{
    posix_test::TTempFolder folder;
    const std::string record = posix_test::RecordInto(folder);
    posix::TShellExecute shell(Opener(true));
    EXPECT_EQ(shell.ShellExecute("open", folder.Path("missing.txt"), "", "", host::SW_SHOW), 2);
    EXPECT_EQ(shell.ShellExecute("open", "", "", "", host::SW_SHOW), 2);
    EXPECT_EQ(shell.ShellExecute("print", folder.Path(), "", "", host::SW_SHOW), 31);
    EXPECT_EQ(posix::TShellExecute(Opener(false)).ShellExecute("open", folder.Path(), "", "", host::SW_SHOW), 31);
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
