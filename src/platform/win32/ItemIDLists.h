#pragma once
// Our item ID lists as the shell's (ITEMIDLIST) and back. A segment of ours is one SHITEMID of
// the shell, whole: its two size bytes and its data. The shell's lists are freed with
// CoTaskMemFree, which TPidl does. Include this header last, after every other one: it brings in
// the Windows API (WinApi.h).
#include "host/TItemIDList.h"

#include "platform/win32/WinApi.h"

#include <memory>

namespace win32 {

struct TPidlFree {
    void operator()(ITEMIDLIST* aList) const { ::CoTaskMemFree(aList); }
};
using TPidl = std::unique_ptr<ITEMIDLIST, TPidlFree>;

// The shell's list of aList: its segments back to back and the terminating zero size. Null when
// a segment is not one SHITEMID (too short, or its size bytes disagree with its length).
TPidl ToPidl(const host::TItemIDList& aList);
// Our list of the shell's; null is the empty list.
host::TItemIDList FromPidl(const ITEMIDLIST* aList);

} // namespace win32
