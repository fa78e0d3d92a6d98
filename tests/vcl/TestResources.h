#pragma once
// The resources embedded into the component-model tests: the test form's description and the
// bitmaps it names.
#include "rtl/Resources.h"

const rtl::TResourceTable& TestResources();
