#pragma once
// A desktop of the test program's own, for the tests that reach GIO (applications, the trash,
// the MIME database). GLib reads the user's folders once per process, at its first call, so the
// program sets this up before any test runs (Install(), from a global test environment or the
// program's main): HOME, XDG_DATA_HOME and XDG_CONFIG_HOME lie in a temporary folder on the
// same file system as the tests' folders (the trash of a file is the home trash only there), and
// the system data folders are reduced to the system's MIME database and icon themes, so that
// the applications offered are exactly the test's own two:
//
//   kavrin-test-editor.desktop  "Kavrin Test Editor", text/plain and text/x-pascal, %F
//   kavrin-test-viewer.desktop  "Kavrin Test Viewer", text/plain and image/png, %U
//
// with the viewer the default for text/plain and the editor for text/x-pascal. Both start the
// program given (the launch recorder, where a test reads what was started). Nothing of the
// user's own desktop (trash, applications, settings) is read or written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace posix_test {

class TDesktopTestEnvironment : public ::testing::Environment {
public:
    explicit TDesktopTestEnvironment(std::string aProgram = "true") : FProgram(std::move(aProgram)) {}

    // Sets the folders up and points the environment at them; call before anything asks GLib.
    void Install()
    {
        if (!FRoot.empty())
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrin-desktop-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        FRoot = pattern;
        namespace fs = std::filesystem;
        fs::create_directories(Home());
        fs::create_directories(DataHome() + "/applications");
        fs::create_directories(FRoot + "/config");
        fs::create_directories(FRoot + "/system");
        for (const char* shared : {"mime", "icons"})
            if (fs::exists(std::string("/usr/share/") + shared))
                fs::create_directory_symlink(std::string("/usr/share/") + shared, FRoot + "/system/" + shared);
        App("kavrin-test-editor.desktop", "Kavrin Test Editor", "text/plain;text/x-pascal;", "%F");
        App("kavrin-test-viewer.desktop", "Kavrin Test Viewer", "text/plain;image/png;", "%U");
        // GIO finds a type's applications through the cache update-desktop-database writes
        // beside them, and the default through mimeapps.list.
        std::ofstream(DataHome() + "/applications/mimeinfo.cache")
            << "[MIME Cache]\n"
               "image/png=kavrin-test-viewer.desktop;\n"
               "text/plain=kavrin-test-editor.desktop;kavrin-test-viewer.desktop;\n"
               "text/x-pascal=kavrin-test-editor.desktop;\n";
        std::ofstream(DataHome() + "/applications/mimeapps.list") << "[Default Applications]\n"
                                                                     "text/plain=kavrin-test-viewer.desktop\n"
                                                                     "text/x-pascal=kavrin-test-editor.desktop\n";
        ::setenv("HOME", Home().c_str(), 1);
        ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (FRoot + "/config").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (FRoot + "/system").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (FRoot + "/config").c_str(), 1);
    }

    void SetUp() override { Install(); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(FRoot, ignored);
    }

    std::string Home() const { return FRoot + "/home"; }
    std::string DataHome() const { return FRoot + "/data"; }
    std::string TrashFiles() const { return DataHome() + "/Trash/files"; }
    std::string TrashInfo() const { return DataHome() + "/Trash/info"; }

private:
    void App(const std::string& aFile, const std::string& aName, const std::string& aTypes, const std::string& aField)
    {
        std::ofstream(DataHome() + "/applications/" + aFile) << "[Desktop Entry]\n"
                                                                "Type=Application\n"
                                                                "Name="
                                                             << aName << "\nExec=\"" << FProgram << "\" " << aField
                                                             << "\nMimeType=" << aTypes << "\n";
    }

    std::string FProgram;
    std::string FRoot;
};

// The one environment of the test program, registered with GoogleTest on first use; the test
// file that needs it registers it at load time:
//   static auto* const desktop = &posix_test::DesktopTestEnvironment(KAVRIN_LAUNCH_RECORDER);
inline TDesktopTestEnvironment& DesktopTestEnvironment(const std::string& aProgram = "true")
{
    static TDesktopTestEnvironment* const environment = [&] {
        auto* created = new TDesktopTestEnvironment(aProgram);
        ::testing::AddGlobalTestEnvironment(created); // GoogleTest owns it
        return created;
    }();
    return *environment;
}

} // namespace posix_test
