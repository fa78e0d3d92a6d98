#pragma once
// The package's embedded resources: form descriptions and bitmaps, by name.
#include "rtl/Resources.h"

const rtl::TResourceTable& PackageResources();
