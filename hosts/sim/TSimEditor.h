#pragma once
// An editor of a module in the in-memory IDE: a source editor (answering both source-editor
// identities) or another kind of editor (a form designer) that answers neither.
#include "host/TNotifierList.h"
#include "host/IOTAEditor.h"
#include "host/IOTAEditorNotifier.h"
#include "host/TInterfacedImpl.h"

#include <string>

namespace sim {

class TSimEditor : public host::TInterfacedImpl<host::IOTASourceEditor> {
public:
    TSimEditor(std::string aFileName, bool aIsSource) : FFileName(std::move(aFileName)), FIsSource(aIsSource) {}

    void* QueryOwnInterface(const host::GUID& aIID) override
    {
        if (!FIsSource && (aIID == host::IOTASourceEditor::IID || aIID == host::IOTASourceEditor70::IID))
            return nullptr;
        return TInterfacedImpl::QueryOwnInterface(aIID);
    }

    int AddNotifier(host::IOTANotifier* aNotifier) override { return FNotifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { FNotifiers.Remove(aIndex); }
    std::string GetFileName() override { return FFileName; }

    // The IDE's side.
    void SetFileName(std::string aFileName) { FFileName = std::move(aFileName); }
    bool IsSource() const { return FIsSource; }
    int NotifierCount() const { return FNotifiers.Count(); }
    // A view of this editor became the active one: ViewActivated on every editor notifier.
    void ActivateView();
    // The editor goes away: its notifiers are told (Destroyed) and dropped.
    void Close();

private:
    std::string FFileName;
    bool FIsSource;
    host::TNotifierList<host::IOTANotifier> FNotifiers;
};

} // namespace sim
