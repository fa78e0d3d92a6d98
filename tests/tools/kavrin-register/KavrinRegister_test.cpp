// kavrin-register run as a process on real hive files: it names the client in ProcPath and takes
// the name out again while every other key and value of the machine hive stays byte for byte,
// keeps an administrator's choice of another client that exists, removes a hive it leaves
// without values, and refuses a damaged hive without touching it.
#include "platform/posix/FileUtil.h"
#include "platform/posix/PosixTestSupport.h"
#include "platform/posix/TRegistryHives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using host::TRegDataType;
using host::TRegRootKey;
using host::TRegValue;
using posix_test::ReadText;
using posix_test::WriteText;

constexpr TRegRootKey HKLM = TRegRootKey::HKEY_LOCAL_MACHINE;
constexpr const char* ClientKey = "SOFTWARE\\TortoiseSVN";
const std::string Program = KAVRIN_REGISTER_PROGRAM;
const std::string Client = "/usr/lib/kavrin/kavrin-svn";

TRegValue Dword(std::uint32_t aValue)
{
    TRegValue value;
    value.Type = TRegDataType::rdInteger;
    value.Integer = aValue;
    return value;
}

class TKavrinRegisterTest : public ::testing::Test {
protected:
    posix_test::TTempFolder FFolder;
    std::string FHive = FFolder.Path("etc/HKEY_LOCAL_MACHINE.reg");

    posix_test::TProgramResult Run(const std::vector<std::string>& aArguments) const
    {
        return posix_test::RunAndWait(FFolder, Program, aArguments, {{"KAVRIN_HKLM_FILE", std::nullopt}});
    }
    posix_test::TProgramResult Register(const std::string& aClient = Client) const
    {
        return Run({"--register", aClient, "--hive", FHive});
    }
    posix_test::TProgramResult Unregister(const std::string& aClient = Client) const
    {
        return Run({"--unregister", aClient, "--hive", FHive});
    }

    std::optional<TRegValue> ProcPath(const std::string& aHive) const
    {
        return posix::TRegistryHives(FFolder.Path("unused.reg"), aHive).ReadValue(HKLM, ClientKey, "ProcPath");
    }
    std::optional<TRegValue> ProcPath() const { return ProcPath(FHive); }
    void SetProcPath(const TRegValue& aValue) const
    {
        posix::TRegistryHives hives(FFolder.Path("unused.reg"), FHive);
        hives.CreateKey(HKLM, ClientKey);
        hives.WriteValue(HKLM, ClientKey, "ProcPath", aValue);
    }
    // A program (a file with an execute bit) at aPath, made with its folders.
    static void MakeProgram(const std::string& aPath)
    {
        std::filesystem::create_directories(std::filesystem::path(aPath).parent_path());
        WriteText(aPath, "#!/bin/sh\n");
        std::filesystem::permissions(aPath, std::filesystem::perms::owner_all);
    }
};

TEST_F(TKavrinRegisterTest, RegisteringAndUnregisteringLeaveEveryOtherValueByteForByte)
{
    // Ensures the two steps change ProcPath alone: the hive's other keys, the client key's other
    // values and a sub-key of it are there throughout, and afterwards the file is what it was.
    {
        posix::TRegistryHives hives(FFolder.Path("unused.reg"), FHive);
        hives.CreateKey(HKLM, "SOFTWARE\\TortoiseSVN\\Settings");
        hives.WriteValue(HKLM, ClientKey, "Directory", TRegValue::String("/opt/tsvn"));
        hives.WriteValue(HKLM, ClientKey, "Version", Dword(7));
        hives.WriteValue(HKLM, "SOFTWARE\\TortoiseSVN\\Settings", "Cache", TRegValue::String("on"));
        hives.CreateKey(HKLM, "SOFTWARE\\Other");
        hives.WriteValue(HKLM, "SOFTWARE\\Other", "Name", TRegValue::String("kept \"as\" is"));
    }
    const std::string before = ReadText(FHive);

    ASSERT_EQ(Register().Status, 0);
    ASSERT_TRUE(ProcPath());
    EXPECT_EQ(ProcPath()->Text, Client);
    posix::TRegistryHives hives(FFolder.Path("unused.reg"), FHive);
    EXPECT_EQ(hives.GetValueNames(HKLM, ClientKey), (std::vector<std::string>{"Directory", "Version", "ProcPath"}));
    EXPECT_EQ(hives.ReadValue(HKLM, ClientKey, "Directory")->Text, "/opt/tsvn");
    EXPECT_EQ(hives.ReadValue(HKLM, "SOFTWARE\\Other", "Name")->Text, "kept \"as\" is");

    ASSERT_EQ(Unregister().Status, 0);
    EXPECT_EQ(ReadText(FHive), before);
}

TEST_F(TKavrinRegisterTest, RegisteringReplacesWhatNamesNoProgramAndKeepsAnotherClient)
{
    // Ensures an administrator's choice of another existing program stays, while a missing,
    // empty, non-program or non-string ProcPath is replaced by the client.
    const std::string other = FFolder.Path("bin/other-svn");
    MakeProgram(other);
    const std::string plainFile = FFolder.Path("bin/notes.txt");
    WriteText(plainFile, "not a program");
    struct TCase {
        const char* What;
        std::optional<TRegValue> Before;
        std::string After;
    };
    const TCase cases[] = {
        {"no value", std::nullopt, Client},
        {"a program that is gone", TRegValue::String("/nowhere/svn-client"), Client},
        {"an empty text", TRegValue::String(""), Client},
        {"a file that is no program", TRegValue::String(plainFile), Client},
        {"a number", Dword(1), Client},
        {"another program that exists", TRegValue::String(other), other},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove(FHive);
        if (c.Before)
            SetProcPath(*c.Before);
        const posix_test::TProgramResult result = Register();
        EXPECT_EQ(result.Status, 0) << result.Err;
        ASSERT_TRUE(ProcPath());
        EXPECT_EQ(ProcPath()->Type, TRegDataType::rdString);
        EXPECT_EQ(ProcPath()->Text, c.After);
        if (c.After != Client) {
            EXPECT_NE(result.Out.find("left as it is"), std::string::npos) << result.Out;
        }
    }
}

TEST_F(TKavrinRegisterTest, RegisteringTheClientAgainDoesNotRewriteTheHive)
{
    // Ensures an upgrade's second registration finds the value in place and saves nothing.
    ASSERT_EQ(Register().Status, 0);
    const std::optional<posix::TFileStamp> stamp = posix::StatFile(FHive);
    ASSERT_EQ(Register().Status, 0);
    EXPECT_EQ(posix::StatFile(FHive), stamp);
}

TEST_F(TKavrinRegisterTest, UnregisteringDeletesOnlyTheClientsOwnName)
{
    // Ensures removal takes out ProcPath when it names the client, leaves another program's name,
    // and creates no hive where there was none.
    SetProcPath(TRegValue::String("/opt/other/svn"));
    ASSERT_EQ(Unregister().Status, 0);
    ASSERT_TRUE(ProcPath());
    EXPECT_EQ(ProcPath()->Text, "/opt/other/svn");

    std::filesystem::remove(FHive);
    std::filesystem::remove(FHive + ".lock");
    ASSERT_EQ(Unregister().Status, 0);
    EXPECT_FALSE(std::filesystem::exists(FHive));
    EXPECT_FALSE(std::filesystem::exists(FHive + ".lock"));
}

TEST_F(TKavrinRegisterTest, AHiveLeftWithoutValuesIsRemovedWithItsLock)
{
    // Ensures that what the install created, a hive of the client's name alone, goes at removal
    // with its empty keys and its lock file, so that a registration in a hive no package purges
    // (a user-level install's) leaves nothing of it.
    ASSERT_EQ(Register().Status, 0);
    ASSERT_TRUE(std::filesystem::exists(FHive));
    ASSERT_EQ(Unregister().Status, 0);
    EXPECT_FALSE(std::filesystem::exists(FHive));
    EXPECT_FALSE(std::filesystem::exists(FHive + ".lock"));
}

TEST_F(TKavrinRegisterTest, UnregisteringDeletesTheKeysRegisteringMade)
{
    // Ensures a hive that held other values before the install is, after removal, the file it
    // was: the client's key (and SOFTWARE) that registering created are not left behind empty,
    // while a key of the client's that holds a sub-key stays.
    posix::TRegistryHives(FFolder.Path("unused.reg"), FHive)
        .ReplaceValues(HKLM, "Environment", {{"Editor", TRegValue::String("vi")}});
    const std::string before = ReadText(FHive);
    ASSERT_EQ(Register().Status, 0);
    ASSERT_EQ(Unregister().Status, 0);
    EXPECT_EQ(ReadText(FHive), before);

    posix::TRegistryHives(FFolder.Path("unused.reg"), FHive).CreateKey(HKLM, "SOFTWARE\\TortoiseSVN\\Settings");
    const std::string withSettings = ReadText(FHive);
    ASSERT_EQ(Register().Status, 0);
    ASSERT_EQ(Unregister().Status, 0);
    EXPECT_EQ(ReadText(FHive), withSettings);
}

TEST_F(TKavrinRegisterTest, ADamagedHiveIsReportedAndLeftAsItWas)
{
    // Ensures neither step overwrites a hive it cannot parse: exit status 1, the file and line
    // named.
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN]\n"
                                "\"ProcPath\"=\"/usr/lib/kavrin/kavrin-svn\"\n\"Broken\"=what\n";
    std::filesystem::create_directories(FFolder.Path("etc"));
    WriteText(FHive, damaged);
    for (const bool registering : {true, false}) {
        SCOPED_TRACE(registering ? "register" : "unregister");
        const posix_test::TProgramResult result = registering ? Register("/opt/new/svn") : Unregister();
        EXPECT_EQ(result.Status, 1);
        EXPECT_NE(result.Err.find(FHive + "(5)"), std::string::npos) << result.Err;
        EXPECT_EQ(ReadText(FHive), damaged);
    }
}

TEST_F(TKavrinRegisterTest, ARootHoldsTheHiveAndThePrograms)
{
    // Ensures --root, as an install into another root passes it, puts the hive at the machine
    // hive's place under the root and looks for the named program there too.
    const std::string root = FFolder.Path("target");
    const std::string hive = root + "/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg";
    ASSERT_EQ(Run({"--root", root + "/", "--register", Client}).Status, 0);
    ASSERT_TRUE(ProcPath(hive));
    EXPECT_EQ(ProcPath(hive)->Text, Client);

    // A program that exists under the root only is another client, and kept.
    MakeProgram(root + "/opt/svn/client");
    posix::TRegistryHives(FFolder.Path("unused.reg"), hive)
        .WriteValue(HKLM, ClientKey, "ProcPath", TRegValue::String("/opt/svn/client"));
    ASSERT_EQ(Run({"--register", Client, "--root", root}).Status, 0);
    EXPECT_EQ(ProcPath(hive)->Text, "/opt/svn/client");
}

TEST_F(TKavrinRegisterTest, BadUsageChangesNothing)
{
    // Ensures each wrong call exits with 2 and writes no hive.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"--register"},
        {"--register", "kavrin-svn", "--hive", FHive},
        {"--register", Client, "--unregister", Client, "--hive", FHive},
        {"--unregister", Client, "--hive"},
        {"--register", Client, "--hive", FHive, "--force"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(::testing::PrintToString(call));
        const posix_test::TProgramResult result = Run(call);
        EXPECT_EQ(result.Status, 2);
        EXPECT_NE(result.Err.find("kavrin-register"), std::string::npos) << result.Err;
        EXPECT_FALSE(std::filesystem::exists(FHive));
    }
}

} // namespace
