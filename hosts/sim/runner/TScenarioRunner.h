#pragma once
// Runs a scenario file against the real package in the in-memory IDE: one command a line, each
// file in a fresh session (its own folder, $W, and hive files). docs/scenarios.md describes the
// commands and queries.
#include "TComponentWatch.h"

namespace vcl {
class TComponent;
class TCustomForm;
} // namespace vcl

namespace shellctrls {
class TTreeNode;
}

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

class TPackageModule;
class TSimSession;

class TScenarioRunner {
public:
    // aPackagePath: the package module that `load` loads.
    TScenarioRunner(std::string aPackagePath, std::ostream& aOut);
    ~TScenarioRunner();

    // Runs every line of aText; true when every check held. Failures are written to the output
    // as "FILE:LINE: ..." and stop the run.
    bool Run(const std::string& aText, const std::string& aFileName);
    bool RunFile(const std::string& aFileName);

    // The value of a query (also for tests of the runner itself); raises for an unknown one.
    std::string Query(const std::vector<std::string>& aWords);

private:
    using TCommand = std::function<void(const std::vector<std::string>& aArgs)>;
    using TQuery = std::function<std::string(const std::vector<std::string>& aArgs)>;

    struct TModalBlock {
        std::string Form;
        std::vector<std::pair<int, std::vector<std::string>>> Lines; // line number, words
    };
    struct TModalFailure {
        int Line;
        std::string Message;
    };

    void Step(const std::vector<std::string>& aWords);
    // Runs the waiting "on FORM" block of a form shown modally; false when none waits for it.
    bool RunModalBlock(vcl::TCustomForm& aForm);
    void Expect(const std::vector<std::string>& aArgs);
    void Dump();
    std::string Resolve(const std::string& aPath) const;
    // Selects the items in the tree, the first alone and the others with Ctrl; their nodes.
    std::vector<shellctrls::TTreeNode*> SelectPaths(const std::vector<std::string>& aPaths);
    // A component by NAME (as the commands take it), or a main-menu item by its captions A/B.
    vcl::TComponent& ComponentOrMenuItem(const std::string& aName);
    void DefineCommands();
    void DefineQueries();

    std::string FPackagePath;
    std::ostream& FOut;
    std::unique_ptr<TSimSession> FSession;
    std::unique_ptr<TPackageModule> FModule;
    std::map<std::string, TCommand> FCommands;
    std::map<std::string, TQuery> FQueries;
    std::vector<std::string> FQueryOrder;
    TComponentWatch FWindowWatch;
    int FRepositories = 0;
    std::string FDragged; // the URIs the last drag dropped
    std::deque<TModalBlock> FModalBlocks;
    std::optional<TModalFailure> FModalFailure;
};

} // namespace sim
