#pragma once
// A real temporary folder for shell tests, removed with everything in it at the end of the test.
// Paths inside are given relative to it ("a/b.txt"); its name is random, so tests may run in
// parallel.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

class TShellTestFolder {
public:
    TShellTestFolder()
    {
        std::random_device random;
        const std::string name = "kavrin-shell-" + std::to_string(random()) + std::to_string(random());
        FRoot = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(FRoot);
    }
    ~TShellTestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FRoot, ignored);
    }
    TShellTestFolder(const TShellTestFolder&) = delete;
    TShellTestFolder& operator=(const TShellTestFolder&) = delete;

    std::string Path(std::string_view aRelative = {}) const
    {
        return aRelative.empty() ? FRoot.string() : (FRoot / aRelative).string();
    }
    // Creates a file (and the folders above it).
    void File(std::string_view aRelative, std::string_view aText = {}) const
    {
        const auto path = FRoot / aRelative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << aText;
    }
    void Folder(std::string_view aRelative) const { std::filesystem::create_directories(FRoot / aRelative); }

private:
    std::filesystem::path FRoot;
};
