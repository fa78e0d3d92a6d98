#include "PackageFixture.h"
#include "TSimModule.h"
#include "notifier/uNotifier.h"
#include "shellctrls/TShellTreeView.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using uNotifier::EditorNotifiersList;

namespace {

class NotifierTest : public PackageFixture {
protected:
    std::string MakeFile(const std::string& aRelative)
    {
        const std::filesystem::path path = std::filesystem::path(Session.Path(aRelative));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "unit x;";
        return path.string();
    }
};

} // namespace

// Files opened while there is no explorer window are tracked, and nothing moves; a module
// without a source editor gets no notifier, but the window still moves to the file.
TEST_F(NotifierTest, NoWindowAndNoSourceEditor)
{
    const std::string early = MakeFile("a/early.pas");
    Session.Ide().Open(early);
    EXPECT_EQ(EditorNotifiersList->Count(), 1);

    uExplorer::TfrmExplorer& w = Explorer();
    const std::string form = MakeFile("b/Form1.dfm");
    host::ComPtr<sim::TSimModule> module = Session.Ide().Open(form, false);
    EXPECT_EQ(EditorNotifiersList->Count(), 1);
    EXPECT_EQ(module->NotifierCount(), 0);
    EXPECT_EQ(w.ShellTreeView1->Root(), Session.Path("b/"));
    EXPECT_EQ(w.ShellTreeView1->GetPath(), form);
    EXPECT_EQ(w.SelectedFilePath, form);
}

// Many files open and closed, and the package shut down with many open: every registration is
// withdrawn, so the IDE holds no notifier of the package afterwards.
TEST_F(NotifierTest, ManyFilesLeaveNothingRegistered)
{
    Explorer();
    std::vector<host::ComPtr<sim::TSimModule>> modules;
    std::vector<host::ComPtr<sim::TSimEditor>> editors;
    for (int i = 0; i < 300; ++i) {
        modules.push_back(Session.Ide().Open(MakeFile("d" + std::to_string(i % 3) + "/u" + std::to_string(i) + ".pas")));
        editors.emplace_back(modules.back()->SourceEditor());
    }
    ASSERT_EQ(EditorNotifiersList->Count(), 300);
    for (int i = 0; i < 150; ++i)
        Session.Ide().Close(modules[static_cast<std::size_t>(i)]->GetFileName());
    EXPECT_EQ(EditorNotifiersList->Count(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(modules[static_cast<std::size_t>(i)]->NotifierCount(), 0);

    uNotifier::Finalize();
    EXPECT_FALSE(EditorNotifiersList);
    EXPECT_EQ(Session.Ide().IdeNotifierCount(), 0);
    for (std::size_t i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(modules[i]->NotifierCount(), 0);
        EXPECT_EQ(editors[i]->NotifierCount(), 0);
    }
    uNotifier::Initialize();
}

// A module dropped without its closing announced removes its own entry: no entry is left that
// refers to a notifier that is gone, and the file is tracked again when it is opened again.
TEST_F(NotifierTest, UnannouncedDestructionRemovesTheEntry)
{
    const std::string file = MakeFile("u.pas");
    Session.Ide().Open(file);
    ASSERT_EQ(EditorNotifiersList->Count(), 1);
    ASSERT_TRUE(Session.Ide().Destroy(file));
    EXPECT_EQ(EditorNotifiersList->Count(), 0);
    Session.Ide().Open(file);
    EXPECT_EQ(EditorNotifiersList->Count(), 1);
}
