#pragma once
// Reads a Git work tree's status through libgit2 (git_status_list_new): index and work tree
// against HEAD in one run, untracked and ignored items included as `git status --porcelain
// --ignored` lists them (a folder that is untracked or ignored as a whole is one entry),
// submodules left to their own runs. A work tree whose `.git` is a file (a linked worktree, a
// submodule) is opened where that file points. Runs on the status worker.
#include "platform/posix/TVcsStatusTable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace posix {

struct TGitReading {
    TVcsStatusTable Table;
    // The repository's own folders whose files tell of a change to the status (the index,
    // HEAD, the branches): the work tree's Git folder and, for a linked worktree, the common one.
    std::vector<std::string> AdminFolders;
};

// Whether this build reads Git work trees (libgit2 was found when it was built).
bool GitStatusAvailable();
// A work tree whose index file has aParallelFrom bytes or more (about 2,000 files by default) is
// read in parts, its top-level entries side by side on a few threads; the answer is the same.
TGitReading ReadGitStatus(const std::string& aRoot, std::size_t aParallelFrom = 128 * 1024);

} // namespace posix
