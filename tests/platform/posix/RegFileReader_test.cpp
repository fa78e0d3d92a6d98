#include "platform/posix/RegFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\", "(4): the last line has no line break: the file is cut short"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n", "(5): expected hex bytes after the '\\' of the line before"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n  \\\n  02\n", "(5): expected hex bytes after the '\\' of the line before"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,02,\n", "(4): hex bytes end with ',': the line is cut short"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex:01,\\\n  02,\n", "(5): hex bytes end with ',': the line is cut short"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=\"\\\xC3\xA4\"\n", "(4): unknown escape '\\\xC3\xA4' in text"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=hex(q):01\n", "(4): expected 'hex(N):' with a hex type number"},
        {std::string(Header) + "[HKEY_CURRENT_USER\\A]\n\"a\"=qword:1\n", "(4): unknown kind of value"},
        // Line ends of CR alone, and UTF-16 in big-endian order, are told for what they are.
        {"Windows Registry Editor Version 5.00\r\r[HKEY_CURRENT_USER\\A]\r\"a\"=\"1\"\r",
         "(1): the lines end with CR alone; only LF or CR LF ends a line"},
        {std::string("\xFE\xFF\0W\0i\0n\0\n", 10), "(1): the text is UTF-16BE; only UTF-8 and UTF-16LE are read"},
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
    EXPECT_EQ(a->Values().front().Name, "keep");
    EXPECT_EQ(a->Values().front().Value.Text, "3");
}

// A file holding nothing but blanks is an empty root, not an error.
TEST(RegFileReader, BlankFileIsAnEmptyRoot)
{
    for (const std::string text : {"", "\n\n", "\xEF\xBB\xBF", "\r\n  \r\n"}) {
        const auto root = posix::ReadRegFile(text, "f.reg", "HKEY_CURRENT_USER");
        EXPECT_TRUE(root->Keys().empty() && root->Values().empty());
    }
}

// The items of a file come in file order, each with its first line, so that a reader of its own
// (the import of filters) can refuse one by kind; the older REGEDIT4 form is taken only when
// asked for, and its hex strings, in an unknown code page, come out of unknown kind.
TEST(RegFileReader, HandsOverItemsInOrderWithTheirLines)
{
    using TKind = posix::TRegFileItem::TKind;
    const std::string body = "[HKEY_CURRENT_USER\\A\\\\B]\r\n"
                             "\"s\"=\"x\"\r\n"
                             "\"h\"=hex(2):41,00,\\\r\n"
                             "  00,00\r\n"
                             "\"gone\"=-\r\n"
                             "\r\n"
                             "[-HKEY_CURRENT_USER\\A]\r\n";
    for (const std::string header : {"Windows Registry Editor Version 5.00", "REGEDIT4"}) {
        SCOPED_TRACE(header);
        const bool old = header == "REGEDIT4";
        std::vector<std::string> seen;
        posix::ParseRegFile(header + "\r\n\r\n" + body, "f.reg", "HKEY_CURRENT_USER", {true},
                            [&](posix::TRegFileItem& aItem) {
                                std::string text = std::to_string(aItem.Line) + ":";
                                if (aItem.Kind == TKind::Key || aItem.Kind == TKind::DeleteKey) {
                                    text += aItem.Kind == TKind::Key ? "key" : "-key";
                                    for (const std::string& part : aItem.Path)
                                        text += " " + part;
                                } else {
                                    text += (aItem.Kind == TKind::Value ? "value " : "-value ") + aItem.Name;
                                    if (aItem.Kind == TKind::Value)
                                        text += " " + std::to_string(static_cast<int>(aItem.Value.Type)) + " " +
                                                std::to_string(aItem.RawType) + " " + aItem.Value.Text;
                                }
                                seen.push_back(text);
                            });
        const std::string expand = old ? "0 2 " : "2 2 A";
        EXPECT_EQ(seen, (std::vector<std::string>{"3:key A B", "4:value s 1 1 x", "5:value h " + expand, "7:-value gone",
                                                  "9:-key A"}));
        if (old) {
            EXPECT_EQ(ErrorOf("REGEDIT4\r\n\r\n" + body), "HKEY_CURRENT_USER.reg(1): expected 'Windows Registry Editor Version 5.00'");
        }
    }
}
