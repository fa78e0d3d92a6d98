#pragma once
// One editor of a module (source, form, ...), and the source editor's two identities.
#include "host/IOTANotifier.h"

#include <string>

namespace host {

class IOTAEditor : public IInterface {
public:
    using Base = IInterface;
    static constexpr GUID IID = MakeGUID("{F17A7BD0-E07D-11D1-AB0B-00C04FB16FB3}");

    virtual int AddNotifier(IOTANotifier* aNotifier) = 0;
    virtual void RemoveNotifier(int aIndex) = 0;
    virtual std::string GetFileName() = 0;

protected:
    ~IOTAEditor() = default;
};

// The source editor; an editor answers the support test for one of these identities.
class IOTASourceEditor70 : public IOTAEditor {
public:
    using Base = IOTAEditor;
    static constexpr GUID IID = MakeGUID("{F17A7BD2-E07D-11D1-AB0B-00C04FB16FB3}");

protected:
    ~IOTASourceEditor70() = default;
};

class IOTASourceEditor : public IOTASourceEditor70 {
public:
    using Base = IOTASourceEditor70;
    static constexpr GUID IID = MakeGUID("{5D965803-8147-4D32-B8C5-712F6DDCF98E}");

protected:
    ~IOTASourceEditor() = default;
};

} // namespace host
