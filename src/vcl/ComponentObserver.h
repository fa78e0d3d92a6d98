#pragma once
// Where the installed observer lives. It is a plain pointer rather than a member of Application
// so that a component destroyed at any time, even during program exit, can reach it safely.
#include "vcl/IComponentObserver.h"

namespace vcl {

IComponentObserver* ComponentObserver();
// Installs aObserver (none: no observer); returns the previous one.
IComponentObserver* SetComponentObserver(IComponentObserver* aObserver);

} // namespace vcl
