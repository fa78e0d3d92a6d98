#pragma once
// Reads a form description in the text form-file syntax into a TDfmObject tree.
#include "vcl/DfmTree.h"

#include <string_view>

namespace vcl {

// Parses aText, which must hold exactly one top-level object. Throws EFormDescriptionError
// naming aSourceName and the line of the fault for any malformed input; never crashes.
TDfmObject ReadFormDescription(std::string_view aText, std::string_view aSourceName);

} // namespace vcl
