#pragma once
// Where a host puts the dockable forms the application host is asked to show: the workbench's
// dock widgets, the Lazarus IDE's windows. A dockable form that is not modal goes there; hiding
// it there is asked only while it is docked.
namespace host {
class TDockableForm;
}

namespace workbench {

class FormDocks {
public:
    virtual void showForm(host::TDockableForm& form) = 0;
    virtual void hideForm(host::TDockableForm& form) = 0;
    virtual bool isDocked(const host::TDockableForm& form) const = 0;

protected:
    ~FormDocks() = default;
};

} // namespace workbench
