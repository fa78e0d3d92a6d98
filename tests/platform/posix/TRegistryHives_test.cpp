#include "platform/posix/TRegistryHives.h"

#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using host::TRegDataType;
using host::TRegRootKey;
using host::TRegValue;
using posix_test::ReadText;
using posix_test::WriteText;

constexpr TRegRootKey HKCU = TRegRootKey::HKEY_CURRENT_USER;
constexpr TRegRootKey HKLM = TRegRootKey::HKEY_LOCAL_MACHINE;
constexpr const char* FiltersKey = "Software\\KavrinDelphi2010\\Filters";

TRegValue Str(std::string aText)
{
    return TRegValue::String(std::move(aText));
}
TRegValue Expand(std::string aText)
{
    return {TRegDataType::rdExpandString, std::move(aText), 0, {}};
}
TRegValue Int(std::uint32_t aNumber)
{
    return {TRegDataType::rdInteger, {}, aNumber, {}};
}
TRegValue Bytes(TRegDataType aType, std::vector<std::uint8_t> aBytes)
{
    return {aType, {}, 0, std::move(aBytes)};
}

// A value as text, so that a mismatch shows what differs.
std::string Describe(const std::optional<TRegValue>& aValue)
{
    if (!aValue)
        return "(none)";
    std::string text = std::to_string(static_cast<int>(aValue->Type)) + " [" + aValue->Text + "] " +
                       std::to_string(aValue->Integer) + " {";
    for (std::uint8_t byte : aValue->Binary)
        text += std::to_string(byte) + ",";
    return text + "}";
}

std::string ErrorOf(const std::function<void()>& aCall)
{
    try {
        aCall();
    } catch (const host::ERegistryException& e) {
        return e.what();
    }
    return "no error";
}

// The bytes of a UTF-16 text in little-endian order, as the Windows editor saves them.
std::string Utf16Le(std::u16string_view aText)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : aText) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class TRegistryHivesTest : public ::testing::Test {
protected:
    posix_test::TTempFolder FFolder;
    // The user's hive lies in a folder that does not exist yet.
    std::string FUserFile = FFolder.Path("config/kavrin/HKEY_CURRENT_USER.reg");
    std::string FMachineFile = FFolder.Path("HKEY_LOCAL_MACHINE.reg");

    std::unique_ptr<posix::TRegistryHives> Open() const
    {
        return std::make_unique<posix::TRegistryHives>(FUserFile, FMachineFile);
    }
};

// Every kind of value, written and read back by the same and by a new reader of the file,
// comes back as it was, in the order written.
TEST_F(TRegistryHivesTest, RoundTripsEveryKindOfValue)
{
    std::vector<std::uint8_t> hundred(100);
    for (std::size_t i = 0; i < hundred.size(); ++i)
        hundred[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<std::pair<std::string, TRegValue>> values = {
        {"Pascal", Str("*.pas;*.dfm")},
        {"quotes \"and\" C:\\back\\", Str("say \"hi\" to C:\\dir\\")},
        {"Größe", Str("Größe ΣΑΣ 日本 \U0001F600")},
        {"lines", Str("one\r\ntwo\n")},
        {"", Str("the default value")},
        {"empty", Str("")},
        {"expand", Expand("%HOME%/bin ü \U0001F600")},
        {"small", Int(0x1f)},
        {"large", Int(0xFFFFFFFFu)},
        {"long binary", Bytes(TRegDataType::rdBinary, hundred)},
        {"no bytes", Bytes(TRegDataType::rdBinary, {})},
        {"unknown", Bytes(TRegDataType::rdUnknown, {1, 2, 3})},
    };
    auto writer = Open();
    ASSERT_TRUE(writer->CreateKey(HKCU, FiltersKey));
    for (const auto& [name, value] : values)
        writer->WriteValue(HKCU, FiltersKey, name, value);

    auto reader = Open();
    for (posix::TRegistryHives* registry : {writer.get(), reader.get()}) {
        std::vector<std::string> names;
        for (const auto& [name, value] : values) {
            SCOPED_TRACE(name);
            names.push_back(name);
            EXPECT_EQ(Describe(registry->ReadValue(HKCU, FiltersKey, name)), Describe(value));
        }
        EXPECT_EQ(registry->GetValueNames(HKCU, FiltersKey), names);
    }
}

// The file is the editor's text format exactly: parents first, every key its own section.
TEST_F(TRegistryHivesTest, WritesTheEditorsTextFormat)
{
    auto registry = Open();
    registry->CreateKey(HKCU, "Software\\K\\Empty");
    registry->WriteValue(HKCU, "Software\\K", "a", Str("x \"y\" \\z"));
    registry->WriteValue(HKCU, "Software\\K", "n", Int(31));
    registry->WriteValue(HKCU, "Software\\K", "b", Bytes(TRegDataType::rdBinary, {1, 0xff}));
    registry->WriteValue(HKCU, "Software\\K", "e", Expand("A"));
    registry->WriteValue(HKCU, "Software\\K", "", Str("d"));
    EXPECT_EQ(ReadText(FUserFile), "Windows Registry Editor Version 5.00\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software]\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software\\K]\n"
                                   "\"a\"=\"x \\\"y\\\" \\\\z\"\n"
                                   "\"n\"=dword:0000001f\n"
                                   "\"b\"=hex:01,ff\n"
                                   "\"e\"=hex(2):41,00,00,00\n"
                                   "@=\"d\"\n"
                                   "\n"
                                   "[HKEY_CURRENT_USER\\Software\\K\\Empty]\n"
                                   "\n");
}

// Writing an existing name, in any case, replaces its data in its place; deleting removes it.
TEST_F(TRegistryHivesTest, KeepsValueOrderAndReplacesInPlace)
{
    auto registry = Open();
    registry->CreateKey(HKCU, FiltersKey);
    for (const char* name : {"Pascal", "Web", "All"})
        registry->WriteValue(HKCU, FiltersKey, name, Str(name));
    registry->WriteValue(HKCU, FiltersKey, "WEB", Str("*.html"));
    EXPECT_TRUE(registry->DeleteValue(HKCU, FiltersKey, "pascal"));
    EXPECT_FALSE(registry->DeleteValue(HKCU, FiltersKey, "pascal"));
    registry->WriteValue(HKCU, FiltersKey, "Pascal", Str("again"));

    auto reader = Open();
    EXPECT_EQ(reader->GetValueNames(HKCU, FiltersKey), (std::vector<std::string>{"Web", "All", "Pascal"}));
    EXPECT_EQ(reader->ReadValue(HKCU, FiltersKey, "web")->Text, "*.html");
}

// Key and value names match without regard to case, in every script, and keep the spelling
// they were created with.
TEST_F(TRegistryHivesTest, NamesAndKeysIgnoreCase)
{
    struct TRow {
        const char* Written;
        const char* Asked;
    };
    constexpr TRow Rows[] = {{"Filters", "FILTERS"}, {"Äpfel", "äPFEL"}, {"Σίσυφος", "σΊΣΥΦΟΣ"}, {"Привет", "пРИВЕТ"}};
    auto registry = Open();
    std::vector<std::string> created;
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Written);
        const std::string written = std::string("Software\\") + row.Written;
        const std::string asked = std::string("\\SOFTWARE\\") + row.Asked;
        registry->CreateKey(HKCU, written);
        EXPECT_TRUE(registry->CreateKey(HKCU, asked)); // the same key, not a second one
        created.push_back(row.Written);
        EXPECT_TRUE(registry->KeyExists(HKCU, asked));
        registry->WriteValue(HKCU, asked, row.Written, Str(row.Written));
        EXPECT_EQ(registry->ReadValue(HKCU, written, row.Asked)->Text, row.Written);
        EXPECT_EQ(registry->GetValueNames(HKCU, written), std::vector<std::string>{row.Written});
    }
    EXPECT_EQ(Open()->GetKeyNames(HKCU, "software"), created);
}

// A file saved by the Windows editor (UTF-16LE with its mark, CR LF) reads as well as UTF-8
// ones with or without a mark; the next save writes UTF-8 with LF and keeps every value,
// including one of a kind we do not know.
TEST_F(TRegistryHivesTest, ReadsFilesOfEveryEncoding)
{
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n"
                                u"\r\n"
                                u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN]\r\n"
                                u"\"ProcPath\"=\"C:\\\\Program Files\\\\TortoiseSVN\\\\bin\\\\TortoiseProc.exe\"\r\n"
                                u"\"Directory\"=hex(2):43,00,3a,00,5c,00,54,00,6f,00,72,00,74,00,6f,00,69,00,73,00,\\\r\n"
                                u"  65,00,00,00\r\n"
                                u"\"Version\"=dword:00010e00\r\n"
                                u"\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                                u"@=\"Größe\"\r\n"
                                u"\r\n";
    std::string utf8;
    for (char16_t unit : text) // the text above is Latin-1 only
        utf8 += unit < 0x80 ? std::string(1, static_cast<char>(unit))
                            : std::string{static_cast<char>(0xC0 | (unit >> 6)), static_cast<char>(0x80 | (unit & 0x3F))};
    std::string lf = utf8;
    std::erase(lf, '\r');
    const std::string key = "\\SOFTWARE\\TortoiseSVN";
    for (const std::string& file : {Utf16Le(text), "\xEF\xBB\xBF" + utf8, lf}) {
        SCOPED_TRACE(file.substr(0, 3));
        WriteText(FMachineFile, file);
        for (int pass = 0; pass < 2; ++pass) {
            auto registry = Open();
            EXPECT_EQ(registry->ReadValue(HKLM, key, "procpath")->Text,
                      "C:\\Program Files\\TortoiseSVN\\bin\\TortoiseProc.exe");
            EXPECT_EQ(Describe(registry->ReadValue(HKLM, key, "Directory")), Describe(Expand("C:\\Tortoise")));
            EXPECT_EQ(registry->ReadValue(HKLM, key, "Version")->Integer, 0x10e00u);
            EXPECT_EQ(Describe(registry->ReadValue(HKLM, key, "List")),
                      Describe(Bytes(TRegDataType::rdUnknown, {0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0})));
            EXPECT_EQ(registry->ReadValue(HKLM, key, "")->Text, "Größe");
            if (pass == 0)
                registry->WriteValue(HKLM, key, "Added", Str("1"));
        }
        const std::string saved = ReadText(FMachineFile);
        EXPECT_EQ(saved.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
        EXPECT_EQ(saved.find('\r'), std::string::npos);
        EXPECT_NE(saved.find("\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"), std::string::npos);
    }
}

// A hive that cannot be parsed is reported with its file and line on every use, and a failed
// write leaves it byte for byte as it was; the other roots go on working.
TEST_F(TRegistryHivesTest, BrokenHiveIsReportedAndNeverOverwritten)
{
    const std::string broken = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TortoiseSVN]\r\n"
                               "\"ProcPath\"=\"C:\\\\TortoiseProc.exe\"\r\n"
                               "\r\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
                               "ProcPath=oops\r\n";
    WriteText(FMachineFile, broken);
    const std::string expected = FMachineFile + "(7): expected '\"name\"=value'";
    auto registry = Open();
    const std::string key = "SOFTWARE\\TortoiseSVN";
    EXPECT_EQ(ErrorOf([&] { registry->ReadValue(HKLM, key, "ProcPath"); }), expected);
    EXPECT_EQ(ErrorOf([&] { registry->KeyExists(HKLM, key); }), expected);
    EXPECT_EQ(ErrorOf([&] { registry->WriteValue(HKLM, key, "ProcPath", Str("x")); }), expected);
    EXPECT_EQ(ErrorOf([&] { registry->CreateKey(HKLM, "New"); }), expected);
    EXPECT_EQ(ErrorOf([&] { registry->DeleteKey(HKLM, key); }), expected);
    EXPECT_EQ(ReadText(FMachineFile), broken);
    for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
        EXPECT_TRUE(entry.path() == FMachineFile || entry.path().filename() == "HKEY_LOCAL_MACHINE.reg.lock" ||
                    entry.path().filename() == "config")
            << entry.path();

    registry->CreateKey(HKCU, FiltersKey);
    EXPECT_TRUE(registry->KeyExists(HKCU, FiltersKey));
}

// Processes that write different values at the same time all land: each write reads, changes
// and saves the hive under the lock.
TEST_F(TRegistryHivesTest, ConcurrentWritersInSeveralProcessesAllLand)
{
    Open()->CreateKey(HKCU, FiltersKey);
    constexpr int Writers = 4;
    constexpr int ValuesEach = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                auto registry = Open();
                for (int i = 0; i < ValuesEach; ++i)
                    registry->WriteValue(HKCU, FiltersKey, "w" + std::to_string(writer) + "-" + std::to_string(i),
                                         Str(std::to_string(i)));
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto registry = Open();
    EXPECT_EQ(registry->GetValueNames(HKCU, FiltersKey).size(), static_cast<std::size_t>(Writers * ValuesEach));
    for (int writer = 0; writer < Writers; ++writer)
        for (int i = 0; i < ValuesEach; ++i)
            EXPECT_TRUE(registry->ReadValue(HKCU, FiltersKey, "w" + std::to_string(writer) + "-" + std::to_string(i)));
}

// Deleting a key removes everything under it and nothing beside it; the root stays.
TEST_F(TRegistryHivesTest, DeleteKeyRemovesSubKeys)
{
    auto registry = Open();
    registry->CreateKey(HKCU, "A\\B\\C\\D");
    registry->CreateKey(HKCU, "A\\Beside");
    registry->WriteValue(HKCU, "A\\B\\C", "v", Str("1"));
    EXPECT_TRUE(registry->DeleteKey(HKCU, "a\\b"));
    EXPECT_FALSE(registry->DeleteKey(HKCU, "A\\B"));
    EXPECT_FALSE(registry->DeleteKey(HKCU, ""));
    auto reader = Open();
    for (posix::TRegistryHives* hives : {registry.get(), reader.get()}) {
        EXPECT_FALSE(hives->KeyExists(HKCU, "A\\B\\C"));
        EXPECT_FALSE(hives->KeyExists(HKCU, "A\\B"));
        EXPECT_EQ(hives->GetKeyNames(HKCU, "A"), std::vector<std::string>{"Beside"});
    }
    registry->CreateKey(HKCU, "A\\B");
    EXPECT_TRUE(registry->GetKeyNames(HKCU, "A\\B").empty()); // nothing of the old key comes back
}

// A missing hive is an empty root that reading does not create; the first write creates the
// file and its folder, and a value can only be written into an existing key.
TEST_F(TRegistryHivesTest, MissingHiveIsAnEmptyRoot)
{
    auto registry = Open();
    EXPECT_FALSE(registry->KeyExists(HKCU, FiltersKey));
    EXPECT_TRUE(registry->KeyExists(HKCU, ""));
    EXPECT_TRUE(registry->GetValueNames(HKCU, FiltersKey).empty());
    EXPECT_FALSE(registry->ReadValue(HKCU, FiltersKey, "x"));
    EXPECT_FALSE(registry->DeleteValue(HKCU, FiltersKey, "x"));
    EXPECT_FALSE(registry->DeleteKey(HKCU, FiltersKey));
    EXPECT_FALSE(std::filesystem::exists(FFolder.Path("config")));

    EXPECT_EQ(ErrorOf([&] { registry->WriteValue(HKCU, FiltersKey, "x", Str("1")); }),
              "The key HKEY_CURRENT_USER\\Software\\KavrinDelphi2010\\Filters does not exist");
    EXPECT_TRUE(registry->CreateKey(HKCU, FiltersKey));
    EXPECT_TRUE(std::filesystem::is_regular_file(FUserFile));
    registry->WriteValue(HKCU, FiltersKey, "x", Str("1"));
    EXPECT_EQ(Open()->ReadValue(HKCU, FiltersKey, "x")->Text, "1");
}

// Names holding a line break could not be stored on their line of the file; they are refused
// and nothing is written.
TEST_F(TRegistryHivesTest, RefusesNamesWithLineBreaks)
{
    auto registry = Open();
    registry->CreateKey(HKCU, "K");
    const std::string before = ReadText(FUserFile);
    EXPECT_THROW(registry->WriteValue(HKCU, "K", "a\nb", Str("1")), host::ERegistryException);
    EXPECT_THROW(registry->CreateKey(HKCU, "K\\a\r\nb"), host::ERegistryException);
    EXPECT_EQ(ReadText(FUserFile), before);
}

// A reader sees what other writers saved, an edit in place that keeps the file's size and
// modification time, and a removed file.
TEST_F(TRegistryHivesTest, SeesChangesMadeByOthers)
{
    auto reader = Open();
    auto writer = Open();
    writer->CreateKey(HKCU, "K");
    writer->WriteValue(HKCU, "K", "x", Str("1"));
    EXPECT_EQ(reader->ReadValue(HKCU, "K", "x")->Text, "1");
    writer->WriteValue(HKCU, "K", "x", Str("2"));
    EXPECT_EQ(reader->ReadValue(HKCU, "K", "x")->Text, "2");

    // An old file is read once and then trusted until its stamp changes.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(FUserFile, longAgo);
    EXPECT_EQ(reader->ReadValue(HKCU, "K", "x")->Text, "2");
    std::string text = ReadText(FUserFile);
    text.replace(text.find("\"2\""), 3, "\"3\"");
    std::ofstream(FUserFile, std::ios::binary | std::ios::in) << text;
    std::filesystem::last_write_time(FUserFile, longAgo);
    EXPECT_EQ(reader->ReadValue(HKCU, "K", "x")->Text, "3");

    std::filesystem::remove(FUserFile);
    EXPECT_FALSE(reader->KeyExists(HKCU, "K"));
}

// Sets environment variables for one test and puts the old values back.
class TScopedEnvironment {
public:
    void Set(const char* aName, const char* aValue)
    {
        const char* old = std::getenv(aName);
        FSaved.emplace_back(aName, old ? std::optional<std::string>(old) : std::nullopt);
        if (aValue)
            ::setenv(aName, aValue, 1);
        else
            ::unsetenv(aName);
    }
    ~TScopedEnvironment()
    {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

// The hives lie where the XDG rules put them, unless the environment or the constructor
// names other files; the other roots lie beside the current user's hive.
TEST(RegistryHiveFiles, FollowEnvironmentAndConstructor)
{
    struct TRow {
        const char* Home;
        const char* ConfigHome;
        const char* UserVariable;
        const char* MachineVariable;
        const char* UserGiven;
        std::string User;
        std::string Machine;
        std::string Users;
    };
    const TRow Rows[] = {
        {"/h", "/x", nullptr, nullptr, "", "/x/kavrin/registry/HKEY_CURRENT_USER.reg",
         "/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg", "/x/kavrin/registry/HKEY_USERS.reg"},
        {"/h", nullptr, nullptr, nullptr, "", "/h/.config/kavrin/registry/HKEY_CURRENT_USER.reg",
         "/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg", "/h/.config/kavrin/registry/HKEY_USERS.reg"},
        {"/h", "relative", nullptr, nullptr, "", "/h/.config/kavrin/registry/HKEY_CURRENT_USER.reg",
         "/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg", "/h/.config/kavrin/registry/HKEY_USERS.reg"},
        {"/h", "/x", "/e/user.reg", "/e/machine.reg", "", "/e/user.reg", "/e/machine.reg", "/e/HKEY_USERS.reg"},
        {"/h", "/x", "/e/user.reg", "/e/machine.reg", "/given/u.reg", "/given/u.reg", "/e/machine.reg",
         "/given/HKEY_USERS.reg"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.User);
        TScopedEnvironment environment;
        environment.Set("HOME", row.Home);
        environment.Set("XDG_CONFIG_HOME", row.ConfigHome);
        environment.Set("KAVRIN_HKCU_FILE", row.UserVariable);
        environment.Set("KAVRIN_HKLM_FILE", row.MachineVariable);
        const posix::TRegistryHives hives(row.UserGiven);
        EXPECT_EQ(hives.HiveFile(HKCU), row.User);
        EXPECT_EQ(hives.HiveFile(HKLM), row.Machine);
        EXPECT_EQ(hives.HiveFile(TRegRootKey::HKEY_USERS), row.Users);
    }
}

} // namespace
