#pragma once
// The form class that form classes derive from.
#include "vcl/TCustomForm.h"

namespace vcl {

class TForm : public TCustomForm {
public:
    VCL_CLASS_NAME(TForm)

    explicit TForm(TComponent* aOwner) : TCustomForm(aOwner) {}
};

} // namespace vcl
