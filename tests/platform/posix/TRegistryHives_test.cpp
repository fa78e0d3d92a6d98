#include "platform/posix/TRegistryHives.h"

#include "BoundedChild.h"
#include "FolderWatch.h"
#include "PosixTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>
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

// The filters saved in round aRound: their number, the names and the data change from round to
// round, and "Round" tells which round a key holds.
std::vector<std::pair<std::string, TRegValue>> RoundValues(int aRound)
{
    std::vector<std::pair<std::string, TRegValue>> values{{"Round", Str(std::to_string(aRound))}};
    for (int i = 0; i < 1 + aRound % 6; ++i)
        values.emplace_back("Filter " + std::to_string((aRound + i) % 8), Str("*.r" + std::to_string(aRound) + "-" + std::to_string(i)));
    return values;
}

// The round whose values aKey holds exactly, in order; none for any other content.
std::optional<int> HeldRound(host::IRegistry& aRegistry, const std::string& aKey)
{
    const std::optional<TRegValue> round = aRegistry.ReadValue(HKCU, aKey, "Round");
    if (!round)
        return std::nullopt;
    const int number = std::atoi(round->Text.c_str());
    std::vector<std::string> names;
    for (const auto& [name, value] : RoundValues(number)) {
        if (Describe(aRegistry.ReadValue(HKCU, aKey, name)) != Describe(value))
            return std::nullopt;
        names.push_back(name);
    }
    if (aRegistry.GetValueNames(HKCU, aKey) != names)
        return std::nullopt;
    return number;
}

// Runs aBody in a child process, which exits with 0 when aBody answers true.
pid_t StartChild(const std::function<bool()>& aBody)
{
    const pid_t child = ::fork();
    if (child == 0) {
        bool done = false;
        try {
            done = aBody();
        } catch (...) {
        }
        ::_exit(done ? 0 : 1);
    }
    return child;
}

bool ChildSucceeded(pid_t aChild)
{
    int status = -1;
    return aChild > 0 && ::waitpid(aChild, &status, 0) == aChild && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The temporary files of saves beside aFile.
std::vector<std::string> TempFilesBeside(const std::string& aFile)
{
    const std::string prefix = "." + std::filesystem::path(aFile).filename().string() + ".tmp";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(aFile).parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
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

// The file is the editor's text format exactly: parents first, a section for every key that
// holds values or has no sub-keys (the sections below a key without values create it again).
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

// Every kind of damaged hive is refused with its file and line and a short message, the file
// left byte for byte as it was by the failed load and by a write tried after it.
TEST_F(TRegistryHivesTest, BadHiveFilesAreRefusedAndKept)
{
    const std::string header = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"kept\"=\"1\"\n";
    auto deepKey = [](std::size_t aLevels) {
        std::string line = "[HKEY_CURRENT_USER";
        for (std::size_t i = 0; i < aLevels; ++i)
            line += "\\k";
        return line + "]\n";
    };
    struct TRow {
        const char* Name;
        std::string Text;
        int Line;
        const char* Reason;
    };
    const TRow Rows[] = {
        {"truncated inside a line", header + "\"n\"=dword:0000", 5, "the file is cut short"},
        {"truncated after a continuation", header + "\"b\"=hex:01,02,\\\n\n", 6, "expected hex bytes after the '\\'"},
        {"truncated after a comma", header + "\"b\"=hex:01,02,\n", 5, "hex bytes end with ','"},
        {"wrong header", "Windows Registry Editor Version 4.00\n\n[HKEY_CURRENT_USER\\K]\n", 1, "expected 'Windows"},
        {"unterminated quote", header + "\"open\"=\"text\n", 5, "unterminated text"},
        {"invalid UTF-8 C3 28 in a name", header + "\"\xC3\x28\"=\"1\"\n", 5, "not valid UTF-8"},
        {"invalid UTF-8 FF in data", header + "\"a\"=\"\xFF\"\n", 5, "not valid UTF-8"},
        {"overlong form in a key", header + "[HKEY_CURRENT_USER\\\xC0\xAF]\n", 5, "not valid UTF-8"},
        {"surrogate in data", header + "\"a\"=\"\xED\xA0\x80\"\n", 5, "not valid UTF-8"},
        {"UTF-16 cut in a unit", std::string("\xFF\xFE" "W\0\n\0x", 7), 2, "not valid UTF-16"},
        {"NUL in a name", header + std::string("\"a\0b\"=\"1\"\n", 10), 5, "a NUL character"},
        {"NUL in data", header + "\n" + std::string("\"a\"=\"\0\"\n", 8), 6, "a NUL character"},
        {"a 10 MB line", header + "\"big\"=hex:" + std::string(10'000'000, '7') + "\n", 5, "expected a hex byte, found '777"},
        {"keys 513 levels deep", header + deepKey(513), 5, "key deeper than 512 levels"},
        {"keys 300,000 levels deep", header + deepKey(300'000), 5, "key deeper than 512 levels"},
        {"a key name of 256 characters", header + "[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\n", 5,
         "key name longer than 255 characters"},
        {"a value name of 16,384 characters", header + "\"" + std::string(16384, 'v') + "\"=\"1\"\n", 5,
         "value name longer than 16383 characters"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        std::filesystem::create_directories(std::filesystem::path(FUserFile).parent_path());
        WriteText(FUserFile, row.Text);
        auto registry = Open();
        const std::string message = ErrorOf([&] { registry->ReadValue(HKCU, "K", "kept"); });
        EXPECT_EQ(message.rfind(FUserFile + "(" + std::to_string(row.Line) + "): ", 0), 0u) << message;
        EXPECT_NE(message.find(row.Reason), std::string::npos) << message;
        EXPECT_LE(message.size(), FUserFile.size() + 100) << message;
        EXPECT_EQ(ErrorOf([&] { registry->ReplaceValues(HKCU, "K", {{"kept", Str("2")}}); }), message);
        EXPECT_EQ(ReadText(FUserFile), row.Text);
        EXPECT_EQ(TempFilesBeside(FUserFile), std::vector<std::string>{});
    }
}

// A hive at the registry's limits (512 levels of keys with names of 255 characters, a value name
// of 16,383) loads, and a save stays about as large as the file read: a section is written only
// for a key with values or without sub-keys, so no long path is repeated for each level.
TEST_F(TRegistryHivesTest, HiveAtTheLimitsLoadsAndSavesWithoutGrowing)
{
    std::string deepest;
    for (int level = 0; level < 512; ++level)
        deepest += "\\" + std::string(254, level % 2 ? 'k' : 'K') + "\xC3\xA4"; // ä is one character
    const std::string root = "[HKEY_CURRENT_USER";
    const std::string text = "Windows Registry Editor Version 5.00\n\n" + root + deepest + "]\n\"" +
                             std::string(16383, 'v') + "\"=\"deep\"\n\n" + root + deepest.substr(0, 257 * 300) +
                             "\\Beside]\n\n";
    std::filesystem::create_directories(std::filesystem::path(FUserFile).parent_path());
    WriteText(FUserFile, text);
    const std::string key = deepest.substr(1);

    auto registry = Open();
    EXPECT_EQ(registry->ReadValue(HKCU, key, std::string(16383, 'V'))->Text, "deep");
    registry->WriteValue(HKCU, key, "added", Str("1"));
    const std::string saved = ReadText(FUserFile);
    EXPECT_LE(saved.size(), text.size() + 20);
    auto reader = Open();
    EXPECT_EQ(reader->GetValueNames(HKCU, key), (std::vector<std::string>{std::string(16383, 'v'), "added"}));
    EXPECT_TRUE(reader->KeyExists(HKCU, deepest.substr(1, 257 * 300 - 1) + "\\beside"));
    EXPECT_THROW(registry->CreateKey(HKCU, key + "\\one more"), host::ERegistryException);
    EXPECT_EQ(ReadText(FUserFile), saved);
}

// Processes that save at the same time never lose each other's work, and the file always
// loads: each save reads, changes and writes the hive under the lock. Each writer reads its own
// work back from the file after every save.
TEST_F(TRegistryHivesTest, ConcurrentWritersInSeveralProcessesAllLand)
{
    struct TRow {
        const char* Name;
        int Writers;
        int Rounds;
        std::function<void(host::IRegistry&, int aWriter, int aRound)> Save;
        // Whether the registry holds all that aWriter saved up to aRound.
        std::function<bool(host::IRegistry&, int aWriter, int aRound)> Holds;
    };
    auto valueName = [](int aWriter, int aRound) { return "w" + std::to_string(aWriter) + "-" + std::to_string(aRound); };
    auto ownKey = [](int aWriter) { return std::string(FiltersKey) + "\\Writer" + std::to_string(aWriter); };
    const TRow Rows[] = {
        {"WriteValue, a value each round", 4, 25,
         [&](host::IRegistry& r, int w, int i) { r.WriteValue(HKCU, FiltersKey, valueName(w, i), Str(std::to_string(i))); },
         [&](host::IRegistry& r, int w, int i) {
             for (int j = 0; j <= i; ++j)
                 if (!r.ReadValue(HKCU, FiltersKey, valueName(w, j)))
                     return false;
             return true;
         }},
        {"ReplaceValues, each writer its own key", 2, 1000,
         [&](host::IRegistry& r, int w, int i) { r.ReplaceValues(HKCU, ownKey(w), RoundValues(i)); },
         [&](host::IRegistry& r, int w, int i) { return HeldRound(r, ownKey(w)) == i; }},
    };
    const posix_test::TTempFolder memory(posix_test::MemoryFolder()); // thousands of saves
    FUserFile = memory.Path("HKEY_CURRENT_USER.reg");
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        std::filesystem::remove(FUserFile);
        Open()->CreateKey(HKCU, FiltersKey);
        std::vector<pid_t> children;
        for (int writer = 0; writer < row.Writers; ++writer) {
            children.push_back(StartChild([&] {
                auto registry = Open();
                for (int i = 0; i < row.Rounds; ++i) {
                    row.Save(*registry, writer, i);
                    if (!row.Holds(*Open(), writer, i))
                        return false;
                }
                return true;
            }));
        }
        for (pid_t child : children)
            EXPECT_TRUE(ChildSucceeded(child));
        auto registry = Open();
        for (int writer = 0; writer < row.Writers; ++writer)
            EXPECT_TRUE(row.Holds(*registry, writer, row.Rounds - 1)) << writer;
    }
}

// A process killed with SIGKILL at a random moment while it saves one set of filters after
// another leaves the file holding exactly the set of its last finished save or of the one it was
// in, never a mix, a part or nothing, 1,000 times over; a later save removes the temporary files
// that the killed saves left behind.
TEST_F(TRegistryHivesTest, ReplaceValuesSurvivesSigkillAtAnyMoment)
{
    const posix_test::TTempFolder memory(posix_test::MemoryFolder()); // thousands of saves
    FUserFile = memory.Path("HKEY_CURRENT_USER.reg");
    // The kills fall within the first two saves of each child, however fast this machine saves.
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 5; ++round)
        Open()->ReplaceValues(HKCU, FiltersKey, RoundValues(0));
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
    long maxDelay = std::max<long>(2 * static_cast<long>(saveTime.count()), 1);
    std::mt19937 random(20240611);
    int held = 0;
    int killedWithin = 0; // kills that found the child after a save of its own had finished
    int killedWithinBefore = 0;
    for (int kill = 0; kill < 1000; ++kill) {
        // A loaded machine saves slower than the first saves showed: when too few kills of the
        // last hundred fell into the child's saves, give the child longer.
        if (kill > 0 && kill % 100 == 0) {
            if (killedWithin - killedWithinBefore < 20)
                maxDelay *= 2;
            killedWithinBefore = killedWithin;
        }
        std::uniform_int_distribution<long> delay(0, maxDelay);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const int first = held + 1;
        const pid_t child = StartChild([&] {
            ::close(pipe[0]);
            auto registry = Open();
            for (int round = first - 1;; ++round) {
                // first - 1: ready to save; after that each round as it is saved
                if (::write(pipe[1], &round, sizeof round) != sizeof round)
                    return false;
                registry->ReplaceValues(HKCU, FiltersKey, RoundValues(round + 1));
            }
        });
        ASSERT_GT(child, 0);
        ::close(pipe[1]);
        int finished = held; // the last round the child reported saved
        ASSERT_EQ(::read(pipe[0], &finished, sizeof finished), static_cast<ssize_t>(sizeof finished));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        for (int round = 0; ::read(pipe[0], &round, sizeof round) == sizeof round;)
            finished = round;
        ::close(pipe[0]);
        std::optional<int> round;
        ASSERT_NO_THROW(round = HeldRound(*Open(), FiltersKey)) << "kill " << kill << ": the file does not load";
        ASSERT_TRUE(round == finished || round == finished + 1)
            << "kill " << kill << ": the file holds " << (round ? std::to_string(*round) : "a mix") << " after round "
            << finished;
        killedWithin += finished > held ? 1 : 0;
        held = *round;
    }
    EXPECT_GT(killedWithin, 100); // the kills fell into the saves, not only before the first
    Open()->WriteValue(HKCU, FiltersKey, "after", Str("1"));
    EXPECT_EQ(TempFilesBeside(FUserFile), std::vector<std::string>{});
}

// A save removes the temporary files of saves whose process has gone, and leaves those of a
// running process and files of other names alone.
TEST_F(TRegistryHivesTest, SaveRemovesTemporaryFilesOfKilledSaves)
{
    Open()->CreateKey(HKCU, "K");
    const pid_t gone = StartChild([] { return true; });
    ASSERT_TRUE(ChildSucceeded(gone));
    const std::string folder = std::filesystem::path(FUserFile).parent_path().string() + "/";
    const std::string stale = ".HKEY_CURRENT_USER.reg.tmp" + std::to_string(gone) + "-12345";
    const std::vector<std::string> kept = {".HKEY_CURRENT_USER.reg.tmp" + std::to_string(::getpid()) + "-1",
                                           ".HKEY_CURRENT_USER.reg.tmpx-1", ".OTHER.reg.tmp" + std::to_string(gone) + "-1"};
    for (const std::string& name : kept)
        WriteText(folder + name, "x");
    WriteText(folder + stale, "half a save");
    Open()->WriteValue(HKCU, "K", "v", Str("1"));
    EXPECT_FALSE(std::filesystem::exists(folder + stale));
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
}

// ReplaceValues leaves the key holding exactly the values given, in their order, a repeated name
// once in its first place with its last data; it creates a missing key with its parents, keeps
// sub-keys and touches no other key.
TEST_F(TRegistryHivesTest, ReplaceValuesLeavesExactlyTheGivenValues)
{
    const std::string sub = std::string(FiltersKey) + "\\Sub";
    const std::string beside = "Software\\KavrinDelphi2010\\Beside";
    auto registry = Open();
    registry->CreateKey(HKCU, sub);
    registry->CreateKey(HKCU, beside);
    registry->WriteValue(HKCU, sub, "inner", Str("kept"));
    registry->WriteValue(HKCU, beside, "Pascal", Str("kept"));
    for (const char* name : {"Old", "Pascal", "Web"})
        registry->WriteValue(HKCU, FiltersKey, name, Str("old"));

    registry->ReplaceValues(HKCU, FiltersKey,
                            {{"Web", Str("*.html")}, {"Pascal", Str("*.pas")}, {"Count", Int(3)}, {"PASCAL", Str("*.dpr")}});
    registry->ReplaceValues(HKCU, "Software\\New\\Deep", {{"a", Str("1")}});
    registry->ReplaceValues(HKCU, beside + "\\Empty", {});

    auto reader = Open();
    for (posix::TRegistryHives* hives : {registry.get(), reader.get()}) {
        EXPECT_EQ(hives->GetValueNames(HKCU, FiltersKey), (std::vector<std::string>{"Web", "Pascal", "Count"}));
        EXPECT_EQ(hives->ReadValue(HKCU, FiltersKey, "pascal")->Text, "*.dpr");
        EXPECT_EQ(hives->ReadValue(HKCU, FiltersKey, "Count")->Integer, 3u);
        EXPECT_EQ(hives->GetKeyNames(HKCU, FiltersKey), std::vector<std::string>{"Sub"});
        EXPECT_EQ(hives->ReadValue(HKCU, sub, "inner")->Text, "kept");
        EXPECT_EQ(hives->ReadValue(HKCU, beside, "Pascal")->Text, "kept");
        EXPECT_EQ(hives->ReadValue(HKCU, "Software\\New\\Deep", "a")->Text, "1");
        EXPECT_TRUE(hives->KeyExists(HKCU, beside + "\\Empty"));
        EXPECT_TRUE(hives->GetValueNames(HKCU, beside + "\\Empty").empty());
    }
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

// What the file could not hold or the reader would refuse to read back is refused before
// anything is written: line breaks in names, text that is not UTF-8 or holds NUL, and more than
// the registry's limits (512 levels, key names of 255 characters, value names of 16,383).
TEST_F(TRegistryHivesTest, RefusesWhatTheFileCouldNotHold)
{
    const std::string tooDeep = [] {
        std::string key = "K";
        for (int i = 0; i < 512; ++i)
            key += "\\k";
        return key;
    }();
    struct TRow {
        const char* Name;
        std::function<void(posix::TRegistryHives&)> Write;
    };
    const TRow Rows[] = {
        {"line break in a value name", [](auto& r) { r.WriteValue(HKCU, "K", "a\nb", Str("1")); }},
        {"line break in a key name", [](auto& r) { r.CreateKey(HKCU, "K\\a\r\nb"); }},
        {"value name not UTF-8", [](auto& r) { r.WriteValue(HKCU, "K", "\xC3\x28", Str("1")); }},
        {"NUL in a value name", [](auto& r) { r.WriteValue(HKCU, "K", std::string("a\0b", 3), Str("1")); }},
        {"key name overlong form", [](auto& r) { r.CreateKey(HKCU, "K\\\xC0\xAF"); }},
        {"text with a stray byte", [](auto& r) { r.WriteValue(HKCU, "K", "a", Str("x\xFF")); }},
        {"expand text with a surrogate", [](auto& r) { r.WriteValue(HKCU, "K", "a", Expand("\xED\xA0\x80")); }},
        {"NUL in a text", [](auto& r) { r.WriteValue(HKCU, "K", "a", Str(std::string("x\0y", 3))); }},
        {"key name of 256 characters", [](auto& r) { r.CreateKey(HKCU, "K\\" + std::string(256, 'k')); }},
        {"value name of 16,384 characters", [](auto& r) { r.WriteValue(HKCU, "K", std::string(16384, 'v'), Str("1")); }},
        {"key 513 levels deep", [&](auto& r) { r.CreateKey(HKCU, tooDeep); }},
        {"one bad value among good ones",
         [](auto& r) { r.ReplaceValues(HKCU, "K", {{"good", Str("1")}, {"bad", Str("\xC3")}}); }},
        {"replacing in a key too deep", [&](auto& r) { r.ReplaceValues(HKCU, tooDeep, {{"a", Str("1")}}); }},
    };
    auto registry = Open();
    registry->CreateKey(HKCU, "K");
    registry->WriteValue(HKCU, "K", "kept", Str("1"));
    const std::string before = ReadText(FUserFile);
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_THROW(row.Write(*registry), host::ERegistryException);
        EXPECT_EQ(ReadText(FUserFile), before);
    }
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

// A hive that is a symbolic link (through a chain of links, relative and absolute) is saved
// through it: the links stay links, and the file they lead to holds the change with its
// permissions, nothing left beside it or beside the link.
TEST_F(TRegistryHivesTest, SavesThroughSymbolicLinks)
{
    namespace fs = std::filesystem;
    const std::string file = FFolder.Path("dotfiles/kavrin.reg");
    fs::create_directories(FFolder.Path("dotfiles"));
    fs::create_directories(fs::path(FUserFile).parent_path());
    WriteText(file, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n\"old\"=\"0\"\n\n");
    ::chmod(file.c_str(), 0600);
    fs::create_symlink(file, FFolder.Path("dotfiles/middle.reg"));
    fs::create_symlink("../../dotfiles/middle.reg", FUserFile);

    Open()->WriteValue(HKCU, "K", "new", Str("1"));
    EXPECT_TRUE(fs::is_symlink(FUserFile));
    EXPECT_EQ(fs::read_symlink(FUserFile), "../../dotfiles/middle.reg");
    EXPECT_TRUE(fs::is_symlink(FFolder.Path("dotfiles/middle.reg")));
    EXPECT_NE(ReadText(file).find("\"new\"=\"1\""), std::string::npos) << ReadText(file);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Open()->GetValueNames(HKCU, "K"), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(TempFilesBeside(file), std::vector<std::string>{});
    EXPECT_EQ(TempFilesBeside(FUserFile), std::vector<std::string>{});
}

// A hive whose name is as long as the file system takes is saved and read back: its lock and
// the file written beside it get names that fit.
TEST_F(TRegistryHivesTest, HiveWithTheLongestNameSaves)
{
    FUserFile = FFolder.Path(std::string(251, 'h') + ".reg");
    Open()->CreateKey(HKCU, "K");
    Open()->WriteValue(HKCU, "K", "v", Str("1"));
    EXPECT_EQ(Open()->ReadValue(HKCU, "K", "v")->Text, "1");
    std::size_t beside = 0; // the lock; no temporary file stays
    for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
        beside += entry.path() != FUserFile;
    EXPECT_EQ(beside, 1u);
}

// A hive that is no regular file (a FIFO, a device) or is larger than 64 MB is refused at once,
// with its name and the reason, on reading and on writing, and nothing is written.
TEST_F(TRegistryHivesTest, SpecialOrHugeHiveIsRefusedAtOnce)
{
    const std::string pipe = FFolder.Path("pipe.reg");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = FFolder.Path("huge.reg");
    WriteText(huge, "Windows Registry Editor Version 5.00\n");
    ASSERT_EQ(::truncate(huge.c_str(), (off_t(64) << 20) + 1), 0);
    struct TRow {
        std::string File;
        const char* Reason;
        bool Write; // a write is tried as well (not beside a device: its lock would be made there)
    };
    const TRow Rows[] = {{pipe, "a FIFO, not a regular file", true},
                         {"/dev/zero", "a character device, not a regular file", false},
                         {huge, "larger than 64 MB", true}};
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.File);
        for (bool write : {false, row.Write}) {
            const posix_test::TBoundedOutcome outcome = posix_test::RunBounded([&] {
                posix::TRegistryHives hives(row.File);
                if (write)
                    hives.WriteValue(HKCU, "", "v", Str("1"));
                else
                    hives.ReadValue(HKCU, "K", "v");
            });
            ASSERT_TRUE(outcome.Ended) << "the hive's use did not end";
            EXPECT_NE(outcome.Thrown.find(row.File), std::string::npos) << outcome.Thrown;
            EXPECT_NE(outcome.Thrown.find(row.Reason), std::string::npos) << outcome.Thrown;
            EXPECT_LT(outcome.Seconds, 2.0);
        }
    }
    EXPECT_EQ(std::filesystem::file_size(huge), (std::uintmax_t(64) << 20) + 1);
}

// A save followed by many reads parses the file once in each reader, the saving one too, however
// soon after the save they come: a change is told by the file's inode, size and times.
TEST_F(TRegistryHivesTest, ReadsAfterASaveParseTheFileOnce)
{
    auto writer = Open();
    writer->CreateKey(HKCU, "K");
    auto reader = Open();
    EXPECT_FALSE(reader->ReadValue(HKCU, "K", "v"));
    // Each open is followed by its close, so the kernel reports every open on its own.
    posix_test::TFolderWatch watch(std::filesystem::path(FUserFile).parent_path().string(),
                                   IN_OPEN | IN_CLOSE_NOWRITE);
    writer->WriteValue(HKCU, "K", "v", Str("1"));
    watch.Take(); // the save's own read
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(writer->ReadValue(HKCU, "K", "v")->Text, "1");
        EXPECT_EQ(reader->ReadValue(HKCU, "K", "v")->Text, "1");
    }
    EXPECT_EQ(watch.Count(IN_OPEN, "HKEY_CURRENT_USER.reg"), 2u);
}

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
        posix_test::TScopedEnvironment environment;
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
