#include "shellctrls/ShellClasses.h"

#include "shellctrls/TShellComboBox.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/PropertyBuilders.h"
#include "vcl/TClassRegistry.h"

namespace shellctrls {

namespace {
constexpr vcl::TIdentValue ObjectTypeIdents[] = {
    {"otFolders", otFolders}, {"otNonFolders", otNonFolders}, {"otHidden", otHidden}};
constexpr vcl::TIdentValue MultiSelectStyleIdents[] = {
    {"msControlSelect", msControlSelect}, {"msShiftSelect", msShiftSelect}, {"msSiblingOnly", msSiblingOnly}};
} // namespace

void RegisterShellClasses(vcl::TClassRegistry& aRegistry)
{
    using vcl::BooleanProperty;
    using vcl::EventProperty;
    using vcl::IntegerProperty;
    using vcl::SetProperty;
    using vcl::StringProperty;
    aRegistry.Register({"TShellTreeView",
                        "TWinControl",
                        &vcl::CreateOwnedComponent<TShellTreeView>,
                        {
                            SetProperty("ObjectTypes", &TShellTreeView::SetObjectTypes, ObjectTypeIdents),
                            StringProperty("Root", &TShellTreeView::SetRoot),
                            BooleanProperty("UseShellImages", &TShellTreeView::SetUseShellImages),
                            BooleanProperty("AutoRefresh", &TShellTreeView::SetAutoRefresh),
                            BooleanProperty("HideSelection", &TShellTreeView::SetHideSelection),
                            IntegerProperty("Indent", &TShellTreeView::SetIndent),
                            BooleanProperty("RightClickSelect", &TShellTreeView::SetRightClickSelect),
                            BooleanProperty("ShowLines", &TShellTreeView::SetShowLines),
                            BooleanProperty("ShowButtons", &TShellTreeView::SetShowButtons),
                            BooleanProperty("ShowRoot", &TShellTreeView::SetShowRoot),
                            BooleanProperty("MultiSelect", &TShellTreeView::SetMultiSelect),
                            SetProperty("MultiSelectStyle", &TShellTreeView::SetMultiSelectStyle,
                                        MultiSelectStyleIdents),
                            EventProperty("OnAddFolder", &TShellTreeView::OnAddFolder),
                            EventProperty("OnChange", &TShellTreeView::OnChange),
                            EventProperty("OnDblClick", &vcl::TControl::OnDblClick),
                            EventProperty("OnMouseDown", &vcl::TControl::OnMouseDown),
                            EventProperty("OnMouseMove", &vcl::TControl::OnMouseMove),
                            EventProperty("OnInvokeContextMenu", &TShellTreeView::OnInvokeContextMenu),
                            EventProperty("OnContextMenuCommand", &TShellTreeView::OnContextMenuCommand),
                        }});
    aRegistry.Register({"TShellComboBox",
                        "TWinControl",
                        &vcl::CreateOwnedComponent<TShellComboBox>,
                        {
                            StringProperty("Root", &TShellComboBox::SetRoot),
                            BooleanProperty("UseShellImages", &TShellComboBox::SetUseShellImages),
                        }});
}

void UnregisterShellClasses(vcl::TClassRegistry& aRegistry)
{
    aRegistry.Unregister("TShellTreeView");
    aRegistry.Unregister("TShellComboBox");
}

} // namespace shellctrls
