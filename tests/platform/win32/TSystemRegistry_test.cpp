// The system's registry through the wide API, on stand-in root keys of the test's own in the
// prefix's real HKEY_CURRENT_USER.
#include "platform/win32/TSystemRegistry.h"

#include "WinTestSupport.h"

#include "platform/win32/WinApi.h"

#include <algorithm>
#include <atomic>

using host::TRegDataType;
using host::TRegRootKey;
using host::TRegValue;
using win32::TSystemRegistry;

namespace {

constexpr auto User = TRegRootKey::HKEY_CURRENT_USER;
constexpr auto Machine = TRegRootKey::HKEY_LOCAL_MACHINE;

class SystemRegistry : public ::testing::Test {
protected:
    SystemRegistry() : Registry(StandIn) {}
    ~SystemRegistry() override { TSystemRegistry().DeleteKey(User, StandIn); }

    // The stand-in of a key of the user's root, opened natively.
    HKEY OpenNative(const std::string& aKey) const
    {
        HKEY key = nullptr;
        const std::wstring path = win32::ToWide(StandIn + "\\HKEY_CURRENT_USER\\" + aKey);
        return ::RegOpenKeyExW(win32::SystemCurrentUser, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS
                   ? key
                   : nullptr;
    }
    std::vector<std::string> SortedNames(const std::string& aKey)
    {
        std::vector<std::string> names = Registry.GetValueNames(User, aKey);
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string NewStandIn()
    {
        static std::atomic<unsigned> counter{0};
        return "Software\\KavrinTests\\Registry-" + std::to_string(::GetCurrentProcessId()) + "-" +
               std::to_string(++counter);
    }

    const std::string StandIn = NewStandIn();
    TSystemRegistry Registry;
};

// A name in upper case (ASCII), to read it back by another spelling.
std::string Upper(std::string aName)
{
    for (char& c : aName)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return aName;
}

TRegValue Typed(TRegDataType aType)
{
    TRegValue value;
    value.Type = aType;
    return value;
}

} // namespace

// Keys are made with their parents and found again however the path is written; values of each
// kind read back as written, names without regard to case; deleting answers whether there was
// something to delete, and a root is never deleted.
TEST_F(SystemRegistry, KeysAndValuesReadBackAsWritten)
{
    EXPECT_TRUE(Registry.CreateKey(User, "\\Software\\\\Kavrin\\Filters"));
    EXPECT_TRUE(Registry.KeyExists(User, "software\\KAVRIN\\filters\\"));
    EXPECT_FALSE(Registry.KeyExists(Machine, "Software\\Kavrin"));
    EXPECT_EQ(Registry.GetKeyNames(User, "Software"), std::vector<std::string>{"Kavrin"});

    TRegValue number = Typed(TRegDataType::rdInteger);
    number.Integer = 0xFFFFFFFFu;
    TRegValue expand = Typed(TRegDataType::rdExpandString);
    expand.Text = "%TEMP%\\x";
    TRegValue binary = Typed(TRegDataType::rdBinary);
    binary.Binary = {0, 1, 0xFF, 0};
    struct Row {
        const char* Name;
        TRegValue Value;
    };
    const Row rows[] = {{"Text", TRegValue::String("*.pas;Ünïcødé ✓ 😀")},
                        {"Empty", TRegValue::String("")},
                        {"Expand", expand},
                        {"Number", number},
                        {"Bytes", binary}};
    const std::string key = "Software\\Kavrin\\Filters";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Registry.WriteValue(User, key, row.Name, row.Value);
        const auto read = Registry.ReadValue(User, key, Upper(row.Name));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Type, row.Value.Type);
        EXPECT_EQ(read->Text, row.Value.Text);
        EXPECT_EQ(read->Integer, row.Value.Integer);
        EXPECT_EQ(read->Binary, row.Value.Binary);
    }
    EXPECT_EQ(SortedNames(key), (std::vector<std::string>{"Bytes", "Empty", "Expand", "Number", "Text"}));
    EXPECT_FALSE(Registry.ReadValue(User, key, "Missing"));
    EXPECT_FALSE(Registry.ReadValue(User, "Software\\Missing", "Text"));

    EXPECT_TRUE(Registry.DeleteValue(User, key, "TEXT"));
    EXPECT_FALSE(Registry.DeleteValue(User, key, "Text"));
    EXPECT_FALSE(Registry.DeleteKey(User, ""));
    EXPECT_TRUE(Registry.DeleteKey(User, "Software\\Kavrin"));
    EXPECT_FALSE(Registry.DeleteKey(User, "Software\\Kavrin"));
    EXPECT_FALSE(Registry.KeyExists(User, key));
}

// A value of a kind the package does not know reads as its bytes and, written back as such,
// keeps its type; writing needs the key; what the registry cannot hold is refused before
// anything changes.
TEST_F(SystemRegistry, UnknownKindsAndRefusedWrites)
{
    Registry.CreateKey(User, "K");
    const HKEY native = OpenNative("K");
    ASSERT_TRUE(native);
    const unsigned long long quad = 0x0102030405060708ull;
    ::RegSetValueExW(native, L"Quad", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&quad), sizeof quad);
    auto read = Registry.ReadValue(User, "K", "Quad");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Type, TRegDataType::rdUnknown);
    EXPECT_EQ(read->Binary, (std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    read->Binary = {1, 0, 0, 0, 0, 0, 0, 0};
    Registry.WriteValue(User, "K", "Quad", *read);
    DWORD type = 0;
    ::RegQueryValueExW(native, L"Quad", nullptr, &type, nullptr, nullptr);
    EXPECT_EQ(type, static_cast<DWORD>(REG_QWORD));
    ::RegCloseKey(native);

    EXPECT_THROW(Registry.WriteValue(User, "Missing", "A", TRegValue::String("x")), host::ERegistryException);
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"Bad\xFF", "x"},
                                     {"A", "bad\xC3"},
                                     {"A", std::string("nul\0inside", 10)}}) {
        EXPECT_THROW(Registry.WriteValue(User, "K", name, TRegValue::String(text)), host::ERegistryException);
        EXPECT_THROW(Registry.ReplaceValues(User, "K", {{name, TRegValue::String(text)}}), host::ERegistryException);
    }
    EXPECT_EQ(Registry.GetValueNames(User, "K"), std::vector<std::string>{"Quad"}) << "nothing written";
    try {
        Registry.WriteValue(User, "Missing", "A", TRegValue::String("x"));
    } catch (const host::ERegistryException& error) {
        EXPECT_NE(std::string(error.what()).find("HKEY_CURRENT_USER\\Missing"), std::string::npos) << error.what();
    }
}

// ReplaceValues leaves exactly the values given (a later one of a name replacing the earlier),
// makes the key and its parents when missing, and keeps the sub-keys with their own values; a
// reader that held the key open finds the old state deleted, never a mix, and nothing of the swap
// is left beside the key.
TEST_F(SystemRegistry, ReplaceValuesSwapsTheWholeKey)
{
    Registry.ReplaceValues(User, "Soft\\Filters",
                           {{"Pascal", TRegValue::String("*.pas")}, {"Old", TRegValue::String("o")}});
    EXPECT_EQ(SortedNames("Soft\\Filters"), (std::vector<std::string>{"Old", "Pascal"}));
    Registry.CreateKey(User, "Soft\\Filters\\Sub\\Deeper");
    Registry.WriteValue(User, "Soft\\Filters\\Sub", "Kept", TRegValue::String("yes"));
    const HKEY reader = OpenNative("Soft\\Filters");
    ASSERT_TRUE(reader);

    TRegValue number = Typed(TRegDataType::rdInteger);
    number.Integer = 3;
    Registry.ReplaceValues(User, "Soft\\Filters",
                           {{"Text", TRegValue::String("*.txt")},
                            {"pascal", TRegValue::String("*.dpr")},
                            {"PASCAL", TRegValue::String("*.pp")},
                            {"Count", number}});
    EXPECT_EQ(SortedNames("Soft\\Filters"), (std::vector<std::string>{"Count", "Text", "pascal"}));
    EXPECT_EQ(Registry.ReadValue(User, "Soft\\Filters", "Pascal")->Text, "*.pp");
    EXPECT_EQ(Registry.ReadValue(User, "Soft\\Filters", "Count")->Integer, 3u);
    EXPECT_EQ(Registry.ReadValue(User, "Soft\\Filters\\Sub", "Kept")->Text, "yes");
    EXPECT_TRUE(Registry.KeyExists(User, "Soft\\Filters\\Sub\\Deeper"));
    EXPECT_EQ(Registry.GetKeyNames(User, "Soft"), std::vector<std::string>{"Filters"});

    wchar_t name[64];
    DWORD length = 64;
    EXPECT_EQ(::RegEnumValueW(reader, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED)
        << "the reader's key is the old state, gone whole: it never reads a mix";
    ::RegCloseKey(reader);

    Registry.ReplaceValues(User, "Soft\\Filters", {});
    EXPECT_TRUE(Registry.GetValueNames(User, "Soft\\Filters").empty());
    EXPECT_TRUE(Registry.KeyExists(User, "Soft\\Filters\\Sub"));
}

// A replace that stopped between its two renames left the key's old state beside it under the
// old name; the next replace of the key puts that back first, so its sub-keys are not lost.
TEST_F(SystemRegistry, AnInterruptedReplaceIsRepaired)
{
    Registry.ReplaceValues(User, "Soft\\Filters", {{"Pascal", TRegValue::String("*.pas")}});
    Registry.CreateKey(User, "Soft\\Filters\\Sub");
    const HKEY parent = OpenNative("Soft");
    ASSERT_TRUE(parent);
    ASSERT_EQ(::RegRenameKey(parent, L"Filters", (L"Filters" + win32::ToWide(TSystemRegistry::OldSuffix)).c_str()),
              ERROR_SUCCESS);
    ::RegCloseKey(parent);
    ASSERT_FALSE(Registry.KeyExists(User, "Soft\\Filters"));

    Registry.ReplaceValues(User, "Soft\\Filters", {{"Text", TRegValue::String("*.txt")}});
    EXPECT_EQ(Registry.GetValueNames(User, "Soft\\Filters"), std::vector<std::string>{"Text"});
    EXPECT_TRUE(Registry.KeyExists(User, "Soft\\Filters\\Sub"));
    EXPECT_EQ(Registry.GetKeyNames(User, "Soft"), std::vector<std::string>{"Filters"});
}

// Without stand-ins the roots are the system's own.
TEST_F(SystemRegistry, TheSystemsRoots)
{
    TSystemRegistry system;
    EXPECT_TRUE(system.KeyExists(Machine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"));
    EXPECT_FALSE(system.KeyExists(Machine, "SOFTWARE\\Kavrin Nowhere"));
    EXPECT_TRUE(system.KeyExists(User, StandIn + "\\HKEY_LOCAL_MACHINE")) << "where this test's stand-ins live";
}
