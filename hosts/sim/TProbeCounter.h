#pragma once
// The file system of the running session, counting the probes made through it, installed as
// the file service for its lifetime (and the previous one put back). Entries named in System
// carry the system attribute, which Linux files never have.
#include "TSimSession.h"
#include "host/IFileSystem.h"
#include "host/TOSServices.h"

#include <optional>
#include <set>
#include <string>

namespace sim {

class TProbeCounter : public host::IFileSystem {
public:
    TProbeCounter() : FFiles(*host::OS().Files)
    {
        host::TOSServices services = host::OS();
        services.Files = this;
        FPrevious = host::SetOS(services);
    }
    ~TProbeCounter() override { host::SetOS(FPrevious); }
    TProbeCounter(const TProbeCounter&) = delete;
    TProbeCounter& operator=(const TProbeCounter&) = delete;

    bool FileExists(const std::string& aPath) override { return ++Probes, FFiles.FileExists(aPath); }
    bool DirectoryExists(const std::string& aPath) override { return ++Probes, FFiles.DirectoryExists(aPath); }
    host::TFileResult CreateDir(const std::string& aPath) override { return FFiles.CreateDir(aPath); }
    host::TFileResult CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists) override
    {
        return FFiles.CopyFile(aSource, aTarget, aFailIfExists);
    }
    std::optional<host::TEntryAttributes> FindEntry(const std::string& aFolder, const std::string& aName) override
    {
        ++Probes;
        auto entry = FFiles.FindEntry(aFolder, aName);
        if (entry && System.count(JoinPath(aFolder, aName)))
            entry->System = true;
        return entry;
    }

    long Probes = 0;
    std::set<std::string> System;

private:
    host::IFileSystem& FFiles;
    host::TOSServices FPrevious;
};

} // namespace sim
