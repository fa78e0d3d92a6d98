#pragma once
// Reads a Subversion working copy's status through libsvn's client library (svn_client_status6):
// one run over the whole working copy from its top (depth infinity) that reports what `svn
// status --no-ignore` lists, no external among it (each is a working copy of its own, read by a
// run of its own). Runs on the status worker; aCancelled is asked while it runs and ends it
// early, with a failed table.
#include "platform/posix/TVcsStatusTable.h"

#include <functional>
#include <string>

namespace posix {

// Whether this build reads Subversion working copies (libsvn was found when it was built).
bool SvnStatusAvailable();
TVcsStatusTable ReadSvnStatus(const std::string& aRoot, const std::function<bool()>& aCancelled);

} // namespace posix
