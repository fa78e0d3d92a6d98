// kavrin-sim: runs scenario files against the real package in the in-memory IDE.
//   kavrin-sim [--package PATH] FILE...
// The package defaults to lib/kavrin/libKavrinD2010.so (KavrinD2010.dll) beside this program's bin
// folder.
#include "PackageLoading.h"
#include "TScenarioRunner.h"
#include "package/PackageEntryPoints.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string package;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--package" && i + 1 < argc)
            package = argv[++i];
        else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: kavrin-sim [--package PATH] FILE...\n";
            return 0;
        } else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::cerr << "usage: kavrin-sim [--package PATH] FILE...\n";
        return 2;
    }
    if (package.empty()) {
        const fs::path self = fs::u8path(sim::ThisProgramPath());
        const auto folder = (self.parent_path().parent_path() / "lib" / "kavrin" / KAVRIN_PACKAGE_FILE_NAME).u8string();
        package.assign(folder.begin(), folder.end());
    }
    int failed = 0;
    for (const std::string& file : files) {
        sim::TScenarioRunner runner(package, std::cout);
        const bool ok = runner.RunFile(file);
        std::cout << (ok ? "PASS " : "FAIL ") << file << "\n";
        failed += ok ? 0 : 1;
    }
    std::cout << files.size() - static_cast<std::size_t>(failed) << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
