#include "WorkbenchEditor.h"

#include "host/IOTAEditorNotifier.h"
#include "vcl/TApplication.h"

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
            vcl::Application().DeliverEvent([&] { editorNotifier->ViewActivated(view.Get()); });
    });
}

void WorkbenchEditor::close()
{
    m_notifiers.ForEach([](host::IOTANotifier& notifier) {
        vcl::Application().DeliverEvent([&notifier] { notifier.Destroyed(); });
    });
    m_notifiers.Clear();
}

} // namespace workbench
