#include "TSimIDE.h"
#include "TSimNativeServices.h"
#include "host/BorlandIDEServices.h"
#include "host/IOTAEditorNotifier.h"
#include "host/IOTAModuleNotifier.h"
#include "host/TNotifierObject.h"
#include "rtl/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct TLog {
    std::vector<std::string> Events;
    int Alive = 0;
};

class TIdeListener : public host::TNotifierObject<host::IOTAIDENotifier> {
public:
    explicit TIdeListener(TLog& aLog) : FLog(aLog) { ++FLog.Alive; }
    ~TIdeListener() override { --FLog.Alive; }
    void FileNotification(host::TOTAFileNotification aCode, const std::string& aFileName, bool&) override
    {
        FLog.Events.push_back(std::to_string(static_cast<int>(aCode)) + " " + aFileName);
    }
    void BeforeCompile(host::IOTAProject*, bool&) override {}
    void AfterCompile(bool) override {}

private:
    TLog& FLog;
};

class TFileListener : public host::TNotifierObject<host::IOTAModuleNotifier, host::IOTAEditorNotifier> {
public:
    explicit TFileListener(TLog& aLog) : FLog(aLog) { ++FLog.Alive; }
    ~TFileListener() override { --FLog.Alive; }
    bool CheckOverwrite() override { return true; }
    void ModuleRenamed(const std::string& aNewName) override { FLog.Events.push_back("renamed " + aNewName); }
    void ViewNotification(host::IOTAEditView*, host::TOperation) override {}
    void ViewActivated(host::IOTAEditView* aView) override
    {
        FLog.Events.push_back(aView ? "activated" : "activated without view");
    }

private:
    TLog& FLog;
};

class TSimIDETest : public ::testing::Test {
protected:
    void SetUp() override { host::SetBorlandIDEServices(host::ComPtr<host::IInterface>(static_cast<host::IOTAServices*>(Ide.Get()))); }
    void TearDown() override { host::SetBorlandIDEServices(nullptr); }

    host::ComPtr<sim::TSimIDE> Ide{new sim::TSimIDE};
};

} // namespace

// The native services answer the lookup only once the IDE says they are ready; the others always.
TEST_F(TSimIDETest, NativeServicesAnswerOnlyWhenReady)
{
    host::ComPtr<host::INTAServices> native;
    host::ComPtr<host::IOTAModuleServices> modules;
    EXPECT_TRUE(host::GetService(modules));
    EXPECT_FALSE(host::GetService(native));
    Ide->SetNativeServicesReady(true);
    ASSERT_TRUE(host::GetService(native));
    EXPECT_EQ(native->GetMainMenu(), &Ide->Native().MainMenu());
    host::SetBorlandIDEServices(nullptr);
    EXPECT_FALSE(host::GetService(modules));
}

// IDE notifiers get increasing indexes, hear opened (1) and about-to-close (2), and die once
// unregistered and released by everyone.
TEST_F(TSimIDETest, IdeNotifiersHearFilesAndDieWhenRemoved)
{
    TLog log;
    host::ComPtr<host::IOTAServices> services;
    ASSERT_TRUE(host::GetService(services));
    const int first = services->AddNotifier(new TIdeListener(log));
    const int second = services->AddNotifier(new TIdeListener(log));
    EXPECT_LT(first, second);
    EXPECT_EQ(log.Alive, 2);

    Ide->Open("/w/a.pas");
    services->RemoveNotifier(second);
    EXPECT_EQ(log.Alive, 1);
    Ide->Close("/w/a.pas");
    EXPECT_EQ(log.Events, (std::vector<std::string>{"1 /w/a.pas", "1 /w/a.pas", "2 /w/a.pas"}));
    services->RemoveNotifier(first);
    services->RemoveNotifier(first); // a second removal of the same index is harmless
    EXPECT_EQ(log.Alive, 0);
}

// One object registered on a module and its source editor hears renames and view activation,
// and is released when the file closes.
TEST_F(TSimIDETest, ModuleAndEditorNotifiersFollowTheFile)
{
    TLog log;
    host::ComPtr<host::IOTAModuleServices> modules;
    ASSERT_TRUE(host::GetService(modules));
    Ide->Open("/w/a.pas");
    // The name in another case names the same file only where file names fold case.
    EXPECT_EQ(static_cast<bool>(modules->FindModule("/W/A.PAS")), !rtl::FileNamesCaseSensitive());
    host::ComPtr<host::IOTAModule> module = modules->FindModule("/w/a.pas");
    ASSERT_TRUE(module);
    ASSERT_EQ(module->GetModuleFileCount(), 1);
    host::ComPtr<host::IOTAEditor> editor = module->GetModuleFileEditor(0);
    EXPECT_TRUE(host::Supports<host::IOTASourceEditor>(editor.Get()));
    EXPECT_TRUE(host::Supports<host::IOTASourceEditor70>(editor.Get()));
    EXPECT_FALSE(module->GetModuleFileEditor(1));

    host::ComPtr<host::IOTANotifier> listener(static_cast<host::IOTAModuleNotifier*>(new TFileListener(log)));
    editor->AddNotifier(listener.Get());
    module->AddNotifier(listener.Get());
    listener.Reset();
    EXPECT_EQ(log.Alive, 1);

    Ide->Activate("/w/a.pas");
    Ide->Rename("/w/a.pas", "/w/b.pas");
    EXPECT_EQ(editor->GetFileName(), "/w/b.pas");
    editor.Reset();
    module.Reset();
    Ide->Close("/w/b.pas");
    EXPECT_EQ(log.Events, (std::vector<std::string>{"activated", "renamed /w/b.pas"}));
    EXPECT_EQ(log.Alive, 0);
}

// A module without a source editor answers neither source-editor identity; a project answers
// IOTAProject, a plain module does not; action services open only files that exist.
TEST_F(TSimIDETest, EditorsProjectsAndOpeningFiles)
{
    auto form = Ide->Open("/w/form.dfm", false);
    EXPECT_FALSE(host::Supports<host::IOTASourceEditor>(form->GetModuleFileEditor(0).Get()));
    EXPECT_FALSE(host::Supports<host::IOTAProject>(form.Get()));

    EXPECT_FALSE(host::GetActiveProject());
    Ide->SetActiveProject("/w/p.dproj");
    host::ComPtr<host::IOTAProject> project = host::GetActiveProject();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetPersonality(), "Delphi.Personality");
    project->AddFile("/w/u.pas", true);
    EXPECT_EQ(Ide->Module("/w/p.dproj"), nullptr);

    const auto dir = std::filesystem::temp_directory_path() / "kavrin-sim-open";
    std::filesystem::create_directories(dir);
    std::ofstream((dir / "x.pas").string()) << "unit x;";
    host::ComPtr<host::IOTAActionServices> actions;
    ASSERT_TRUE(host::GetService(actions));
    EXPECT_TRUE(actions->OpenFile((dir / "x.pas").string()));
    EXPECT_FALSE(actions->OpenFile((dir / "missing.pas").string()));
    EXPECT_EQ(Ide->OpenFiles(), (std::vector<std::string>{"/w/form.dfm", (dir / "x.pas").string()}));
    std::filesystem::remove_all(dir);
}
