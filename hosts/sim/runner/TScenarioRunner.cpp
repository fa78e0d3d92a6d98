#include "TScenarioRunner.h"

#include "RunProgram.h"
#include "ScenarioWords.h"
#include "TPackageModule.h"
#include "TSimModule.h"
#include "TSimSession.h"
#include "host/IDropSource.h"
#include "host/IRegistry.h"
#include "host/IShellNamespace.h"
#include "host/TOSServices.h"
#include "rtl/Exception.h"
#include "rtl/Paths.h"
#include "rtl/Text.h"
#include "host/TDockableForm.h"
#include "shellctrls/TRootFolder.h"
#include "shellctrls/TShellContextMenu.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomForm.h"
#include "vcl/TEdit.h"
#include "vcl/TLabel.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TStringGrid.h"
#include "vcl/TToolButton.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace sim {

namespace fs = std::filesystem;

namespace {

class EScenarioFailure : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

void NeedArgs(const std::vector<std::string>& aArgs, std::size_t aMin, std::size_t aMax, const char* aUsage)
{
    if (aArgs.size() < aMin || aArgs.size() > aMax)
        throw rtl::Exception(std::string("usage: ") + aUsage);
}

std::string Bool(bool aValue)
{
    return aValue ? "true" : "false";
}

// Scenario paths are UTF-8, whatever the system's own encoding of narrow names is.
fs::path FsPath(const std::string& aPath)
{
    return fs::path(std::u8string(aPath.begin(), aPath.end()));
}

std::string TextOf(const fs::path& aPath)
{
    const std::u8string text = aPath.u8string();
    return std::string(text.begin(), text.end());
}

// "HKEY_CURRENT_USER\Software\X" or "HKCU\Software\X": the root and the key under it.
std::pair<host::TRegRootKey, std::string> SplitKey(const std::string& aKey)
{
    const std::size_t slash = aKey.find('\\');
    const std::string root = aKey.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string() : aKey.substr(slash + 1);
    if (rtl::AnsiSameText(root, "HKEY_CURRENT_USER") || rtl::AnsiSameText(root, "HKCU"))
        return {host::TRegRootKey::HKEY_CURRENT_USER, path};
    if (rtl::AnsiSameText(root, "HKEY_LOCAL_MACHINE") || rtl::AnsiSameText(root, "HKLM"))
        return {host::TRegRootKey::HKEY_LOCAL_MACHINE, path};
    throw rtl::Exception("unknown registry root '" + root + "'");
}

vcl::TCustomForm* FindForm(const std::string& aName)
{
    for (int i = 0; i < vcl::Application().FormCount(); ++i)
        if (rtl::AnsiSameText(vcl::Application().Forms(i)->Name(), aName))
            return vcl::Application().Forms(i);
    return nullptr;
}

vcl::TCustomForm& Explorer()
{
    vcl::TCustomForm* form = FindForm("frmExplorer");
    if (!form)
        throw rtl::Exception("there is no explorer window");
    return *form;
}

// A component of the explorer window by name, or of another form as FORM.NAME.
vcl::TComponent& Component(const std::string& aName)
{
    vcl::TCustomForm* form = &Explorer();
    std::string name = aName;
    if (const std::size_t dot = aName.find('.'); dot != std::string::npos) {
        form = FindForm(aName.substr(0, dot));
        if (!form)
            throw rtl::Exception("no form named '" + aName.substr(0, dot) + "'");
        name = aName.substr(dot + 1);
    }
    if (rtl::AnsiSameText(name, form->Name()))
        return *form;
    vcl::TComponent* component = form->FindComponent(name);
    if (!component && name == aName)
        component = FindForm(name); // another form by its own name
    if (!component)
        throw rtl::Exception("no component named '" + aName + "'");
    return *component;
}

template <class T>
T& ComponentAs(const std::string& aName, const char* aKind)
{
    auto* typed = dynamic_cast<T*>(&Component(aName));
    if (!typed)
        throw rtl::Exception("'" + aName + "' is not " + aKind);
    return *typed;
}

shellctrls::TShellTreeView& Tree()
{
    return ComponentAs<shellctrls::TShellTreeView>("ShellTreeView1", "a shell tree");
}

// An item of the IDE's main menu by its captions ("&File/&Open"), '&' included.
vcl::TMenuItem& MainMenuItem(TSimIDE& aIde, const std::string& aPath)
{
    vcl::TMenuItem* item = aIde.GetMainMenu()->Items();
    std::stringstream parts(aPath);
    std::string caption;
    while (std::getline(parts, caption, '/')) {
        vcl::TMenuItem* found = nullptr;
        for (int i = 0; i < item->Count() && !found; ++i)
            if (item->Items(i)->Caption() == caption)
                found = item->Items(i);
        if (!found)
            throw rtl::Exception("no menu item '" + caption + "' in '" + aPath + "'");
        item = found;
    }
    return *item;
}

// Runs what the user or the IDE does as an event the host delivers: an error that leaves it is
// shown as an error box (which the scenario must answer) rather than ending the run.
template <class F>
void Deliver(F&& aEvent)
{
    vcl::Application().DeliverEvent(std::forward<F>(aEvent));
}

host::TDockableForm& DockableExplorer()
{
    auto* form = dynamic_cast<host::TDockableForm*>(&Explorer());
    if (!form)
        throw rtl::Exception("the explorer window is not a dockable form");
    return *form;
}

// A value the explorer window publishes by name.
std::string Published(const std::string& aName)
{
    const std::optional<std::string> value = Explorer().PublishedValue(aName);
    if (!value)
        throw rtl::Exception("the explorer window does not publish " + aName);
    return *value;
}

// The node that shows a full path: its ancestors are opened (read) on the way, but the
// selection does not change.
shellctrls::TTreeNode& NodeOf(const std::string& aPath)
{
    shellctrls::TShellTreeView& tree = Tree();
    shellctrls::TTreeNode* node = tree.Items().GetFirstNode();
    while (node) {
        const shellctrls::TShellFolder* folder = node->Data();
        if (folder && folder->PathName() == aPath)
            return *node;
        shellctrls::TTreeNode* next = nullptr;
        node->Expand(false);
        for (shellctrls::TTreeNode* child = node->GetFirstChild(); child && !next; child = child->GetNextSibling()) {
            const std::string& childPath = child->Data() ? child->Data()->PathName() : std::string();
            const bool inside = childPath == aPath ||
                                (!childPath.empty() && aPath.size() > childPath.size() &&
                                 aPath.compare(0, childPath.size(), childPath) == 0 &&
                                 (childPath.back() == rtl::PathDelim() || aPath[childPath.size()] == rtl::PathDelim()));
            if (inside)
                next = child;
        }
        node = next;
    }
    throw rtl::Exception("the tree does not show " + aPath);
}

int Number(const std::string& aText)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(aText, &used);
        if (used == aText.size())
            return value;
    } catch (const std::exception&) {
    }
    throw rtl::Exception("'" + aText + "' is not a number");
}

// The sub-item of aItem captioned aCaption ('&' included).
vcl::TMenuItem& SubItem(vcl::TMenuItem& aItem, const std::string& aCaption)
{
    for (int i = 0; i < aItem.Count(); ++i)
        if (aItem.Items(i)->Caption() == aCaption)
            return *aItem.Items(i);
    throw rtl::Exception("no item '" + aCaption + "' in " + aItem.Name());
}

std::uint16_t KeyCode(const std::string& aKey)
{
    if (rtl::AnsiSameText(aKey, "Enter") || rtl::AnsiSameText(aKey, "Return"))
        return 13;
    if (rtl::AnsiSameText(aKey, "Escape") || rtl::AnsiSameText(aKey, "Esc"))
        return 27;
    if (rtl::AnsiSameText(aKey, "Tab"))
        return 9;
    if (rtl::AnsiSameText(aKey, "Delete"))
        return vcl::VK_DELETE;
    try {
        return static_cast<std::uint16_t>(std::stoi(aKey));
    } catch (const std::exception&) {
        throw rtl::Exception("unknown key '" + aKey + "'");
    }
}

} // namespace

TScenarioRunner::TScenarioRunner(std::string aPackagePath, std::ostream& aOut)
    : FPackagePath(std::move(aPackagePath)), FOut(aOut)
{
    DefineCommands();
    DefineQueries();
}

TScenarioRunner::~TScenarioRunner()
{
    if (FModule && FModule->Loaded() && FSession)
        FModule->Unload(FSession->Ide());
}

std::string TScenarioRunner::Resolve(const std::string& aPath) const
{
    const fs::path path = FsPath(aPath);
    return path.is_absolute() ? aPath : TextOf((FsPath(FSession->Folder()) / path).lexically_normal());
}

void TScenarioRunner::DefineCommands()
{
    auto& c = FCommands;
    // Set-up.
    c["mkdir"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "mkdir PATH");
        fs::create_directories(FsPath(Resolve(a[0])));
    };
    c["touch"] = [this](const auto& a) {
        NeedArgs(a, 1, 2, "touch PATH [TEXT]");
        const fs::path path = FsPath(Resolve(a[0]));
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << (a.size() > 1 ? a[1] : "");
    };
    c["rm"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "rm PATH");
        fs::remove_all(FsPath(Resolve(a[0])));
    };
    c["reg"] = [](const auto& a) {
        if (a.size() == 4 && a[0] == "set") {
            const auto [root, key] = SplitKey(a[1]);
            host::OS().Registry->CreateKey(root, key);
            host::OS().Registry->WriteValue(root, key, a[2], host::TRegValue::String(a[3]));
        } else if (a.size() == 2 && a[0] == "delete") {
            const auto [root, key] = SplitKey(a[1]);
            host::OS().Registry->DeleteKey(root, key);
        } else {
            throw rtl::Exception("usage: reg set KEY NAME VALUE | reg delete KEY");
        }
    };
    c["svn"] = [this](const auto& a) {
        if (a.size() != 2 || a[0] != "checkout")
            throw rtl::Exception("usage: svn checkout DIR");
        // A fresh local repository of its own, outside $W, and DIR a working copy of it.
        const fs::path repository = fs::path(FSession->Folder()).parent_path() / "repositories" /
                                    std::to_string(++FRepositories);
        fs::create_directories(repository.parent_path());
        RunProgram({"svnadmin", "create", repository.string()});
        RunProgram({"svn", "checkout", "--quiet", "file://" + repository.string(), Resolve(a[1])});
    };
    c["run"] = [this](const auto& a) {
        if (a.empty())
            throw rtl::Exception("usage: run PROGRAM [ARG...]");
        // As another program changes the files: in $W, found on PATH, never through a shell.
        RunProgram(a, FSession->Folder());
    };
    // The package and the IDE.
    c["load"] = [this](const auto& a) {
        NeedArgs(a, 0, 0, "load");
        if (!FModule)
            FModule = std::make_unique<TPackageModule>(FPackagePath);
        FModule->Load();
    };
    c["unload"] = [this](const auto& a) {
        NeedArgs(a, 0, 0, "unload");
        if (!FModule)
            throw rtl::Exception("the package is not loaded");
        FModule->Unload(FSession->Ide());
    };
    c["tick"] = [this](const auto& a) {
        NeedArgs(a, 0, 1, "tick [MS]");
        FSession->Tick(a.empty() ? 200 : std::stoull(a[0]));
    };
    c["ide"] = [this](const auto& a) {
        if (a.empty())
            throw rtl::Exception("usage: ide ready|open|activate|close|destroy|rename|new|project ...");
        TSimIDE& ide = FSession->Ide();
        const std::string& verb = a[0];
        // The IDE's notifications reach the package as events; what they find is checked after.
        bool found = true;
        if (verb == "ready" && a.size() == 1) {
            ide.SetNativeServicesReady(true);
        } else if (verb == "open" && a.size() == 2) {
            Deliver([&] { ide.Open(Resolve(a[1])); });
        } else if (verb == "new" && a.size() == 2) {
            Deliver([&] { ide.Open(a[1]); }); // as named: a file that was never saved is not on disk
        } else if (verb == "activate" && a.size() == 2) {
            Deliver([&] { found = ide.Activate(Resolve(a[1])); });
            if (!found)
                throw rtl::Exception("no source editor open for " + a[1]);
        } else if (verb == "close" && a.size() == 2) {
            Deliver([&] { found = ide.Close(Resolve(a[1])); });
            if (!found)
                throw rtl::Exception("no file open as " + a[1]);
        } else if (verb == "destroy" && a.size() == 2) {
            Deliver([&] { found = ide.Destroy(Resolve(a[1])); });
            if (!found)
                throw rtl::Exception("no file open as " + a[1]);
        } else if (verb == "rename" && a.size() == 3) {
            Deliver([&] { found = ide.Rename(Resolve(a[1]), Resolve(a[2])); });
            if (!found)
                throw rtl::Exception("no file open as " + a[1]);
        } else if (verb == "project" && (a.size() == 2 || a.size() == 3)) {
            ide.SetActiveProject(Resolve(a[1]), a.size() == 3 ? a[2] : "Delphi.Personality");
        } else {
            throw rtl::Exception("unknown ide command or wrong arguments: ide " + verb);
        }
    };
    c["wizard"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "wizard execute");
        if (a[0] != "execute")
            throw rtl::Exception("usage: wizard execute");
        const auto wizards = FSession->Ide().Wizards();
        if (wizards.empty())
            throw rtl::Exception("no wizard is registered");
        Deliver([&] { wizards.front()->Execute(); });
    };
    c["dock"] = [this](const auto& a) {
        NeedArgs(a, 0, 0, "dock");
        FSession->Ide().Desktop().Dock(DockableExplorer());
    };
    c["float"] = [this](const auto& a) {
        NeedArgs(a, 0, 0, "float");
        FSession->Ide().Desktop().Float(DockableExplorer());
    };
    // The user.
    c["close"] = [](const auto& a) {
        NeedArgs(a, 0, 0, "close");
        vcl::TCustomForm& form = Explorer();
        Deliver([&] { form.Close(); });
    };
    c["execute"] = [](const auto& a) {
        NeedArgs(a, 1, 1, "execute ACTION");
        vcl::TBasicAction& action = ComponentAs<vcl::TBasicAction>(a[0], "an action");
        Deliver([&] { action.Execute(); });
    };
    c["menu"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "menu A/B");
        vcl::TMenuItem& item = MainMenuItem(FSession->Ide(), a[0]);
        // Opening a menu runs the idle step first, so its items show their actions' state.
        FSession->Idle();
        Deliver([&] { item.Click(); });
    };
    c["click"] = [this](const auto& a) {
        NeedArgs(a, 1, 3, "click NAME [COL ROW]");
        if (a.size() > 1) {
            NeedArgs(a, 3, 3, "click FORM.GRID COL ROW");
            vcl::TStringGrid& grid = ComponentAs<vcl::TStringGrid>(a[0], "a string grid");
            const int col = Number(a[1]);
            const int row = Number(a[2]);
            // A click on a cell makes it the current one; a fixed cell cannot be.
            if (col < grid.FixedCols() || col >= grid.ColCount() || row < grid.FixedRows() || row >= grid.RowCount())
                throw rtl::Exception("the cell " + a[1] + " " + a[2] + " of " + a[0] + " cannot be selected");
            grid.SetCol(col);
            grid.SetRow(row);
            return;
        }
        vcl::TComponent& component = Component(a[0]);
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(&component)) {
            FSession->Idle();
            Deliver([item] { item->Click(); });
        }
        else if (auto* control = dynamic_cast<vcl::TControl*>(&component))
            Deliver([control] { control->Click(); });
        else
            throw rtl::Exception("'" + a[0] + "' cannot be clicked");
    };
    c["type"] = [](const auto& a) {
        NeedArgs(a, 2, 2, "type NAME TEXT");
        vcl::TEdit& edit = ComponentAs<vcl::TEdit>(a[0], "an edit");
        Deliver([&] { edit.SetText(a[1]); });
    };
    c["key"] = [](const auto& a) {
        NeedArgs(a, 2, 2, "key NAME KEY");
        std::uint16_t key = KeyCode(a[1]);
        vcl::TWinControl& control = ComponentAs<vcl::TWinControl>(a[0], "a windowed control");
        Deliver([&] { control.KeyDown(key, {}); });
    };
    c["cell"] = [](const auto& a) {
        NeedArgs(a, 4, 4, "cell FORM.GRID COL ROW TEXT");
        vcl::TStringGrid& grid = ComponentAs<vcl::TStringGrid>(a[0], "a string grid");
        const int col = Number(a[1]);
        const int row = Number(a[2]);
        bool edited = false;
        Deliver([&] { edited = grid.EditCell(col, row, a[3]); });
        if (!edited)
            throw rtl::Exception("the cell " + a[1] + " " + a[2] + " of " + a[0] + " cannot be edited");
    };
    c["pick"] = [](const auto& a) {
        NeedArgs(a, 2, 2, "pick NAME CAPTION");
        vcl::TMenuItem& item = SubItem(ComponentAs<vcl::TMenuItem>(a[0], "a menu item"), a[1]);
        Deliver([&] { item.Click(); });
    };
    c["expand"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "expand PATH");
        const std::string path = Resolve(a[0]);
        Deliver([&] { NodeOf(path).Expand(false); });
    };
    c["root"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "root PATH|NAME");
        const std::string root = shellctrls::RootFolderFromName(a[0]) ? a[0] : Resolve(a[0]);
        shellctrls::TShellTreeView& tree = Tree();
        Deliver([&] { tree.SetRoot(root); });
    };
    c["select"] = [this](const auto& a) {
        if (a.empty())
            throw rtl::Exception("usage: select PATH...");
        SelectPaths(a);
    };
    c["context"] = [this](const auto& a) {
        if (a.empty())
            throw rtl::Exception("usage: context PATH...");
        shellctrls::TShellTreeView& tree = Tree();
        shellctrls::TTreeNode* clicked = SelectPaths(a).front();
        Deliver([&] { tree.ContextPopup(clicked); });
        if (!tree.ContextMenu())
            throw rtl::Exception("no context menu for " + a[0]);
    };
    c["choose"] = [](const auto& a) {
        NeedArgs(a, 1, 1, "choose CAPTION");
        shellctrls::TShellTreeView& tree = Tree();
        const shellctrls::TShellContextMenu* menu = tree.ContextMenu();
        if (!menu)
            throw rtl::Exception("no context menu is held");
        for (int i = 0; i < menu->Count(); ++i) {
            const shellctrls::TShellMenuItem& item = menu->Items(i);
            if (!item.IsSeparator() && item.Caption == a[0]) {
                const int id = item.ID;
                Deliver([&] { tree.ChooseContextCommand(id); });
                return;
            }
        }
        throw rtl::Exception("no item '" + a[0] + "' in the context menu");
    };
    c["dblclick"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "dblclick PATH");
        shellctrls::TShellTreeView& tree = Tree();
        SelectPaths(a);
        Deliver([&] { tree.DblClick(); });
    };
    c["drag"] = [this](const auto& a) {
        std::vector<std::string> paths = a;
        std::string ending = "drop";
        if (!paths.empty() && (paths.back() == "cancel" || paths.back() == "right")) {
            ending = paths.back();
            paths.pop_back();
        }
        if (paths.empty())
            throw rtl::Exception("usage: drag PATH... [cancel|right]");
        shellctrls::TShellTreeView& tree = Tree();
        SelectPaths(paths);
        // While the drag runs the source is asked with the button held, then once more as the
        // user ends it.
        auto& steps = FSession->DragDrop().NextSteps;
        steps = {TSimDragStep{false, host::MK_LBUTTON}};
        if (ending == "drop")
            steps.push_back({false, 0});
        else if (ending == "cancel")
            steps.push_back({true, host::MK_LBUTTON});
        else
            steps.push_back({false, host::MK_LBUTTON | host::MK_RBUTTON});
        const std::size_t before = FSession->DragDrop().Drags.size();
        Deliver([&] {
            tree.MouseDown(vcl::mbLeft, {vcl::ssLeft}, 20, 10);
            tree.MouseMove({vcl::ssLeft}, 20, 16);
        });
        steps.clear();
        FDragged.clear();
        if (FSession->DragDrop().Drags.size() == before)
            throw rtl::Exception("no drag started");
        const TSimDrag& drag = FSession->DragDrop().Drags.back();
        if (drag.Dropped) {
            std::stringstream lines(drag.UriList);
            for (std::string uri; std::getline(lines, uri);) {
                if (!uri.empty() && uri.back() == '\r')
                    uri.pop_back();
                if (!uri.empty() && uri.front() != '#')
                    FDragged += (FDragged.empty() ? "" : "|") + uri;
            }
        }
    };
    c["deactivate"] = [](const auto& a) {
        NeedArgs(a, 0, 0, "deactivate");
        vcl::TCustomForm& form = Explorer();
        Deliver([&] { form.Deactivate(); });
    };
    c["missing"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "missing PROGRAM");
        FSession->Launcher().SetMissing(a[0]);
    };
    c["idle"] = [this](const auto& a) {
        NeedArgs(a, 0, 0, "idle");
        FSession->Idle();
    };
    c["answer"] = [this](const auto& a) {
        NeedArgs(a, 1, 1, "answer WORD");
        FSession->Dialogs().Answer(a[0]);
    };
    c["expect"] = [this](const auto& a) { Expect(a); };
    c["dump"] = [this](const auto&) { Dump(); };
}

void TScenarioRunner::DefineQueries()
{
    auto define = [this](const std::string& aName, TQuery aQuery) {
        FQueries[aName] = std::move(aQuery);
        FQueryOrder.push_back(aName);
    };
    define("root", [](const auto&) { return Tree().Root(); });
    define("path", [](const auto&) { return Tree().GetPath(); });
    define("selected", [](const auto&) {
        shellctrls::TShellTreeView& tree = Tree();
        std::string joined;
        for (int i = 0; i < tree.SelectionCount(); ++i) {
            const shellctrls::TShellFolder* folder = tree.Selections(i)->Data();
            joined += (i ? "*" : "") + (folder ? folder->PathName() : std::string());
        }
        return joined;
    });
    define("firstnode", [](const auto&) {
        const shellctrls::TTreeNode* first = Tree().Items().GetFirstNode();
        return first ? first->Text() : std::string();
    });
    define("hint", [](const auto& a) {
        NeedArgs(a, 0, 1, "hint [NAME]");
        if (a.empty())
            return Tree().Hint();
        vcl::TComponent& c = Component(a[0]);
        if (auto* action = dynamic_cast<vcl::TAction*>(&c))
            return action->Hint();
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(&c))
            return item->Hint();
        return ComponentAs<vcl::TControl>(a[0], "a control, action or menu item").Hint();
    });
    define("text", [](const auto& a) {
        NeedArgs(a, 1, 1, "text NAME");
        vcl::TComponent& c = Component(a[0]);
        if (auto* edit = dynamic_cast<vcl::TEdit*>(&c))
            return edit->Text();
        return ComponentAs<vcl::TLabel>(a[0], "an edit or a label").Caption();
    });
    define("caption", [](const auto&) { return Explorer().Caption(); });
    define("cell", [](const auto& a) {
        NeedArgs(a, 3, 3, "cell FORM.GRID COL ROW");
        return ComponentAs<vcl::TStringGrid>(a[0], "a string grid").Cells(Number(a[1]), Number(a[2]));
    });
    define("items", [](const auto& a) {
        NeedArgs(a, 1, 1, "items NAME");
        const vcl::TMenuItem& item = ComponentAs<vcl::TMenuItem>(a[0], "a menu item");
        std::string joined;
        for (int i = 0; i < item.Count(); ++i)
            joined += (i ? "|" : "") + std::string(item.Items(i)->Checked() ? "*" : "") + item.Items(i)->Caption();
        return joined;
    });
    define("locked", [](const auto&) { return Published("Locked"); });
    define("selectedpath", [](const auto&) { return Published("SelectedPath"); });
    define("tree", [](const auto&) {
        const shellctrls::TTreeNodes& items = Tree().Items();
        std::string joined;
        for (int i = 0; i < items.Count(); ++i) {
            const shellctrls::TTreeNode* node = items[i];
            joined += (i ? "|" : "") + std::string(static_cast<std::size_t>(node->Level()), '.') + node->Text();
            // A folder that could not be read says why, on the line a child would take.
            if (!node->Notice().empty())
                joined += "|" + std::string(static_cast<std::size_t>(node->Level()) + 1, '.') + "[" + node->Notice() + "]";
        }
        return joined;
    });
    define("window", [this](const auto&) {
        // A new number whenever the window is another object than the one seen last, also when
        // the new one happens to sit at the freed one's address.
        vcl::TCustomForm* form = &Explorer();
        if (!FWindowWatch.Watched(form))
            FWindowWatch.Watch(form);
        return std::to_string(FWindowWatch.Generation());
    });
    define("shown", [this](const auto&) {
        const auto& forms = FSession->Dialogs().ModalForms();
        return forms.empty() ? std::string() : forms.back();
    });
    define("opened", [this](const auto&) {
        const auto& calls = FSession->Launcher().ShellCalls;
        return calls.empty() ? std::string() : calls.back().Verb + " " + calls.back().File;
    });
    define("enabled", [this](const auto& a) {
        NeedArgs(a, 1, 1, "enabled NAME");
        vcl::TComponent& c = ComponentOrMenuItem(a[0]);
        if (auto* action = dynamic_cast<vcl::TAction*>(&c))
            return Bool(action->Enabled());
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(&c))
            return Bool(item->Enabled());
        return Bool(ComponentAs<vcl::TControl>(a[0], "a control, action or menu item").Enabled());
    });
    define("checked", [this](const auto& a) {
        NeedArgs(a, 1, 1, "checked NAME");
        vcl::TComponent& c = ComponentOrMenuItem(a[0]);
        if (auto* action = dynamic_cast<vcl::TAction*>(&c))
            return Bool(action->Checked());
        return Bool(ComponentAs<vcl::TMenuItem>(a[0], "an action or menu item").Checked());
    });
    define("visible", [this](const auto& a) {
        NeedArgs(a, 1, 1, "visible NAME");
        vcl::TComponent& c = ComponentOrMenuItem(a[0]);
        if (auto* action = dynamic_cast<vcl::TAction*>(&c))
            return Bool(action->Visible());
        if (auto* item = dynamic_cast<vcl::TMenuItem*>(&c))
            return Bool(item->Visible());
        return Bool(ComponentAs<vcl::TControl>(a[0], "a control, action or menu item").Visible());
    });
    define("menu", [this](const auto& a) {
        NeedArgs(a, 1, 1, "menu CAPTION");
        const vcl::TMenuItem& item = MainMenuItem(FSession->Ide(), a[0]);
        std::string joined;
        for (int i = 0; i < item.Count(); ++i)
            joined += (i ? "|" : "") + item.Items(i)->Caption();
        return joined;
    });
    define("menus", [this](const auto&) {
        const vcl::TMenuItem& items = *FSession->Ide().GetMainMenu()->Items();
        std::string joined;
        for (int i = 0; i < items.Count(); ++i)
            joined += (i ? "|" : "") + items.Items(i)->Caption();
        return joined;
    });
    define("launched", [this](const auto&) {
        const auto& launches = FSession->Launcher().Launches;
        return launches.empty() ? std::string() : launches.back().CommandLine;
    });
    define("argv", [this](const auto&) {
        // What the program would receive: the line split as the system's launcher splits it for
        // a program started as named.
        const auto& launches = FSession->Launcher().Launches;
        if (launches.empty())
            return std::string();
        std::string joined;
        for (const std::string& argument : StartedProgramArguments(launches.back().CommandLine))
            joined += (joined.empty() ? "" : "|") + argument;
        return joined;
    });
    define("launched.count", [this](const auto&) { return std::to_string(FSession->Launcher().Launches.size()); });
    define("clipboard", [](const auto&) { return vcl::Application().Clipboard().AsText(); });
    define("dialog", [this](const auto&) {
        const auto& shown = FSession->Dialogs().Shown();
        return shown.empty() ? std::string() : shown.back().Text;
    });
    define("reg", [](const auto& a) {
        NeedArgs(a, 2, 2, "reg KEY NAME");
        const auto [root, key] = SplitKey(a[0]);
        const auto value = host::OS().Registry->ReadValue(root, key, a[1]);
        if (value && value->Type == host::TRegDataType::rdInteger)
            return std::to_string(value->Integer);
        return value ? value->Text : std::string();
    });
    define("exists", [this](const auto& a) {
        NeedArgs(a, 1, 1, "exists PATH");
        return Bool(fs::exists(FsPath(Resolve(a[0]))));
    });
    define("files", [this](const auto&) {
        std::string joined;
        for (const std::string& file : FSession->Ide().OpenFiles())
            joined += (joined.empty() ? "" : "|") + file;
        return joined;
    });
    define("notifiers", [this](const auto& a) {
        NeedArgs(a, 1, 1, "notifiers FILE");
        const TSimModule* module = FSession->Ide().Module(Resolve(a[0]));
        if (!module)
            throw rtl::Exception("no file open as " + a[0]);
        const TSimEditor* editor = module->SourceEditor();
        return std::to_string(module->NotifierCount()) + " " + std::to_string(editor ? editor->NotifierCount() : 0);
    });
    define("ide.notifiers", [this](const auto&) { return std::to_string(FSession->Ide().IdeNotifierCount()); });
    define("contextmenu", [](const auto&) {
        const shellctrls::TShellContextMenu* menu = Tree().ContextMenu();
        if (!menu)
            throw rtl::Exception("no context menu is held");
        std::string joined;
        for (int i = 0; i < menu->Count(); ++i) {
            const shellctrls::TShellMenuItem& item = menu->Items(i);
            std::string text = item.IsSeparator() ? std::string("-") : item.Caption;
            if (!item.IsSeparator() && !item.IsEnabled())
                text = "~" + text;
            joined += (i ? "|" : "") + text;
        }
        return joined;
    });
    define("dragged", [this](const auto&) { return FDragged; });
    define("project", [this](const auto&) {
        const TSimModule* project = FSession->Ide().ActiveProject();
        std::string joined;
        if (project)
            for (const auto& added : project->AddedFiles())
                joined += (joined.empty() ? "" : "|") + added.FileName;
        return joined;
    });
    define("status", [this](const auto& a) {
        NeedArgs(a, 1, 1, "status PATH");
        const std::string path = Resolve(a[0]);
        host::IShellNamespace* shell = host::OS().Namespace;
        if (!shell)
            throw rtl::Exception("the IDE has no shell namespace");
        std::error_code error;
        const bool folder = fs::is_directory(FsPath(path), error);
        // As the tree asks when it paints the item; a reading under way is waited for, what
        // arrives handed on as the IDE's loop hands it on (the changes made since come first).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        shell->DeliverItemStatus();
        host::TItemStatusInfo info = shell->ItemStatus(path, folder);
        while (info.Pending && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            shell->DeliverItemStatus();
            info = shell->ItemStatus(path, folder);
        }
        if (info.Pending)
            throw rtl::Exception("the status of " + path + " was still being read after 10 s");
        return std::string(host::ItemStatusWord(info.Status));
    });
    define("wizards", [this](const auto&) { return std::to_string(FSession->Ide().WizardCount()); });
    define("forms", [](const auto&) { return std::to_string(vcl::Application().FormCount()); });
}

std::vector<shellctrls::TTreeNode*> TScenarioRunner::SelectPaths(const std::vector<std::string>& aPaths)
{
    shellctrls::TShellTreeView& tree = Tree();
    std::vector<shellctrls::TTreeNode*> nodes;
    for (const std::string& path : aPaths) {
        const std::string full = Resolve(path);
        tree.SetPath(full);
        if (tree.GetPath() != full)
            throw rtl::Exception("the tree does not show " + full);
        nodes.push_back(tree.Selected());
    }
    Deliver([&] {
        tree.SetSelected(nodes.front());
        for (std::size_t i = 1; i < nodes.size(); ++i)
            tree.ClickNode(nodes[i], {vcl::ssCtrl});
    });
    return nodes;
}

vcl::TComponent& TScenarioRunner::ComponentOrMenuItem(const std::string& aName)
{
    if (aName.find('/') != std::string::npos)
        return MainMenuItem(FSession->Ide(), aName);
    return Component(aName);
}

std::string TScenarioRunner::Query(const std::vector<std::string>& aWords)
{
    if (aWords.empty())
        throw rtl::Exception("a query is missing");
    const auto query = FQueries.find(aWords[0]);
    if (query == FQueries.end())
        throw rtl::Exception("unknown query '" + aWords[0] + "'");
    return query->second(std::vector<std::string>(aWords.begin() + 1, aWords.end()));
}

void TScenarioRunner::Expect(const std::vector<std::string>& aArgs)
{
    std::size_t op = 0;
    while (op < aArgs.size() && aArgs[op] != "==" && aArgs[op] != "!=" && aArgs[op] != "^=")
        ++op;
    if (op == 0 || op + 2 != aArgs.size())
        throw rtl::Exception("usage: expect QUERY [ARG] == VALUE (or !=, or ^= for a beginning)");
    const std::string actual = Query(std::vector<std::string>(aArgs.begin(), aArgs.begin() + static_cast<std::ptrdiff_t>(op)));
    if (aArgs[op] == "^=") {
        if (actual.rfind(aArgs[op + 1], 0) != 0)
            throw EScenarioFailure("expected " + aArgs[0] + (op > 1 ? " " + aArgs[1] : "") + " to begin with '" +
                                   aArgs[op + 1] + "', actual '" + actual + "'");
        return;
    }
    const bool equal = actual == aArgs[op + 1];
    if (equal != (aArgs[op] == "=="))
        throw EScenarioFailure("expected " + aArgs[0] + (op > 1 ? " " + aArgs[1] : "") + " " + aArgs[op] + " '" +
                               aArgs[op + 1] + "', actual '" + actual + "'");
}

void TScenarioRunner::Dump()
{
    for (const std::string& name : FQueryOrder) {
        std::string value;
        try {
            value = FQueries[name]({});
        } catch (const std::exception& error) {
            value = std::string("(") + error.what() + ")";
        }
        FOut << "  " << name << " = " << value << "\n";
    }
}

void TScenarioRunner::Step(const std::vector<std::string>& aWords)
{
    const auto command = FCommands.find(aWords[0]);
    if (command == FCommands.end())
        throw rtl::Exception("unknown command '" + aWords[0] + "'");
    const std::size_t unexpectedBefore = FSession->Dialogs().Unexpected().size();
    command->second(std::vector<std::string>(aWords.begin() + 1, aWords.end()));
    const auto& unexpected = FSession->Dialogs().Unexpected();
    if (unexpected.size() > unexpectedBefore)
        throw EScenarioFailure("unexpected dialog: " + unexpected.back());
}

bool TScenarioRunner::Run(const std::string& aText, const std::string& aFileName)
{
    FModule.reset();
    FSession = std::make_unique<TSimSession>();
    FModalBlocks.clear();
    FModalFailure.reset();
    FSession->Dialogs().SetModalScript([this](vcl::TCustomForm& aForm) { return RunModalBlock(aForm); });
    std::stringstream lines(aText);
    std::string line;
    int number = 0;
    bool ok = true;
    while (ok && std::getline(lines, line)) {
        ++number;
        try {
            const std::vector<std::string> words = SplitScenarioWords(line, FSession->Folder(), rtl::PathDelim());
            if (!words.empty() && words[0] == "on") {
                // The lines up to "end" wait for the next time the form is shown modally.
                if (words.size() != 2)
                    throw rtl::Exception("usage: on FORM ... end");
                TModalBlock block{words[1], {}};
                bool closed = false;
                while (!closed && std::getline(lines, line)) {
                    ++number;
                    std::vector<std::string> inner = SplitScenarioWords(line, FSession->Folder(), rtl::PathDelim());
                    if (!inner.empty() && inner[0] == "end" && inner.size() == 1)
                        closed = true;
                    else if (!inner.empty())
                        block.Lines.push_back({number, std::move(inner)});
                }
                if (!closed)
                    throw rtl::Exception("'on " + words[1] + "' has no 'end'");
                FModalBlocks.push_back(std::move(block));
            } else if (!words.empty()) {
                Step(words);
            }
            if (FModalFailure) {
                const TModalFailure failure = *FModalFailure;
                FModalFailure.reset();
                number = failure.Line;
                throw EScenarioFailure(failure.Message);
            }
        } catch (const EScenarioFailure& failure) {
            FOut << aFileName << ":" << number << ": " << failure.what() << "\n";
            ok = false;
        } catch (const std::exception& error) {
            FOut << aFileName << ":" << number << ": error: " << error.what() << "\n";
            ok = false;
        }
    }
    if (ok && !FModalBlocks.empty()) {
        FOut << aFileName << ": 'on " << FModalBlocks.front().Form << "' was never run: the form was not shown\n";
        ok = false;
    }
    try {
        if (FModule && FModule->Loaded())
            FModule->Unload(FSession->Ide());
    } catch (const std::exception& error) {
        FOut << aFileName << ": error at the end: " << error.what() << "\n";
        ok = false;
    }
    FModule.reset();
    FSession.reset();
    return ok;
}

bool TScenarioRunner::RunModalBlock(vcl::TCustomForm& aForm)
{
    const auto block = std::find_if(FModalBlocks.begin(), FModalBlocks.end(), [&](const TModalBlock& aBlock) {
        return rtl::AnsiSameText(aBlock.Form, aForm.Name());
    });
    if (block == FModalBlocks.end())
        return false;
    const TModalBlock lines = std::move(*block);
    FModalBlocks.erase(block);
    // Failures cannot leave through the package's code that showed the form: they are kept,
    // the form is closed, and the run reports them once the command that showed it returns.
    auto fail = [&](int aLine, const std::string& aMessage) {
        if (!FModalFailure)
            FModalFailure = TModalFailure{aLine, aMessage};
        aForm.Close();
    };
    for (std::size_t i = 0; i < lines.Lines.size(); ++i) {
        const auto& [number, words] = lines.Lines[i];
        if (aForm.ModalResult() != vcl::mrNone) {
            fail(number, "the form " + lines.Form + " was closed before this line");
            return true;
        }
        try {
            Step(words);
        } catch (const EScenarioFailure& failure) {
            fail(number, failure.what());
            return true;
        } catch (const std::exception& error) {
            fail(number, std::string("error: ") + error.what());
            return true;
        }
        if (FModalFailure) {
            aForm.Close();
            return true;
        }
    }
    if (aForm.ModalResult() == vcl::mrNone)
        fail(lines.Lines.empty() ? 0 : lines.Lines.back().first,
             "reached 'end' with the form " + lines.Form + " still shown");
    return true;
}

bool TScenarioRunner::RunFile(const std::string& aFileName)
{
    std::ifstream in(aFileName, std::ios::binary);
    if (!in) {
        FOut << aFileName << ": cannot read the file\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Run(text.str(), aFileName);
}

} // namespace sim
