#include "platform/posix/RegFileReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* Header = "Windows Registry Editor Version 5.00\n\n";

std::string ErrorOf(const std::string& aText)
{
    try {
        posix::ReadRegFile(aText, "HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER");
    } catch (const host::ERegistryException& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// A malformed file is reported with the file's name, the line that is wrong and what is wrong.
TEST(RegFileReader, ReportsTheLineAndTheFault)
{
    struct TRow {
        std::string Text;
        std::string Message;
    };
    const TRow Rows[] = {
        {"REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n", "(1): expected 'Windows Registry Editor Version 5.00'"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"1\"\njunk\n", "(5): expected '\"name\"=value'"},
        {std::string(Header) + "\"a\"=\"1\"\n", "(3): value outside a key"},
        {std::string(Header) + "[HKEY_LOCAL_MACHINE\\A]\n", "(3): key outside HKEY_CURRENT_USER"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A\n", "(3): expected ']' at the end of the key"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"open\n", "(4): unterminated text"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a=\"x\"\n", "(4): expected '\"name\"=value'"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"x\\n\"\n", "(4): unknown escape '\\n' in text"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"x\" y\n", "(4): text after the closing quote"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:123456789\n",
         "(4): expected up to eight hex digits after 'dword:'"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n  02,zz\n", "(5): expected a hex byte, found 'zz'"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,,02\n", "(4): expected a hex byte, found ''"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\", "(4): hex bytes continue past the end of the file"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex(q):01\n", "(4): expected 'hex(N):' with a hex type number"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=qword:1\n", "(4): unknown kind of value"},
        // UTF-16LE whose third line holds an unpaired surrogate.
        {std::string("\xFF\xFE" "a\0\n\0b\0\n\0\x00\xD8", 12), "(3): not valid UTF-16"},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(ErrorOf(row.Text), "HKEY_CURRENT_USER.reg" + row.Message);
    }
}

// Deletion lines remove what earlier sections made, and later sections merge into earlier ones.
TEST(RegFileReader, AppliesDeletionsAndMergesSections)
{
    const std::string text = std::string(Header) +
                             "; a comment\n"
                             "[HKEY_CURRENT_USER\\A\\Gone]\n\"x\"=\"1\"\n\n"
                             "[HKEY_CURRENT_USER\\A]\n\"keep\"=\"1\"\n\"drop\"=\"2\"\n\n"
                             "[-HKEY_CURRENT_USER\\A\\Gone]\n"
                             "[-HKEY_CURRENT_USER\\Never\\There]\n"
                             "[hkey_current_user\\a]\n\"drop\"=-\n\"KEEP\"=\"3\"\n";
    const auto root = posix::ReadRegFile(text, "f.reg", "HKEY_CURRENT_USER");
    const posix::TRegKeyNode* a = root->FindKey("A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Keys().empty());
    ASSERT_EQ(a->Values().size(), 1u);
    EXPECT_EQ(a->Values()[0].Name, "keep");
    EXPECT_EQ(a->Values()[0].Value.Text, "3");
}

// A file holding nothing but blanks is an empty root, not an error.
TEST(RegFileReader, BlankFileIsAnEmptyRoot)
{
    for (const std::string text : {"", "\n\n", "\xEF\xBB\xBF", "\r\n  \r\n"}) {
        const auto root = posix::ReadRegFile(text, "f.reg", "HKEY_CURRENT_USER");
        EXPECT_TRUE(root->Keys().empty() && root->Values().empty());
    }
}
