#include "vcl/DfmReader.h"

#include "vcl/EFormDescriptionError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

using namespace std::string_literals;
using vcl::ReadFormDescription;
using vcl::TDfmObject;
using vcl::TDfmProperty;
using vcl::TDfmValue;
using vcl::TDfmValueKind;

namespace {

// A tree rendered as text, so that a whole tree, with every node's line, is compared in one
// expectation. "@N" is a line; a value shows its own line only where it differs from the line of
// what holds it. Integers are bare, floats float(...), booleans bool(...), identifiers bare,
// strings in double quotes with control and non-ASCII bytes as \xNN.
std::string DumpValue(const TDfmValue& aValue, int aHolderLine);

std::string DumpProperty(const TDfmProperty& aProperty)
{
    return "@" + std::to_string(aProperty.Line) + " " + aProperty.Name + " = " +
           DumpValue(aProperty.Value, aProperty.Line);
}

std::string DumpString(const std::string& aText)
{
    static const char* Hex = "0123456789ABCDEF";
    std::string Out = "\"";
    for (const char c : aText) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            Out += '\\';
            Out += c;
        } else if (b < 0x20 || b >= 0x7F) {
            Out += "\\x";
            Out += Hex[b >> 4];
            Out += Hex[b & 0xF];
        } else {
            Out += c;
        }
    }
    return Out + "\"";
}

std::string DumpValue(const TDfmValue& aValue, int aHolderLine)
{
    std::ostringstream Out;
    if (aValue.Line != aHolderLine)
        Out << "@" << aValue.Line << " ";
    switch (aValue.Kind) {
    case TDfmValueKind::Integer:
        Out << aValue.Integer;
        break;
    case TDfmValueKind::Float:
        Out << "float(" << aValue.Float << ")";
        break;
    case TDfmValueKind::String:
        Out << DumpString(aValue.Text);
        break;
    case TDfmValueKind::Identifier:
        Out << aValue.Text;
        break;
    case TDfmValueKind::Boolean:
        Out << (aValue.Boolean ? "bool(true)" : "bool(false)");
        break;
    case TDfmValueKind::Set: {
        Out << "[";
        const char* Separator = "";
        for (const std::string& Item : aValue.SetItems) {
            Out << Separator << Item;
            Separator = ", ";
        }
        Out << "]";
        break;
    }
    case TDfmValueKind::List: {
        Out << "(";
        const char* Separator = "";
        for (const TDfmValue& Item : aValue.ListItems) {
            Out << Separator << DumpValue(Item, aValue.Line);
            Separator = " ";
        }
        Out << ")";
        break;
    }
    case TDfmValueKind::Collection:
        Out << "<";
        for (const auto& Item : aValue.CollectionItems) {
            Out << " {";
            const char* Separator = "";
            for (const TDfmProperty& Property : Item) {
                Out << Separator << DumpProperty(Property);
                Separator = "; ";
            }
            Out << "}";
        }
        Out << " >";
        break;
    case TDfmValueKind::Binary: {
        static const char* Hex = "0123456789ABCDEF";
        Out << "{";
        for (const std::uint8_t b : aValue.Binary)
            Out << Hex[b >> 4] << Hex[b & 0xF];
        Out << "}";
        break;
    }
    }
    return Out.str();
}

void DumpObject(const TDfmObject& aObject, const std::string& aIndent, std::string& aOut)
{
    aOut += aIndent + "@" + std::to_string(aObject.Line) + (aObject.Inherited ? " inherited " : " object ") +
            aObject.Name + ": " + aObject.ClassName + "\n";
    for (const TDfmProperty& Property : aObject.Properties)
        aOut += aIndent + "  " + DumpProperty(Property) + "\n";
    for (const TDfmObject& Child : aObject.Children)
        DumpObject(Child, aIndent + "  ", aOut);
}

std::string Dump(const TDfmObject& aObject)
{
    std::string Out;
    DumpObject(aObject, "", Out);
    return Out;
}

// The one value of property P of a one-line object around aValueText.
TDfmValue ValueOf(const std::string& aValueText)
{
    const TDfmObject Object = ReadFormDescription("object A: T\n  P = " + aValueText + "\nend\n", "test.dfm");
    if (Object.Properties.size() != 1)
        throw std::runtime_error("expected exactly one property");
    return Object.Properties[0].Value;
}

} // namespace

// A realistic window description reads back into the expected tree: nested objects, every kind
// of value, strings with character codes and '+' joins, and each node's line.
TEST(ReadFormDescription, ReadsARealisticWindow)
{
    const char* Text = R"(object frmExplorer: TfrmExplorer
  Left = 0
  Caption = 'Kavrin'
  ClientHeight = 331
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  OnCreate = FormCreate
  object ToolBar2: TToolBar
    AlignWithMargins = True
    Images = ImageList1
    object edSearch: TEdit
      Anchors = [akLeft, akTop]
      OnKeyDown = edSearchKeyDown
    end
    object btSearch: TToolButton
      Hint = 'Search'#13#10'by name '#$263A
      DropdownMenu = mnSearchPopup
      Style = tbsDropDown
    end
  end
  object mnSearchPopup: TPopupMenu
    object mnSearch: TMenuItem
      Caption = 'Search'
      Checked = True
      RadioItem = True
    end
    object N4: TMenuItem
      Caption = '-'
    end
  end
  object ActionList1: TActionList
    object acUpOneLevel: TAction
      Caption = 'Up One Level'
      ImageIndex = 3
      OnExecute = acUpOneLevelExecute
    end
  end
  object lbCredit: TLabel
    Caption =
      'It''s written ' +
      'in two parts'
  end
  object cbModes: TComboBox
    Items.Strings = (
      'Search'
      'Filter')
    ColWidths = (
      108
      187)
  end
  object lvFilters: TListView
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        Alignment = taRightJustify
      end>
  end
  object ImageList1: TImageList
    Bitmap = {
      494C0101
      0A00}
  end
end
)";
    const char* Expected = R"(@1 object frmExplorer: TfrmExplorer
  @2 Left = 0
  @3 Caption = "Kavrin"
  @4 ClientHeight = 331
  @5 Color = clBtnFace
  @6 Font.Height = -11
  @7 Font.Name = "Tahoma"
  @8 Font.Style = []
  @9 OldCreateOrder = bool(false)
  @10 OnCreate = FormCreate
  @11 object ToolBar2: TToolBar
    @12 AlignWithMargins = bool(true)
    @13 Images = ImageList1
    @14 object edSearch: TEdit
      @15 Anchors = [akLeft, akTop]
      @16 OnKeyDown = edSearchKeyDown
    @18 object btSearch: TToolButton
      @19 Hint = "Search\x0D\x0Aby name \xE2\x98\xBA"
      @20 DropdownMenu = mnSearchPopup
      @21 Style = tbsDropDown
  @24 object mnSearchPopup: TPopupMenu
    @25 object mnSearch: TMenuItem
      @26 Caption = "Search"
      @27 Checked = bool(true)
      @28 RadioItem = bool(true)
    @30 object N4: TMenuItem
      @31 Caption = "-"
  @34 object ActionList1: TActionList
    @35 object acUpOneLevel: TAction
      @36 Caption = "Up One Level"
      @37 ImageIndex = 3
      @38 OnExecute = acUpOneLevelExecute
  @41 object lbCredit: TLabel
    @42 Caption = @43 "It's written in two parts"
  @46 object cbModes: TComboBox
    @47 Items.Strings = (@48 "Search" @49 "Filter")
    @50 ColWidths = (@51 108 @52 187)
  @54 object lvFilters: TListView
    @55 Columns = < {@57 Caption = "Name"; @58 Width = 120} {@61 Alignment = taRightJustify} >
  @64 object ImageList1: TImageList
    @65 Bitmap = {494C01010A00}
)";
    EXPECT_EQ(Dump(ReadFormDescription(Text, "uExplorer.dfm")), Expected);
}

// Keywords and booleans ignore letter case; 'inherited' marks the object, may omit the name,
// and an index after the class is read and dropped.
TEST(ReadFormDescription, ReadsInheritedObjectsAndKeywordsInAnyCase)
{
    const TDfmObject Root = ReadFormDescription("INHERITED frmAbout: TfrmAbout [0]\n"
                                                "  Visible = tRuE\n"
                                                "  Object Button1: TButton [2]\n"
                                                "    Cancel = FALSE\n"
                                                "  END\n"
                                                "  inherited TPanel\n"
                                                "  end\n"
                                                "End",
                                                "test.dfm");
    EXPECT_EQ(Dump(Root), "@1 inherited frmAbout: TfrmAbout\n"
                          "  @2 Visible = bool(true)\n"
                          "  @3 object Button1: TButton\n"
                          "    @4 Cancel = bool(false)\n"
                          "  @6 inherited : TPanel\n");
}

// LF, CR LF and a lone CR each end a line; comments, blank lines and a byte-order mark do not
// disturb the count, and a value that starts on a later line keeps its own line.
TEST(ReadFormDescription, CountsLinesOverEveryKindOfLineBreak)
{
    const TDfmObject Root = ReadFormDescription("\xEF\xBB\xBFobject A: T // the form\r\n"
                                                "  B = 1\r"
                                                "\r\n"
                                                "  // a note\n"
                                                "  C = {\n"
                                                "    FF\r\n"
                                                "  }\n"
                                                "  D =\r"
                                                "    'x'\n"
                                                "end  // trailing\n\n",
                                                "test.dfm");
    EXPECT_EQ(Dump(Root), "@1 object A: T\n"
                          "  @2 B = 1\n"
                          "  @5 C = {FF}\n"
                          "  @8 D = @9 \"x\"\n");
}

// Each kind of value, with the edge cases that decide the kind or the value: hex and signs,
// float against integer, the 64-bit limits, quotes and character codes, surrogate pairs (also
// across a '+'), UTF-8 kept as written, booleans, dotted identifiers, empty containers.
TEST(ReadFormDescription, ReadsEachKindOfValue)
{
    struct TCase {
        const char* Text;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"12", "12"},
        {"-12", "-12"},
        {"+7", "7"},
        {"$FF", "255"},
        {"$ff", "255"},
        {"-$10", "-16"},
        {"$7FFFFFFFFFFFFFFF", "9223372036854775807"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"007", "7"},
        {"1.5", "float(1.5)"},
        {"-2.0E3", "float(-2000)"},
        {"1e3", "float(1000)"},
        {"2.5e-1", "float(0.25)"},
        {"+0.5", "float(0.5)"},
        {"'it''s'", "\"it's\""},
        {"''''", "\"'\""},
        {"''", "\"\""},
        {"'a'#13#10'b'", "\"a\\x0D\\x0Ab\""},
        {"#$41#66", "\"AB\""},
        {"#0", "\"\\x00\""},
        {"#233", "\"\\xC3\\xA9\""},
        {"'\xC3\xA9t\xC3\xA9'", "\"\\xC3\\xA9t\\xC3\\xA9\""},
        {"#55357#56832", "\"\\xF0\\x9F\\x98\\x80\""},
        {"'<'#$D83D#$DE00'>'", "\"<\\xF0\\x9F\\x98\\x80>\""},
        {"#$D83D +\n  #$DE00", "\"\\xF0\\x9F\\x98\\x80\""},
        {"'x' +\n  'y' + 'z'", "\"xyz\""},
        {"True", "bool(true)"},
        {"fAlSe", "bool(false)"},
        {"Owner.Name", "Owner.Name"},
        {"nil", "nil"},
        {"Truely", "Truely"},
        {"[]", "[]"},
        {"[ akLeft ,akTop,\n akRight ]", "[akLeft, akTop, akRight]"},
        {"()", "()"},
        {"('a' 1 -2.5 clRed [x] ('n' ()) {01})",
         "(\"a\" 1 float(-2.5) clRed [x] (\"n\" ()) {01})"},
        {"('a' + 'b' 'c')", "(\"ab\" \"c\")"},
        {"{ 0a1B\n ff }", "{0A1BFF}"},
        {"{}", "{}"},
        {"<>", "< >"},
        {"<item end>", "< {} >"},
        {"<item Items.Strings = ('a') Sub = <item X = 1 end> end>",
         "< {@2 Items.Strings = (\"a\"); @2 Sub = < {@2 X = 1} >} >"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        EXPECT_EQ(DumpValue(ValueOf(Case.Text), 2), Case.Expected);
    }
}

// A float keeps its full value, which the rendering above rounds.
TEST(ReadFormDescription, KeepsTheFullValueOfAFloat)
{
    EXPECT_EQ(ValueOf("0.1").Float, 0.1);
    EXPECT_EQ(ValueOf("-1.7976931348623157E308").Float, -std::numeric_limits<double>::max());
    EXPECT_EQ(ValueOf("123456789.125").Float, 123456789.125);
}

// Malformed input of every kind is refused with the line of the fault and a message that says
// what was expected and what was found; nothing crashes or runs away on deep nesting.
TEST(ReadFormDescription, RefusesMalformedInputWithLineAndReason)
{
    struct TCase {
        std::string Text;
        int Line;
        const char* Fragment;
    };
    const std::string Deep(70, '(');
    std::string DeepObjects;
    for (int i = 0; i < 70; ++i)
        DeepObjects += "object A" + std::to_string(i) + ": T\n";
    const TCase Cases[] = {
        // The frame: one object, closed, with nothing after it.
        {"", 1, "expected 'object' or 'inherited', found end of text"},
        {"  \n\n", 1, "expected 'object' or 'inherited', found end of text"},
        {"Caption = 'x'", 1, "expected 'object' or 'inherited', found 'Caption'"},
        {"object Form1: TForm\n  Left = 1\n\n\n", 2, "unexpected end of text: 'end' expected for object 'Form1'"},
        {"object A: T\nend\nobject B: T\nend", 3, "expected end of text after the 'end' of object 'A', found 'object'"},
        {"object A: T\nend\n)", 3, "found ')'"},
        // Object headers.
        {"object : T\nend", 1, "expected an object name after 'object', found ':'"},
        {"object A T\nend", 1, "expected ':' and a class name after object name 'A', found 'T'"},
        {"object A:\nend", 2, "expected a class name after ':' for object 'A', found 'end'"},
        {"object A.B: T\nend", 1, "expected an object name after 'object', found 'A.B'"},
        {"object A: T [x]\nend", 1, "expected an index after '[' for object 'A', found 'x'"},
        {"object A: T [1\nend", 2, "expected ']' after the index of object 'A', found 'end'"},
        // Object bodies and properties.
        {"object A: T\n  Caption\nend", 3, "expected '=' after property name 'Caption', found 'end'"},
        {"object A: T\n  = 1\nend", 2, "expected a property, 'object' or 'end' in object 'A', found '='"},
        {"object A: T\n  object B: U\n  end\n  Left = 1\nend", 4,
         "expected 'object', 'inherited' or 'end' after the child objects of object 'A', found 'Left'"},
        {"object A: T\n  P =\nend", 3, "expected a value for property 'P', found 'end'"},
        {"object A: T\n  P = ", 2, "unexpected end of text: a value expected for property 'P'"},
        {"object A: T\n  P = -x\nend", 2, "expected a value for property 'P', found '-'"},
        {"object A: T\n  P = >\nend", 2, "expected a value for property 'P', found '>'"},
        {"object A: T\n  Font. = 1\nend", 2, "expected a name after '.' in 'Font.'"},
        {"object A: T\n  P = Owner..Name\nend", 2, "expected a name after '.' in 'Owner.'"},
        // Characters that belong nowhere, and binary junk.
        {"object A: T\n  P = @\nend", 2, "unexpected character '@'"},
        {"object A: T\n  P = / 2\nend", 2, "unexpected character '/'"},
        {"\x01\x02\xFF"s, 1, "unexpected byte $01"},
        {"object A\xC3\x84: T\nend", 1, "unexpected byte $C3"},
        {"object A: T\n  P = 1\0\nend"s, 2, "unexpected byte $00"},
        // Numbers.
        {"object A: T\n  P = 9223372036854775808\nend", 2, "integer 9223372036854775808 out of range"},
        {"object A: T\n  P = -9223372036854775809\nend", 2, "integer -9223372036854775809 out of range"},
        {"object A: T\n  P = $8000000000000000\nend", 2, "integer $8000000000000000 out of range"},
        {"object A: T\n  P = " + std::string(300, '9') + "\nend", 2, "out of range"},
        {"object A: T\n  P = 1e999\nend", 2, "float 1e999 out of range"},
        {"object A: T\n  P = 12abc\nend", 2, "malformed number '12abc'"},
        {"object A: T\n  P = 1.\nend", 2, "malformed number '1.'"},
        {"object A: T\n  P = 1.5.3\nend", 2, "malformed number '1.5.3'"},
        {"object A: T\n  P = 1.5e\nend", 2, "malformed number '1.5e'"},
        {"object A: T\n  P = $\nend", 2, "malformed number '$'"},
        {"object A: T\n  P = $1G\nend", 2, "malformed number '$1G'"},
        // Strings and character codes.
        {"object A: T\n  P = 'abc\nend", 2, "unterminated string"},
        {"object A: T\n  P = 'a' + \n  'b", 3, "unterminated string"},
        {"object A: T\n  P = 'a' + 5\nend", 2, "expected a string after '+', found '5'"},
        {"object A: T\n  P = 'a' +\nend", 3, "expected a string after '+', found 'end'"},
        {"object A: T\n  P = #\nend", 2, "expected a character code after '#'"},
        {"object A: T\n  P = #$\nend", 2, "expected a character code after '#$'"},
        {"object A: T\n  P = #13a\nend", 2, "malformed character code '#13a'"},
        {"object A: T\n  P = #70000\nend", 2, "character code #70000 out of range"},
        {"object A: T\n  P = #$10000\nend", 2, "character code #$10000 out of range"},
        {"object A: T\n  P = #" + std::string(60, '9') + "\nend", 2, "out of range"},
        {"object A: T\n  P = 'x'\n    + #55357\nend", 3, "unpaired surrogate #55357"},
        {"object A: T\n  P = #55357'x'\nend", 2, "unpaired surrogate #55357"},
        {"object A: T\n  P = #55357'x'#56832\nend", 2, "unpaired surrogate #55357"},
        {"object A: T\n  P = #55357#55357\nend", 2, "unpaired surrogate #55357"},
        {"object A: T\n  P = 'x'#56832\nend", 2, "unpaired surrogate #56832"},
        {"object A: T\n  P = '\xFF'\nend", 2, "invalid UTF-8 in string"},
        {"object A: T\n  P = '\xC3'\nend", 2, "invalid UTF-8 in string"},
        {"object A: T\n  P = '\xED\xA0\xBD'\nend", 2, "invalid UTF-8 in string"},
        {"object A: T\n  P = '\xC0\xAF'\nend", 2, "invalid UTF-8 in string"},
        // Sets, lists, collections, binary values.
        {"object A: T\n  P = [a,]\nend", 2, "expected a name in the set of property 'P' started on line 2, found ']'"},
        {"object A: T\n  P = [a b]\nend", 2, "expected ',' or ']' in the set of property 'P' started on line 2, found 'b'"},
        {"object A: T\n  P = [1]\nend", 2, "expected a name in the set of property 'P'"},
        {"object A: T\n  P = [a,\n", 2, "unexpected end of text: ']' expected for the set of property 'P'"},
        {"object A: T\n  P = (\n  'a'\n", 3, "unexpected end of text: ')' expected for the list of property 'P' started on line 2"},
        {"object A: T\n  P = ('a' ]\nend", 2, "expected a value for property 'P', found ']'"},
        {"object A: T\n  P = < x >\nend", 2, "expected 'item' or '>' in the collection of property 'P' started on line 2, found 'x'"},
        {"object A: T\n  P = <\n    item\n      X = 1\n", 4, "unexpected end of text: 'end' expected for the item of property 'P' started on line 3"},
        {"object A: T\n  P = < item end\n", 2, "unexpected end of text: '>' expected for the collection of property 'P'"},
        {"object A: T\n  P = <item\n object B: T end end>\nend", 3, "expected a property or 'end' in the item of property 'P' started on line 2, found 'object'"},
        {"object A: T\n  P = <item X end>\nend", 2, "expected '=' after property name 'X', found 'end'"},
        {"object A: T\n  P = { 0A1 }\nend", 2, "odd number of hex digits in the binary value of property 'P'"},
        {"object A: T\n  P = {\n    0A\n    0G }\nend", 4, "expected a hex digit or '}' in the binary value of property 'P', found character 'G'"},
        {"object A: T\n  P = { 0A\n  0B\n\n", 3, "unexpected end of text: '}' expected for the binary value of property 'P'"},
        // Nesting too deep for any real description.
        {"object A: T\n  P = " + Deep + "\nend", 2, "nesting deeper than 64 levels"},
        {DeepObjects, 65, "nesting deeper than 64 levels"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        try {
            ReadFormDescription(Case.Text, "test.dfm");
            ADD_FAILURE() << "accepted";
        } catch (const vcl::EFormDescriptionError& e) {
            EXPECT_EQ(e.Line(), Case.Line) << e.what();
            EXPECT_NE(e.Reason().find(Case.Fragment), std::string::npos) << e.what();
            EXPECT_EQ(e.SourceName(), "test.dfm");
        }
    }
}

// The error names the description and the line in its message, as the host shows it.
TEST(ReadFormDescription, ErrorMessageNamesSourceAndLine)
{
    try {
        ReadFormDescription("object A: T\n  Caption\nend", "uAbout.dfm");
        FAIL() << "accepted";
    } catch (const vcl::EFormDescriptionError& e) {
        EXPECT_STREQ(e.what(), "uAbout.dfm(3): expected '=' after property name 'Caption', found 'end'");
    }
}

// Nesting up to the limit is read, so the limit refuses only what no real description needs.
TEST(ReadFormDescription, ReadsNestingUpToTheLimit)
{
    std::string Text;
    for (int i = 0; i < 62; ++i)
        Text += "object A" + std::to_string(i) + ": T\n";
    Text += "object Last: T\n  P = (1)\n";
    for (int i = 0; i < 63; ++i)
        Text += "end\n";
    TDfmObject Root = ReadFormDescription(Text, "test.dfm");
    const TDfmObject* Node = &Root;
    while (!Node->Children.empty())
        Node = &Node->Children[0];
    EXPECT_EQ(Node->Name, "Last");
    EXPECT_EQ(Node->Line, 63);
    ASSERT_EQ(Node->Properties.size(), 1u);
    EXPECT_EQ(Node->Properties[0].Value.ListItems.size(), 1u);
}
