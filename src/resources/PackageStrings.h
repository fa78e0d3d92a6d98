#pragma once
// The package's own texts.
namespace KavrinD2010 {

inline constexpr const char* PackageDescription = "Kavrin enhanced file browser for Delphi.";

} // namespace KavrinD2010
