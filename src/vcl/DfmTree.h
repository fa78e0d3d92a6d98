#pragma once
// A form description read into memory: the text form-file syntax
//   object Name: TClass
//     Property = value
//     object Child: TOther ... end
//   end
// as a tree of objects, each with its properties in file order. Every node keeps the line it
// starts on, so that whoever applies the tree can name the place of a fault.
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

struct TDfmProperty;

enum class TDfmValueKind {
    Integer,    // 12, -3, $FF
    Float,      // 1.5, 2.0E3
    String,     // 'text'#13#10'more' + 'joined', decoded to UTF-8
    Identifier, // alTop, clBtnFace, Button1Click, ImageList1, dotted names allowed
    Boolean,    // True, False (any letter case)
    Set,        // [akLeft, akTop]
    List,       // ( 'a' 'b' 3 ): a list of values
    Collection, // < item ... end item ... end >: each item a list of properties
    Binary,     // { 0A1B... }: hex bytes
};

struct TDfmValue {
    TDfmValueKind Kind = TDfmValueKind::Integer;
    std::int64_t Integer = 0;
    double Float = 0.0;
    std::string Text; // String: the decoded text; Identifier: the identifier as written
    bool Boolean = false;
    std::vector<std::string> SetItems;
    std::vector<TDfmValue> ListItems;
    std::vector<std::vector<TDfmProperty>> CollectionItems;
    std::vector<std::uint8_t> Binary;
    int Line = 0;
};

struct TDfmProperty {
    std::string Name; // as written, possibly dotted ("Font.Name")
    TDfmValue Value;
    int Line = 0;
};

struct TDfmObject {
    std::string Name;      // may be empty ("object TFoo" without a name is not allowed; kept for inherited)
    std::string ClassName; // "TForm", "TToolButton"
    bool Inherited = false; // "inherited Name: TClass" instead of "object"
    std::vector<TDfmProperty> Properties;
    std::vector<TDfmObject> Children;
    int Line = 0;
};

} // namespace vcl
