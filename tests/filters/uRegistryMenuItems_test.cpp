// The registry menu-item store on the session's real hive files.
#include "PackageFixture.h"
#include "filters/uRegistryMenuItems.h"
#include "host/IRegistry.h"
#include "host/TOSServices.h"
#include "vcl/TMenuItem.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using uRegistryMenuItems::TRegistryMenuItems;

namespace {

constexpr const char* Key = "Software\\KavrinDelphi2010\\Filters";
constexpr auto Root = host::TRegRootKey::HKEY_CURRENT_USER;

class StoreTest : public PackageFixture {
protected:
    void Store(const std::vector<std::pair<std::string, std::string>>& aValues)
    {
        std::vector<std::pair<std::string, host::TRegValue>> values;
        for (const auto& [name, data] : aValues)
            values.emplace_back(name, host::TRegValue::String(data));
        host::OS().Registry->ReplaceValues(Root, Key, values);
    }
    std::vector<std::pair<std::string, std::string>> Stored()
    {
        std::vector<std::pair<std::string, std::string>> values;
        for (const std::string& name : host::OS().Registry->GetValueNames(Root, Key))
            values.emplace_back(name, host::OS().Registry->ReadValue(Root, Key, name)->Text);
        return values;
    }
    static rtl::TStringList List(const std::vector<std::string>& aItems)
    {
        rtl::TStringList list;
        for (const std::string& item : aItems)
            list.Add(item);
        return list;
    }
    static std::vector<std::string> Captions(const vcl::TMenuItem& aItem)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < aItem.Count(); ++i)
            captions.push_back((aItem.Items(i)->Checked() ? "*" : "") + aItem.Items(i)->Caption());
        return captions;
    }
};

} // namespace

// A save keeps the pairs with a name and a value, in order, names of spaces only included; the
// same name twice keeps the later data; the key then holds exactly those.
TEST_F(StoreTest, SaveReplacesTheItems)
{
    Store({{"Old", "*.old"}});
    TRegistryMenuItems store(Root, Key);
    const rtl::TStringList names = List({"Pascal", "", "No masks", "  ", "PASCAL", "R&D"});
    const rtl::TStringList values = List({"*.pas", "*.x", "", " ", "*.dpr", "*.txt"});
    store.WriteMenuItemsAndValues(&names, &values);
    std::vector<std::pair<std::string, std::string>> expected;
    const std::map<std::string, std::string> written{{"Pascal", "*.dpr"}, {"  ", " "}, {"R&D", "*.txt"}};
    for (const std::string& name : Session.ListedOrder({"Pascal", "  ", "R&D"}))
        expected.emplace_back(name, written.at(name));
    EXPECT_EQ(Stored(), expected);
    rtl::TStringList read;
    store.GetMenuItems(&read);
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(store.GetMenuItemStringValue("P&ascal"), "*.dpr") << "'&' taken off the caption";
    EXPECT_EQ(store.GetMenuItemStringValue("R&D"), "*.txt") << "a name holding '&' is found by its caption";
    EXPECT_EQ(store.GetMenuItemStringValue("RD"), "") << "nor is it another's";
    EXPECT_TRUE(Session.Dialogs().Shown().empty());
}

// A value of another type than a string reads as empty and is kept by a save that writes no
// string of its name; a save that fails shows "Internal Error." with the reason and leaves the
// stored items as they were.
TEST_F(StoreTest, OtherTypesKeptAndFailuresChangeNothing)
{
    Store({{"Pascal", "*.pas"}});
    host::TRegValue number;
    number.Type = host::TRegDataType::rdInteger;
    number.Integer = 7;
    host::OS().Registry->WriteValue(Root, Key, "Count", number);
    TRegistryMenuItems store(Root, Key);
    EXPECT_EQ(store.GetMenuItemStringValue("Count"), "");
    const rtl::TStringList names = List({"Text"});
    const rtl::TStringList values = List({"*.txt"});
    store.WriteMenuItemsAndValues(&names, &values);
    EXPECT_EQ(host::OS().Registry->GetValueNames(Root, Key), Session.ListedOrder({"Text", "Count"}));
    EXPECT_EQ(host::OS().Registry->ReadValue(Root, Key, "Count")->Integer, 7u);

    const rtl::TStringList more = List({"A", "B"});
    const rtl::TStringList fewer = List({"*.a"});
    Session.Dialogs().Answer("Ok");
    store.WriteMenuItemsAndValues(&more, &fewer);
    ASSERT_EQ(Session.Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Session.Dialogs().Shown()[0].Text.rfind("Internal Error.\n\r", 0), 0u);
    EXPECT_EQ(host::OS().Registry->GetValueNames(Root, Key), Session.ListedOrder({"Text", "Count"}))
        << "nothing written";
}

// The submenu is rebuilt from the key: the previously checked caption is checked again when it is
// still stored with the same letter case, a name holding "&" too; then the read callback runs.
TEST_F(StoreTest, ReadMenuItemsKeepsTheCheckMark)
{
    struct Row {
        const char* Checked;
        std::vector<std::pair<std::string, std::string>> Stored;
        std::vector<std::string> Captions;
    };
    const Row rows[] = {
        {"Text", {{"Pascal", "*.pas"}, {"Text", "*.txt"}}, {"Pascal", "*Text", "+"}},
        {"Text", {{"Pascal", "*.pas"}, {"TEXT", "*.txt"}}, {"Pascal", "TEXT", "+"}},
        {"Gone", {{"Pascal", "*.pas"}}, {"Pascal", "+"}},
        {"", {}, {"+"}},
        {"R&D", {{"Pascal", "*.pas"}, {"R&D", "*.txt"}}, {"Pascal", "*R&D", "+"}},
        {"R&D", {{"R&D", "*.txt"}, {"RD", "*.rd"}}, {"*R&D", "RD", "+"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Checked);
        Store(row.Stored);
        TRegistryMenuItems store(Root, Key);
        vcl::TMenuItem menu(nullptr);
        for (const char* caption : {"Pascal", "Text", "Gone", "R&D"}) {
            auto* item = new vcl::TMenuItem(&menu);
            item->SetCaption(caption);
            item->SetChecked(std::string(caption) == row.Checked);
            menu.Add(item);
        }
        int clicks = 0;
        store.SetOnReadMenuItems([](vcl::TMenuItem* aMenu) {
            auto* added = new vcl::TMenuItem(aMenu);
            added->SetCaption("+");
            aMenu->Add(added);
        });
        store.ReadMenuItems(&menu, [&](vcl::TObject*) { ++clicks; }, 1);
        EXPECT_EQ(Captions(menu), row.Captions);
        if (menu.Count() > 1) {
            EXPECT_EQ(menu.Items(0)->GroupIndex(), 1);
            menu.Items(0)->Click();
            EXPECT_EQ(clicks, 1);
        }
    }
}

// A key that cannot be opened (its hive file cannot be read) raises the store's message with
// the hive's reason, naming the file.
TEST_F(StoreTest, UnreadableHiveRaises)
{
    if (Session.HiveFile(false).empty())
        GTEST_SKIP() << "the registry is the system's, which a test cannot make unreadable";
    const std::string hive = Session.HiveFile(false);
    std::ofstream(hive, std::ios::trunc) << "not a registry file\n";
    try {
        TRegistryMenuItems store(Root, Key);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Can't access the Registery.\n", 0), 0u) << message;
        EXPECT_NE(message.find(hive), std::string::npos) << message;
    }
    std::ifstream in(hive);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a registry file\n");
}
