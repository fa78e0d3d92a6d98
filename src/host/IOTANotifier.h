#pragma once
// The base notifier every IDE notifier extends: the four operations an IDE may call on any
// object the package registered.
#include "host/IInterface.h"

namespace host {

class IOTANotifier : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{F17A7BCF-E07D-11D1-AB0B-00C04FB16FB3}");

    virtual void AfterSave() = 0;
    virtual void BeforeSave() = 0;
    virtual void Destroyed() = 0;
    virtual void Modified() = 0;

protected:
    ~IOTANotifier() = default;
};

} // namespace host
