#pragma once
// The three entry points by which a host drives a Kavrin package module, and its description.
// A host loads the module, sets BorlandIDEServices, then calls, in this order:
//   KavrinD2010_Initialize()  the units' start-up steps, in the package's order
//   KavrinD2010_Register()    hands the package's wizard to the IDE
// and when it unloads the package: releases the wizards it holds, then
//   KavrinD2010_Finalize()    the units' shut-down steps, in reverse order
// and only then unloads the module. Each entry point catches what the package raises and
// answers false when a step failed.

#define KAVRIN_PACKAGE_INITIALIZE "KavrinD2010_Initialize"
#define KAVRIN_PACKAGE_REGISTER "KavrinD2010_Register"
#define KAVRIN_PACKAGE_FINALIZE "KavrinD2010_Finalize"
#define KAVRIN_PACKAGE_DESCRIPTION "KavrinD2010_Description"
// The module's file name in the host's plug-in folder (build/<preset>/lib/kavrin/).
#ifdef _WIN32
#define KAVRIN_PACKAGE_FILE_NAME "KavrinD2010.dll"
#else
#define KAVRIN_PACKAGE_FILE_NAME "libKavrinD2010.so"
#endif

extern "C" {
using TKavrinPackageStep = bool (*)();
using TKavrinPackageDescription = const char* (*)();
}
