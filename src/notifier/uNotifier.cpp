#include "notifier/uNotifier.h"

#include "explorer/uExplorer.h"
#include "host/BorlandIDEServices.h"
#include "host/IFileSystem.h"
#include "host/IOTAServices.h"
#include "host/TOSServices.h"
#include "rtl/Paths.h"
#include "shellctrls/TShellTreeView.h"

namespace uNotifier {

std::unique_ptr<rtl::TStringList> EditorNotifiersList;
int ideNotifierIndex = -1;

namespace {

TEditorNotifier* Entry(int aIndex)
{
    return static_cast<TEditorNotifier*>(EditorNotifiersList->Objects(aIndex));
}

host::ComPtr<host::IOTAModule> FindModule(const std::string& aFileName)
{
    host::ComPtr<host::IOTAModuleServices> services;
    if (!host::GetService(services))
        return nullptr;
    return services->FindModule(aFileName);
}

// The first of the module's file editors that is a source editor, by either identity.
host::ComPtr<host::IOTAEditor> FindSourceEditor(const std::string& aFileName)
{
    host::ComPtr<host::IOTAModule> module = FindModule(aFileName);
    if (!module)
        return nullptr;
    for (int i = 0; i < module->GetModuleFileCount(); ++i) {
        host::ComPtr<host::IOTAEditor> editor = module->GetModuleFileEditor(i);
        host::ComPtr<host::IOTASourceEditor> source;
        host::ComPtr<host::IOTASourceEditor70> source70;
        if (editor && (host::Supports(editor, source) || host::Supports(editor, source70)))
            return editor;
    }
    return nullptr;
}

} // namespace

TIdeNotifier::~TIdeNotifier()
{
    RemoveAllEditorNotifiers();
}

void TIdeNotifier::FileNotification(host::TOTAFileNotification aNotifyCode, const std::string& aFileName, bool&)
{
    switch (aNotifyCode) {
    case host::TOTAFileNotification::ofnFileOpened:
        AddNewEditorNotifier(aFileName);
        SyncExplorerToFile(aFileName);
        break;
    case host::TOTAFileNotification::ofnFileClosing:
        RemoveEditorNotifier(aFileName);
        break;
    default:
        break;
    }
}

void TIdeNotifier::BeforeCompile(host::IOTAProject*, bool&) {}

void TIdeNotifier::AfterCompile(bool) {}

void TIdeNotifier::AddNewEditorNotifier(const std::string& aFileName)
{
    if (!EditorNotifiersList || EditorNotifiersList->IndexOf(aFileName) >= 0)
        return;
    host::ComPtr<host::IOTAModule> module = FindModule(aFileName);
    host::ComPtr<host::IOTAEditor> editor = FindSourceEditor(aFileName);
    if (!editor || !CheckIOTAEditor(editor.Get()) || !module)
        return;
    host::ComPtr<TEditorNotifier> notifier = TEditorNotifier::CreateWithParams(editor, module);
    notifier->EditorNotifierIndex = editor->AddNotifier(notifier->AsNotifier());
    notifier->ModuleNotifierIndex = module->AddNotifier(notifier->AsNotifier());
    notifier->CurrentFileName = aFileName;
    EditorNotifiersList->AddObject(aFileName, notifier.Get());
}

void TIdeNotifier::RemoveEditorNotifier(const std::string& aFileName)
{
    if (!EditorNotifiersList)
        return;
    const int index = EditorNotifiersList->IndexOf(aFileName);
    if (index < 0)
        return;
    // The entry goes first: the notifier may die as its last registration is dropped.
    host::ComPtr<TEditorNotifier> notifier(Entry(index));
    EditorNotifiersList->Delete(index);
    notifier->RemoveNotifier();
}

void TIdeNotifier::RemoveAllEditorNotifiers()
{
    if (!EditorNotifiersList)
        return;
    // The entries stay listed; each notifier is kept alive while it unregisters.
    for (int i = 0; i < EditorNotifiersList->Count(); ++i) {
        host::ComPtr<TEditorNotifier> notifier(Entry(i));
        notifier->RemoveNotifier();
    }
}

bool TIdeNotifier::CheckIOTAEditor(host::IOTAEditor*)
{
    return true;
}

TEditorNotifier::TEditorNotifier(host::ComPtr<host::IOTAEditor> aEditor, host::ComPtr<host::IOTAModule> aModule)
    : FEditor(std::move(aEditor)), FModule(std::move(aModule))
{
}

host::ComPtr<TEditorNotifier> TEditorNotifier::CreateWithParams(host::ComPtr<host::IOTAEditor> aEditor,
                                                                host::ComPtr<host::IOTAModule> aModule)
{
    return host::ComPtr<TEditorNotifier>(new TEditorNotifier(std::move(aEditor), std::move(aModule)));
}

std::string TEditorNotifier::FileName()
{
    return FEditor ? FEditor->GetFileName() : std::string();
}

void TEditorNotifier::RemoveNotifier()
{
    host::ComPtr<TEditorNotifier> self(this); // the last unregistration may release this object
    if (FEditor && EditorNotifierIndex > -1)
        FEditor->RemoveNotifier(EditorNotifierIndex);
    if (FModule && ModuleNotifierIndex > -1)
        FModule->RemoveNotifier(ModuleNotifierIndex);
}

void TEditorNotifier::Destroyed()
{
    host::ComPtr<TEditorNotifier> self(this);
    if (EditorNotifiersList) {
        const int index = EditorNotifiersList->IndexOf(CurrentFileName);
        if (index >= 0 && Entry(index) == this)
            EditorNotifiersList->Delete(index);
    }
    // Registrations left with the other object would keep this one alive after its entry went.
    RemoveNotifier();
    EditorNotifierIndex = -1;
    ModuleNotifierIndex = -1;
}

void TEditorNotifier::ModuleRenamed(const std::string& aNewName)
{
    if (!EditorNotifiersList)
        return;
    const int index = EditorNotifiersList->IndexOf(CurrentFileName);
    if (index < 0)
        return;
    void* object = EditorNotifiersList->Objects(index);
    EditorNotifiersList->Delete(index);
    EditorNotifiersList->AddObject(aNewName, object);
    CurrentFileName = aNewName;
}

void TEditorNotifier::ViewNotification(host::IOTAEditView*, host::TOperation) {}

void TEditorNotifier::ViewActivated(host::IOTAEditView*)
{
    SyncExplorerToFile(FileName());
}

void SyncExplorerToFile(const std::string& aFileName)
{
    uExplorer::TfrmExplorer* explorer = uExplorer::frmExplorerInstance.get();
    if (!explorer || explorer->Locked())
        return;
    host::IFileSystem* files = host::OS().Files;
    if (aFileName.empty() || !files || !files->FileExists(aFileName))
        return;
    explorer->SelectedFilePath = aFileName;
    shellctrls::TShellTreeView& tree = *explorer->ShellTreeView1;
    const std::string folder = rtl::ExtractFilePath(aFileName);
    if (folder != tree.Root())
        tree.SetRoot(folder);
    if (tree.GetPath() != aFileName)
        tree.SetPath(aFileName);
}

void Initialize()
{
    EditorNotifiersList = std::make_unique<rtl::TStringList>();
    EditorNotifiersList->SetSorted(true);
    // Names compare as the platform's file names do: two names differing in case are two files
    // on Linux.
    EditorNotifiersList->SetCaseSensitive(rtl::FileNamesCaseSensitive());
    host::ComPtr<host::IOTAServices> services;
    if (host::GetService(services))
        ideNotifierIndex = services->AddNotifier(host::ComPtr<TIdeNotifier>(new TIdeNotifier).Get());
}

void Finalize()
{
    host::ComPtr<host::IOTAServices> services;
    if (ideNotifierIndex > -1 && host::GetService(services))
        services->RemoveNotifier(ideNotifierIndex);
    ideNotifierIndex = -1;
    EditorNotifiersList.reset();
}

} // namespace uNotifier
