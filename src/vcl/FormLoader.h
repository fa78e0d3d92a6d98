#pragma once
// Applying a form description to a form. The top-level object is the form itself: its class
// must be the form's class or one of the bases its binding names, and its properties are those
// of the binding's base class. The objects inside become components owned by the form and named
// as written: an object inside an action list is an action of that list, inside a menu or menu
// item a sub-item, inside a windowed control (tool bar, the form) a child control in order;
// `inherited` objects are the components of that name that a base form's description made.
// References between components are resolved once the whole tree exists, events are bound
// through the binding's handler table, then its fields are bound to the components of their
// names. Loading is strict: anything unknown or mismatched is an EFormDescriptionError naming
// the description, the line and the name.
//
// A form class loads its description in its constructor:
//
//     TfrmTest::TfrmTest(vcl::TComponent* aOwner) : vcl::TForm(aOwner) { vcl::LoadForm(*this, Resources()); }
#include "vcl/DfmTree.h"
#include "vcl/TFormBinding.h"

#include <string_view>

namespace rtl {
class TResourceTable;
}

namespace vcl {

// Reads the resource aBinding.ResourceName() of aResources as a form description and applies
// it to aForm. Raises rtl::Exception "Resource NAME not found" when the table has none.
void LoadFormDescription(TComponent& aForm, const TFormBindingBase& aBinding, const rtl::TResourceTable& aResources);

// Applies a description already read; aSourceName names it in messages, aResources gives the
// bitmaps it names.
void ApplyFormDescription(TComponent& aForm, const TFormBindingBase& aBinding, const TDfmObject& aDescription,
                          std::string_view aSourceName, const rtl::TResourceTable& aResources);

// The usual call, with the form class's own binding (a static Binding() function).
template <class TF>
void LoadForm(TF& aForm, const rtl::TResourceTable& aResources)
{
    LoadFormDescription(aForm, TF::Binding(), aResources);
}

} // namespace vcl
