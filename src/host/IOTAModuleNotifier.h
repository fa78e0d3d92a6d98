#pragma once
// Notifier registered on a module: overwrite checks and renames.
#include "host/IOTANotifier.h"

#include <string>

namespace host {

class IOTAModuleNotifier : public IOTANotifier {
public:
    using Base = IOTANotifier;
    static constexpr GUID IID = MakeGUID("{F17A7BCE-E07D-11D1-AB0B-00C04FB16FB3}");

    virtual bool CheckOverwrite() = 0;
    virtual void ModuleRenamed(const std::string& aNewName) = 0;

protected:
    ~IOTAModuleNotifier() = default;
};

} // namespace host
