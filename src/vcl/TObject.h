#pragma once
// The root of the component model: a polymorphic base that knows its class name at run time, as
// the class library's TObject does. Messages about classes ("expects TPopupMenu") use the
// static name; ClassName() gives the name of the object's own class.
#include <string_view>

namespace vcl {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    static constexpr std::string_view StaticClassName() { return "TObject"; }
    virtual std::string_view ClassName() const { return StaticClassName(); }
};

} // namespace vcl

// Gives a class of the model its name, both as StaticClassName() and as ClassName().
#define VCL_CLASS_NAME(Name)                                                                       \
    static constexpr std::string_view StaticClassName() { return #Name; }                         \
    std::string_view ClassName() const override { return StaticClassName(); }
