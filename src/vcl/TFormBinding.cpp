#include "vcl/TFormBinding.h"

#include "vcl/AsciiText.h"

namespace vcl {

const THandlerInfo* TFormBindingBase::FindHandler(std::string_view aName) const
{
    for (const THandlerInfo& handler : FHandlers)
        if (SameIdent(handler.Name, aName))
            return &handler;
    return nullptr;
}

} // namespace vcl
