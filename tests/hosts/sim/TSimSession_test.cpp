#include "TSimSession.h"
#include "host/IDataObject.h"
#include "host/IDropSource.h"
#include "host/IRegistry.h"
#include "host/TInterfacedImpl.h"
#include "shellctrls/TAutoRefresh.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/Dialogs.h"
#ifdef _WIN32
#include "platform/win32/TSystemRegistry.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

[[maybe_unused]] std::string ReadFile(const std::string& aPath)
{
    std::ifstream in(aPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TUriData : public host::TInterfacedImpl<host::IDataObject> {
public:
    host::HRESULT GetData(const std::string& aFormat, std::string& aData) override
    {
        if (aFormat != host::CF_URILIST)
            return host::DV_E_FORMATETC;
        aData = "file:///w/a.pas\r\n";
        return host::S_OK;
    }
    host::HRESULT QueryGetData(const std::string&) override { return host::S_OK; }
    host::HRESULT EnumFormats(std::vector<std::string>& aFormats) override
    {
        aFormats = {host::CF_URILIST};
        return host::S_OK;
    }
};

// Drops when the left button is up, cancels on Escape: the rule a drop source keeps.
class TSource : public host::TInterfacedImpl<host::IDropSource> {
public:
    host::HRESULT QueryContinueDrag(bool aEscape, std::uint32_t aKeyState) override
    {
        if (aEscape)
            return host::DRAGDROP_S_CANCEL;
        return (aKeyState & host::MK_LBUTTON) ? host::S_OK : host::DRAGDROP_S_DROP;
    }
    host::HRESULT GiveFeedback(std::uint32_t) override { return host::DRAGDROP_S_USEDEFAULTCURSORS; }
};

} // namespace

// The session installs everything the package reaches: the IDE, a registry of its own (hives in
// its folder, or stand-in root keys), and dialogs from the queue, and takes it all away again.
TEST(TSimSession, InstallsAndRemovesTheEnvironment)
{
    std::string folder;
    {
        sim::TSimSession session;
        folder = session.Folder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        ASSERT_NE(host::OS().Registry, nullptr);
        host::OS().Registry->CreateKey(host::TRegRootKey::HKEY_CURRENT_USER, "Software\\KavrinDelphi2010\\Filters");
        host::OS().Registry->WriteValue(host::TRegRootKey::HKEY_CURRENT_USER, "Software\\KavrinDelphi2010\\Filters",
                                       "Pascal", host::TRegValue::String("*.pas"));
#ifdef _WIN32
        // The system's registry, with the session's own keys standing in for the roots.
        EXPECT_EQ(session.Registry()
                      .ReadValue(host::TRegRootKey::HKEY_CURRENT_USER, "Software\\KavrinDelphi2010\\Filters", "Pascal")
                      ->Text,
                  "*.pas");
        EXPECT_FALSE(win32::TSystemRegistry().ReadValue(host::TRegRootKey::HKEY_CURRENT_USER,
                                                        "Software\\KavrinDelphi2010\\Filters", "Pascal"))
            << "the real root is left alone";
#else
        EXPECT_NE(ReadFile(session.HiveFile(false)).find("\"Pascal\"=\"*.pas\""), std::string::npos);
#endif

        session.Dialogs().Answer("Yes");
        EXPECT_EQ(vcl::MessageDlg("Copy?", vcl::mtInformation, vcl::mbYesNoCancel, 0), vcl::mrYes);
        std::string name;
        session.Dialogs().Answer("x");
        EXPECT_TRUE(vcl::InputQuery("New Folder", "Folder Name:", name));
        EXPECT_EQ(name, "x");
        EXPECT_TRUE(session.Dialogs().Unexpected().empty());
        EXPECT_EQ(vcl::MessageDlg("Surprise", vcl::mtInformation, vcl::mbOKCancel, 0), vcl::mrCancel);
        EXPECT_EQ(session.Dialogs().Unexpected(), (std::vector<std::string>{"Surprise"}));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(host::OS().Registry, nullptr);
}

// A simulated drag feeds the queued key states to the source and records how it ended.
TEST(TSimSession, DragsEndAsTheSourceDecides)
{
    sim::TSimSession session;
    host::ComPtr<host::IDataObject> data(new TUriData);
    host::ComPtr<host::IDropSource> source(new TSource);
    std::uint32_t effect = 99;
    session.DragDrop().NextSteps = {{false, host::MK_LBUTTON}, {false, 0}};
    EXPECT_EQ(host::OS().DragDrop->DoDragDrop(data.Get(), source.Get(), host::DROPEFFECT_COPY, &effect),
              host::DRAGDROP_S_DROP);
    EXPECT_EQ(effect, host::DROPEFFECT_COPY);
    session.DragDrop().NextSteps = {{true, host::MK_LBUTTON}};
    EXPECT_EQ(host::OS().DragDrop->DoDragDrop(data.Get(), source.Get(), host::DROPEFFECT_COPY, &effect),
              host::DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, host::DROPEFFECT_NONE);
    ASSERT_EQ(session.DragDrop().Drags.size(), 2u);
    EXPECT_TRUE(session.DragDrop().Drags[0].Dropped);
    EXPECT_EQ(session.DragDrop().Drags[0].Steps, 2);
    EXPECT_EQ(session.DragDrop().Drags[0].UriList, "file:///w/a.pas\r\n");
    EXPECT_FALSE(session.DragDrop().Drags[1].Dropped);
}

// What changes on disk reaches a tree that follows it at the session's idle step, and shows once
// the delay has passed, with this system's watcher and shell: made, removed and renamed items in
// place (in and across folders), a renamed selected item still selected, an open folder renamed
// still open, a selection inside a removed folder handed to the folder's next sibling, a hidden
// item left out, a removed root moved up.
TEST(TSimSession, ChangesReachAWatchingTreeAtIdle)
{
    namespace fs = std::filesystem;
    struct TCase {
        const char* Name;
        const char* Select;
        std::function<void(const sim::TSimSession&)> Change;
        const char* Shown;
        const char* Selected;
    };
    const auto path = [](const sim::TSimSession& aSession, const char* aRelative) {
        return fs::u8path(aSession.Path(aRelative));
    };
    const TCase cases[] = {
        {"made", "w/b.pas", [&](const auto& s) { std::ofstream(path(s, "w/a2.pas")); },
         "R|.lib+|..l.pas|.src+|..in+|...i.pas|.a.pas|.a2.pas|.b.pas", "w/b.pas"},
        {"removed, selected", "w/a.pas", [&](const auto& s) { fs::remove(path(s, "w/a.pas")); },
         "R|.lib+|..l.pas|.src+|..in+|...i.pas|.b.pas", "w/b.pas"},
        {"renamed, selected", "w/a.pas", [&](const auto& s) { fs::rename(path(s, "w/a.pas"), path(s, "w/c.pas")); },
         "R|.lib+|..l.pas|.src+|..in+|...i.pas|.b.pas|.c.pas", "w/c.pas"},
        {"moved to another folder", "w/a.pas",
         [&](const auto& s) { fs::rename(path(s, "w/a.pas"), path(s, "w/lib/a.pas")); },
         "R|.lib+|..a.pas|..l.pas|.src+|..in+|...i.pas|.b.pas", "w/lib/a.pas"},
        {"open folder renamed", "w/src/in/i.pas", [&](const auto& s) { fs::rename(path(s, "w/src"), path(s, "w/source")); },
         "R|.lib+|..l.pas|.source+|..in+|...i.pas|.a.pas|.b.pas", "w/source/in/i.pas"},
        {"folder removed with its open children", "w/src/in/i.pas", [&](const auto& s) { fs::remove_all(path(s, "w/src")); },
         "R|.lib+|..l.pas|.a.pas|.b.pas", "w/a.pas"},
        {"hidden", "w/b.pas", [&](const auto& s) { std::ofstream(path(s, "w/.hidden")); },
         "R|.lib+|..l.pas|.src+|..in+|...i.pas|.a.pas|.b.pas", "w/b.pas"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        sim::TSimSession session;
        for (const char* file : {"w/a.pas", "w/b.pas", "w/lib/l.pas", "w/src/in/i.pas"}) {
            fs::create_directories(path(session, file).parent_path());
            std::ofstream(path(session, file)) << "unit x;";
        }
        shellctrls::TShellTreeView tree(nullptr);
        tree.SetObjectTypes({shellctrls::otFolders, shellctrls::otNonFolders});
        tree.SetAutoRefresh(true);
        tree.SetRoot(session.Path("w"));
        tree.SetPath(session.Path("w/src/in/i.pas"));
        tree.SetPath(session.Path("w/lib/l.pas"));
        tree.SetPath(session.Path(c.Select));
        c.Change(session);
        session.Idle();
        session.Tick(shellctrls::TAutoRefresh::Delay);
        std::string shown;
        for (int i = 0; i < tree.Items().Count(); ++i) {
            const shellctrls::TTreeNode* node = tree.Items()[i];
            shown += (i ? "|" : "") + std::string(static_cast<std::size_t>(node->Level()), '.') +
                     (i == 0 ? std::string("R") : node->Text()) + (i > 0 && node->Expanded() ? "+" : "");
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(tree.GetPath(), session.Path(c.Selected));
    }

    sim::TSimSession session;
    fs::create_directories(path(session, "w/x/y"));
    shellctrls::TShellTreeView tree(nullptr);
    tree.SetAutoRefresh(true);
    tree.SetRoot(session.Path("w/x/y"));
    fs::remove_all(path(session, "w/x"));
    session.Idle();
    session.Tick(shellctrls::TAutoRefresh::Delay);
    EXPECT_EQ(tree.Root(), session.Path("w"));
}
