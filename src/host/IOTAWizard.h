#pragma once
// A wizard the package registers with the IDE: its identity, name, state, and Execute.
#include "host/IOTANotifier.h"

#include <cstdint>
#include <string>

namespace host {

enum class TWizardStateItem : std::uint8_t { wsEnabled = 1, wsChecked = 2 };
using TWizardState = std::uint8_t; // a set of TWizardStateItem bits

class IOTAWizard : public IOTANotifier {
public:
    using Base = IOTANotifier;
    static constexpr GUID IID = MakeGUID("{B75C0CE0-EEA6-11D1-9504-00608CCBF153}");

    virtual std::string GetIDString() = 0;
    virtual std::string GetName() = 0;
    virtual TWizardState GetState() = 0;
    virtual void Execute() = 0;

protected:
    ~IOTAWizard() = default;
};

} // namespace host
