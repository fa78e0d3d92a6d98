#pragma once
// The host's shell-execute and launcher services, recording their calls instead of starting
// anything, installed for the lifetime of the object together with a shell namespace.
#include "host/ILauncher.h"
#include "host/IShellExecute.h"
#include "host/IShellNamespace.h"
#include "host/TOSServices.h"

#include <string>
#include <vector>

class TShellTestServices : public host::IShellExecute, public host::ILauncher {
public:
    explicit TShellTestServices(host::IShellNamespace* aNamespace)
    {
        host::TOSServices services = host::OS();
        services.Shell = this;
        services.Launcher = this;
        services.Namespace = aNamespace;
        FPrevious = host::SetOS(services);
    }
    ~TShellTestServices() override { host::SetOS(FPrevious); }
    TShellTestServices(const TShellTestServices&) = delete;
    TShellTestServices& operator=(const TShellTestServices&) = delete;

    long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string&, const std::string&,
                      int aShowCmd) override
    {
        Executed.push_back(aVerb + " " + aFile + " " + std::to_string(aShowCmd));
        return ExecuteResult;
    }
    bool ShellExecuteEx(const host::TShellExecuteInfo& aInfo) override
    {
        Executed.push_back(aInfo.Verb + " idlist:" + std::to_string(aInfo.IDList.Count()) + " " +
                           std::to_string(aInfo.Show));
        return true;
    }
    unsigned WinExec(const std::string& aCommandLine, int aShowMode) override
    {
        Started.push_back(aCommandLine + " " + std::to_string(aShowMode));
        return StartResult;
    }
    std::string LastError() const override { return StartResult > 31 ? std::string() : "xdg-open is not installed."; }

    std::vector<std::string> Executed; // "verb file show"
    std::vector<std::string> Started;  // "command line show"
    long ExecuteResult = 42;           // what the shell's open answers
    unsigned StartResult = 33;         // what a start answers

private:
    host::TOSServices FPrevious;
};
