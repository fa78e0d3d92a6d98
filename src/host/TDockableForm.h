#pragma once
// A form the IDE can dock, whose place and state the IDE keeps with its desktop under the
// form's desk section. Showing it docked and telling whether it floats are the host's.
#include "vcl/FormClass.h"
#include "vcl/TForm.h"

#include <string>

namespace host {

class TDockableForm : public vcl::TForm {
public:
    VCL_CLASS_NAME(TDockableForm)

    explicit TDockableForm(vcl::TComponent* aOwner) : vcl::TForm(aOwner) {}

    const std::string& DeskSection() const { return FDeskSection; }
    void SetDeskSection(const std::string& aValue) { FDeskSection = aValue; }
    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool aValue) { FAutoSave = aValue; }
    bool SaveStateNecessary() const { return FSaveStateNecessary; }
    void SetSaveStateNecessary(bool aValue) { FSaveStateNecessary = aValue; }

    // Shows the form where the desktop keeps it (in its dock site when docked); a host without
    // a desktop shows it as an ordinary window.
    virtual void ForceShow();
    // Whether the form is a window of its own rather than docked; true without a desktop.
    bool GetFloating();

private:
    std::string FDeskSection;
    bool FAutoSave = false;
    bool FSaveStateNecessary = false;
};

using TDockableFormClass = vcl::TFormClassOf<TDockableForm>;

} // namespace host
