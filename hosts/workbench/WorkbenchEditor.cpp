#include "WorkbenchEditor.h"

#include "host/IOTAEditorNotifier.h"

namespace workbench {

namespace {
// The view handed to ViewActivated; the package only receives it.
class EditView : public host::TInterfacedImpl<host::IOTAEditView> {};
} // namespace

void WorkbenchEditor::activateView()
{
    host::ComPtr<host::IOTAEditView> view(new EditView);
    m_notifiers.ForEach([&](host::IOTANotifier& notifier) {
        host::ComPtr<host::IOTAEditorNotifier> editorNotifier;
        if (host::Supports(&notifier, editorNotifier))
            editorNotifier->ViewActivated(view.Get());
    });
}

void WorkbenchEditor::close()
{
    m_notifiers.ForEach([](host::IOTANotifier& notifier) { notifier.Destroyed(); });
    m_notifiers.Clear();
}

} // namespace workbench
