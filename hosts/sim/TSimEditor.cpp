#include "TSimEditor.h"

#include "host/TInterfacedImpl.h"

namespace sim {

namespace {
// The view handed to ViewActivated; the package only receives it.
class TSimEditView : public host::TInterfacedImpl<host::IOTAEditView> {};
} // namespace

void TSimEditor::ActivateView()
{
    host::ComPtr<host::IOTAEditView> view(new TSimEditView);
    FNotifiers.ForEach([&](host::IOTANotifier& aNotifier) {
        host::ComPtr<host::IOTAEditorNotifier> editorNotifier;
        if (host::Supports(&aNotifier, editorNotifier))
            editorNotifier->ViewActivated(view.Get());
    });
}

void TSimEditor::Close()
{
    FNotifiers.ForEach([](host::IOTANotifier& aNotifier) { aNotifier.Destroyed(); });
    FNotifiers.Clear();
}

} // namespace sim
