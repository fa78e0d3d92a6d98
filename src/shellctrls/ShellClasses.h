#pragma once
// Makes the shell controls known to form descriptions. Called explicitly by whoever loads forms
// that use them (the package's start-up); registering again replaces the entries.
namespace vcl {
class TClassRegistry;
}

namespace shellctrls {

void RegisterShellClasses(vcl::TClassRegistry& aRegistry);
// Takes them out again, before the library that holds their code may be unloaded.
void UnregisterShellClasses(vcl::TClassRegistry& aRegistry);

} // namespace shellctrls
