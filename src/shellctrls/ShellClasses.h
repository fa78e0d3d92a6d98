#pragma once
// Makes the shell controls known to form descriptions. Called explicitly by whoever loads forms
// that use them (the package's start-up); registering again replaces the entries.
namespace vcl {
class TClassRegistry;
}

namespace shellctrls {

void RegisterShellClasses(vcl::TClassRegistry& aRegistry);

} // namespace shellctrls
