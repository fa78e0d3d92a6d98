#pragma once
// Notifier registered on a source editor: views added, removed and activated.
#include "host/IOTANotifier.h"

namespace host {

// A view of an editor; the package only receives it.
class IOTAEditView : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{9C510460-C7BC-11D2-9AEB-00A02457621F}");

protected:
    ~IOTAEditView() = default;
};

enum class TOperation : int { opInsert = 0, opRemove = 1 };

class IOTAEditorNotifier : public IOTANotifier {
public:
    using Base = IOTANotifier;
    static constexpr GUID IID = MakeGUID("{0E3B9D7B-E119-11D1-AB0C-00C04FB16FB3}");

    virtual void ViewNotification(IOTAEditView* aView, TOperation aOperation) = 0;
    virtual void ViewActivated(IOTAEditView* aView) = 0;

protected:
    ~IOTAEditorNotifier() = default;
};

} // namespace host
