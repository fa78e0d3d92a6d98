#pragma once
// The IDE's services: IDE notifiers and the product name; finding modules and the active
// project; opening files.
#include "host/ComPtr.h"
#include "host/IOTAIDENotifier.h"
#include "host/IOTAModule.h"

#include <string>

namespace host {

class IOTAServices : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{80E56DFA-82B2-425A-921E-8E5ED6164A11}");

    virtual int AddNotifier(IOTAIDENotifier* aNotifier) = 0;
    virtual void RemoveNotifier(int aIndex) = 0;
    virtual std::string GetProductIdentifier() = 0;

protected:
    ~IOTAServices() = default;
};

class IOTAModuleServices : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{55A5E848-27FB-4880-8E7C-7F05A9802482}");

    virtual ComPtr<IOTAModule> FindModule(const std::string& aFileName) = 0;
    virtual ComPtr<IOTAProject> GetActiveProject() = 0;

protected:
    ~IOTAModuleServices() = default;
};

class IOTAActionServices : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{F17A7BC9-E07D-11D1-AB0B-00C04FB16FB3}");

    virtual bool OpenFile(const std::string& aFileName) = 0;

protected:
    ~IOTAActionServices() = default;
};

} // namespace host
