#pragma once
// The explorer window: a dockable window with a tool bar and a shell tree of the file system,
// at most one of which exists, in frmExplorerInstance. This unit holds its layout (from its
// form description), its life cycle, locking, the tree's change handler, the path of the
// selection and the tool commands of its tools menu (navigation, new folder, file manager,
// terminal, copy path, About).
#include "host/IDropSource.h"
#include "package/BaseDockForm.h"
#include "rtl/TStringList.h"
#include "vcl/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vcl {
class TAction;
class TActionList;
class TEdit;
class TImageList;
class TMenuItem;
class TObject;
class TPopupMenu;
class TToolBar;
class TToolButton;
} // namespace vcl

namespace shellctrls {
class TShellComboBox;
class TShellContextMenu;
class TShellFolder;
class TShellFoldersArray;
class TShellTreeView;
class TTreeNode;
} // namespace shellctrls

namespace uExplorer {

class TfrmExplorer : public BaseDockForm::TBaseDockableForm, public host::IDropSource {
public:
    VCL_CLASS_NAME(TfrmExplorer)

    explicit TfrmExplorer(vcl::TComponent* aOwner);
    ~TfrmExplorer() override;

    static const vcl::TFormBindingBase& Binding();

    // The single instance: created (and registered with the desktop) when there is none, shown,
    // and withdrawn and freed.
    static void CreateExplorerDockForm();
    static void ShowExplorerDockForm();
    static void RemoveExplorerDockForm();

    // The selected item's path, or else the file last followed from the editor.
    std::string GetSelectedFilePath();

    bool Locked() const { return FLocked; }
    // Stores the value and does nothing else.
    void SetLocked(bool aValue) { FLocked = aValue; }
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool aValue) { FFiltered = aValue; }
    rtl::TStringList& Filter() { return *FFilter; }
    // Takes the list's strings as the filter in force; a filter that holds nothing, the empty
    // string or ".*" is not in force, and the caption then returns to "Kavrin".
    void SetFilter(const rtl::TStringList& aList);

    // The full path of the file the window last followed from the editor.
    std::string SelectedFilePath;

    // Components, bound by name from the description.
    vcl::TToolBar* ToolBar2 = nullptr;
    vcl::TEdit* edSearch = nullptr;
    vcl::TToolButton* btSearch = nullptr;
    vcl::TToolButton* ToolButton2 = nullptr;
    vcl::TToolButton* ToolButton5 = nullptr;
    vcl::TToolButton* ToolButton1 = nullptr;
    vcl::TToolButton* tbSeparator = nullptr;
    vcl::TToolButton* tbReboBrowser = nullptr;
    vcl::TToolButton* tbCheckOut = nullptr;
    vcl::TToolButton* tbUpdate = nullptr;
    vcl::TToolButton* tbCommit = nullptr;
    vcl::TToolButton* tbDiff = nullptr;
    vcl::TToolButton* tbLog = nullptr;
    shellctrls::TShellTreeView* ShellTreeView1 = nullptr;
    shellctrls::TShellComboBox* ShellComboBox1 = nullptr;
    vcl::TImageList* ImageList1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* acCommandPrompt = nullptr;
    vcl::TAction* acDefaultRoot = nullptr;
    vcl::TAction* acCopyPath = nullptr;
    vcl::TAction* acUpOneLevel = nullptr;
    vcl::TAction* acAbout = nullptr;
    vcl::TAction* acNewFolder = nullptr;
    vcl::TAction* acExplorer = nullptr;
    vcl::TAction* acRefresh = nullptr;
    vcl::TAction* acAutoRefresh = nullptr;
    vcl::TAction* acFilters = nullptr;
    vcl::TAction* acLocked = nullptr;
    vcl::TAction* acSVNReboBrowser = nullptr;
    vcl::TAction* acSVNCheckout = nullptr;
    vcl::TAction* acSVNCommit = nullptr;
    vcl::TAction* acSVNUpdate = nullptr;
    vcl::TAction* acSVNDiff = nullptr;
    vcl::TAction* acSVNLog = nullptr;
    vcl::TPopupMenu* mnSearchPopup = nullptr;
    vcl::TMenuItem* mnSearch = nullptr;
    vcl::TMenuItem* mnFilter = nullptr;
    vcl::TMenuItem* N4 = nullptr;
    vcl::TMenuItem* mnPreFilters = nullptr;
    vcl::TPopupMenu* mnToolsPopUp = nullptr;
    vcl::TMenuItem* acDefaultRoot1 = nullptr;
    vcl::TMenuItem* Refresh1 = nullptr;
    vcl::TMenuItem* AutoRefresh1 = nullptr;
    vcl::TMenuItem* Locked1 = nullptr;
    vcl::TMenuItem* NewFolder1 = nullptr;
    vcl::TMenuItem* Explorer1 = nullptr;
    vcl::TMenuItem* CommandPrompt1 = nullptr;
    vcl::TMenuItem* CopyPath1 = nullptr;
    vcl::TMenuItem* About1 = nullptr;

    // Handlers named by the description.
    void FormDeactivate(vcl::TObject* Sender);
    void ShellTreeView1Change(vcl::TObject* Sender, shellctrls::TTreeNode* Node);
    void acLockedExecute(vcl::TObject* Sender);
    void acLockedUpdate(vcl::TObject* Sender);

    // The tools menu. Commands that read the selected item take an item without a file-system
    // path (the desktop, a virtual place) as no selection; with no selection new folder and
    // command prompt work in the root when it is a folder, and Windows Explorer and copy path do
    // nothing. New folder and command prompt use a selected file's own folder while the root is
    // a special folder. Up one level, refresh and new folder do nothing in a tree without nodes.
    // New folder, Windows Explorer, command prompt and copy path are disabled while they would
    // do nothing.
    void acDefaultRootExecute(vcl::TObject* Sender);
    void acDefaultRootUpdate(vcl::TObject* Sender);
    void acUpOneLevelExecute(vcl::TObject* Sender);
    void acUpOneLevelUpdate(vcl::TObject* Sender);
    void acRefreshExecute(vcl::TObject* Sender);
    // Whether the tree follows the disk by itself (its AutoRefresh): on unless the user turned it
    // off, which is kept in the package's key (PackageKey, AutoRefreshValue) and read when the
    // window is made. The choice is stored first; a registry that cannot be written leaves it.
    void acAutoRefreshExecute(vcl::TObject* Sender);
    void acAutoRefreshUpdate(vcl::TObject* Sender);
    void ToolButton1Click(vcl::TObject* Sender);
    // Raises "Cannot create %s" when the folder cannot be created; the tree is left as it was.
    void acNewFolderExecute(vcl::TObject* Sender);
    void acNewFolderUpdate(vcl::TObject* Sender);
    void acExplorerExecute(vcl::TObject* Sender);
    void acExplorerUpdate(vcl::TObject* Sender);
    void acCommandPromptExecute(vcl::TObject* Sender);
    void acCommandPromptUpdate(vcl::TObject* Sender);
    void acCopyPathExecute(vcl::TObject* Sender);
    void acCopyPathUpdate(vcl::TObject* Sender);
    void acAboutExecute(vcl::TObject* Sender);
    // Opens the Filters dialog, filled afresh from the stored filters.
    void acFiltersExecute(vcl::TObject* Sender);

    // The version-control group of the tool bar: created with the window, shown when the client
    // is installed, its six actions wired to the shared command dispatcher.
    void FormCreate(vcl::TObject* Sender);
    void DisplayTortoise(bool aShow);
    void PrepareTortoiseActions();
    void DoExecuteAction(vcl::TObject* Sender);
    void DoUpdateAction(vcl::TObject* Sender);
    // The paths of every selected item, in the tree's order, joined by "*"; empty with none.
    std::string GetSelectedFilesPathsForTortoise();

    // Search and filter. In search mode the edit selects, as the user types, the first node
    // (depth-first, collapsed branches included) whose text begins with the typed text, without
    // regard to case; in filter mode Enter or the button applies the typed masks.
    void mnSearchClick(vcl::TObject* Sender);
    void mnFilterClick(vcl::TObject* Sender);
    void edSearchChange(vcl::TObject* Sender);
    void btSearchClick(vcl::TObject* Sender);
    void edSearchKeyDown(vcl::TObject* Sender, std::uint16_t& Key, vcl::TShiftState Shift);
    // Applies a mask list ("*.pas;*.dfm"): the masks' extensions become the filter, the tree is
    // rebuilt under its root and the caption names the filter (aFilterName, else the mask).
    void StartFilter(const std::string& aFilterMask, const std::string& aFilterName);
    void DoUnCheckAllFilterMenu();
    // Admits folders, special places and files without an extension always; other files only
    // while no filter is in force or when their extension is in it.
    void ShellTreeView1AddFolder(vcl::TObject* Sender, shellctrls::TShellFolder* AFolder, bool& CanAdd);

    // The tree's context menu: "Add to project" (when a project is active; disabled unless it is
    // a Delphi project and every item a unit or package file) and "Open with <the IDE>" on top.
    void ShellTreeView1InvokeContextMenu(shellctrls::TShellContextMenu* aMenu, shellctrls::TShellFolder* aFolder,
                                         const shellctrls::TShellFoldersArray& aFoldersArray);
    // Adds the items to the active project, offering to copy each file from outside the
    // project's folder into it first; opens the clicked item in the IDE. The window's lock is
    // held around each IDE call and copy and put back as it was.
    void ShellTreeView1ContextMenuCommand(shellctrls::TShellContextMenu* aMenu, int aCommandID,
                                          const std::string& aCmmandVerb, shellctrls::TShellFolder* aFolder,
                                          const shellctrls::TShellFoldersArray& aFoldersArray, bool& CommandHandled);
    static bool IsValidToAddToProject(const shellctrls::TShellFoldersArray& aFoldersArray);
    // A file's default action, through the shell.
    void ShellTreeView1DblClick(vcl::TObject* Sender);
    // Dragging the selection out: a left press, then a move of 5 pixels or more, starts a drag of
    // the selected items as a copy.
    void ShellTreeView1MouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void ShellTreeView1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);

    // The drag's source: Escape or the right button cancels, releasing the left button drops.
    host::HRESULT QueryInterface(const host::GUID& aIID, void** aObject) override;
    std::uint32_t AddRef() override { return 1; }  // the window's life is its owner's, not its
    std::uint32_t Release() override { return 1; } // references'
    host::HRESULT QueryContinueDrag(bool aEscapePressed, std::uint32_t aKeyState) override;
    host::HRESULT GiveFeedback(std::uint32_t aEffect) override;

    // What hosts and scripts may read by name: "Locked", "Filtered", "SelectedFilePath" and
    // "SelectedPath" (GetSelectedFilePath).
    std::optional<std::string> PublishedValue(std::string_view aName) override;

private:
    bool SearchMode() const;
    bool FilterMode() const;
    void SetMode(bool aFilter);
    void Search();
    void AddToProject(const shellctrls::TShellFoldersArray& aFoldersArray);

    // The selected item's path when it has one in the file system; else empty.
    std::string SelectedItemPath() const;
    bool CanCreateFolder() const;
    // The folder new folder and command prompt work in (see above); empty when there is none.
    std::string CommandFolder() const;

    bool FFiltered = false;
    std::unique_ptr<rtl::TStringList> FFilter;
    bool FLocked = false;
    vcl::TPoint FDragStartPos;
};

// The package's own key under HKEY_CURRENT_USER, and the value in it that is 0 while the tree
// does not refresh by itself (a DWORD; the string "0" counts as well).
inline constexpr const char* PackageKey = "Software\\KavrinDelphi2010";
inline constexpr const char* AutoRefreshValue = "AutoRefresh";

// The one explorer window, or none.
extern std::unique_ptr<TfrmExplorer> frmExplorerInstance;

// The full path of the version-control client's command program, empty when it is not
// installed; set by the wizard at its construction, emptied at shut-down.
extern std::string TortoisePath;

// Where the client's command program is, from the machine registry ("ProcPath" under
// SOFTWARE\TortoiseSVN), read afresh at every call; empty when the key or a string value is
// missing or the registry cannot be read.
std::string GetTortoisePath();

// The text in double quotes, a double quote inside it doubled.
std::string QuotedPathText(const std::string& aText);

// The command lines of the file-manager and terminal commands, for aPath as given (UTF-8). The
// path is quoted and a double quote inside it doubled, so that a comma, a blank at the end, an
// ampersand or a quote stays part of it.
std::string ExplorerCommandLine(const std::string& aPath);
std::string CommandPromptCommandLine(const std::string& aDirectory);

// Whether aPath is the name of a special root folder (such as "rfDesktop"), compared without
// regard to case, rather than a file-system path. The empty string is none.
bool PathIsCSIDL(const std::string& aPath);

// The unit's start-up and shut-down steps.
void Initialize();
void Finalize();

} // namespace uExplorer
