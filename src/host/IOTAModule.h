#pragma once
// An open file in the IDE with its editors, and a project (a module that holds files).
#include "host/ComPtr.h"
#include "host/IOTAEditor.h"

#include <string>

namespace host {

class IOTAModule : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{F17A7BCC-E07D-11D1-AB0B-00C04FB16FB3}");

    virtual int GetModuleFileCount() = 0;
    virtual ComPtr<IOTAEditor> GetModuleFileEditor(int aIndex) = 0;
    virtual int AddNotifier(IOTANotifier* aNotifier) = 0;
    virtual void RemoveNotifier(int aIndex) = 0;
    virtual std::string GetFileName() = 0;

protected:
    ~IOTAModule() = default;
};

class IOTAProject : public IOTAModule {
public:
    using Base = IOTAModule;
    static constexpr GUID IID = MakeGUID("{F17A7BCA-E07D-11D1-AB0B-00C04FB16FB3}");

    virtual std::string GetPersonality() = 0;
    virtual void AddFile(const std::string& aFileName, bool aIsUnitOrForm) = 0;

protected:
    ~IOTAProject() = default;
};

} // namespace host
