#pragma once
// A text on a form; it sizes itself to its caption unless AutoSize is cleared, and takes its
// parent's colour. A click (from the host) raises OnClick.
#include "vcl/TControl.h"

namespace vcl {

class TLabel : public TControl {
public:
    VCL_CLASS_NAME(TLabel)

    explicit TLabel(TComponent* aOwner) : TControl(aOwner)
    {
        SetAutoSize(true);
        SetParentColor(true);
    }
};

} // namespace vcl
