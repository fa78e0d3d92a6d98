#include "platform/posix/GitStatusReader.h"

#ifdef KAVRIN_HAVE_LIBGIT2
#include <git2.h>

#include <memory>
#include <mutex>
#include <string_view>
#endif

namespace posix {

#ifdef KAVRIN_HAVE_LIBGIT2

namespace {

using host::TItemStatus;

// libgit2's global state is set up once for the process and stays.
void InitializeGit()
{
    static std::once_flag once;
    std::call_once(once, [] { git_libgit2_init(); });
}

TItemStatus StatusOf(unsigned aFlags)
{
    if (aFlags & GIT_STATUS_CONFLICTED)
        return TItemStatus::Conflicted;
    // Gone from the work tree by other means than Git: a file the index still holds.
    if ((aFlags & GIT_STATUS_WT_DELETED) && !(aFlags & GIT_STATUS_INDEX_DELETED))
        return TItemStatus::Missing;
    if (aFlags & GIT_STATUS_INDEX_DELETED)
        return TItemStatus::Deleted;
    if (aFlags & GIT_STATUS_INDEX_NEW)
        return TItemStatus::Added;
    constexpr unsigned modified = GIT_STATUS_INDEX_MODIFIED | GIT_STATUS_INDEX_RENAMED | GIT_STATUS_INDEX_TYPECHANGE |
                                  GIT_STATUS_WT_MODIFIED | GIT_STATUS_WT_TYPECHANGE | GIT_STATUS_WT_RENAMED;
    if (aFlags & modified)
        return TItemStatus::Modified;
    if (aFlags & GIT_STATUS_WT_NEW)
        return TItemStatus::Unversioned;
    if (aFlags & GIT_STATUS_IGNORED)
        return TItemStatus::Ignored;
    return TItemStatus::Normal;
}

std::string LastError()
{
    const git_error* error = git_error_last();
    return error && error->message ? error->message : "unknown error";
}

std::string WithoutFinalSlash(const char* aPath)
{
    std::string path = aPath ? aPath : "";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

struct TRepositoryDeleter {
    void operator()(git_repository* aRepository) const { git_repository_free(aRepository); }
};
struct TStatusListDeleter {
    void operator()(git_status_list* aList) const { git_status_list_free(aList); }
};
struct TIndexDeleter {
    void operator()(git_index* aIndex) const { git_index_free(aIndex); }
};

// Git versions files, not folders: a folder counts as versioned when the index holds a file (or
// a submodule) under it. The index is sorted, so entries of one folder come together.
void AddVersionedFolders(git_repository* aRepository, TVcsStatusTable& aTable)
{
    git_index* raw = nullptr;
    if (git_repository_index(&raw, aRepository) != 0)
        return;
    const std::unique_ptr<git_index, TIndexDeleter> index(raw);
    std::string_view last;
    std::string lastStorage;
    const std::size_t count = git_index_entrycount(index.get());
    for (std::size_t i = 0; i < count; ++i) {
        const git_index_entry* entry = git_index_get_byindex(index.get(), i);
        std::string_view path(entry->path);
        if (entry->mode == GIT_FILEMODE_COMMIT)
            aTable.AddVersionedFolder(path);
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos)
            continue;
        std::string_view folder = path.substr(0, slash);
        if (folder == last)
            continue;
        lastStorage.assign(folder);
        last = lastStorage;
        for (;;) {
            aTable.AddVersionedFolder(folder);
            const std::size_t up = folder.rfind('/');
            if (up == std::string_view::npos)
                break;
            folder = folder.substr(0, up);
        }
    }
}

} // namespace

bool GitStatusAvailable()
{
    return true;
}

TGitReading ReadGitStatus(const std::string& aRoot)
{
    InitializeGit();
    TGitReading reading{TVcsStatusTable(aRoot), {}};
    TVcsStatusTable& table = reading.Table;
    git_repository* rawRepository = nullptr;
    if (git_repository_open_ext(&rawRepository, aRoot.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0) {
        table.Fail(LastError());
        return reading;
    }
    const std::unique_ptr<git_repository, TRepositoryDeleter> repository(rawRepository);
    if (git_repository_is_bare(repository.get())) {
        table.Fail("the repository at " + aRoot + " has no work tree");
        return reading;
    }
    reading.AdminFolders.push_back(WithoutFinalSlash(git_repository_path(repository.get())));
    if (const std::string common = WithoutFinalSlash(git_repository_commondir(repository.get()));
        common != reading.AdminFolders.front())
        reading.AdminFolders.push_back(common);

    git_status_options options = GIT_STATUS_OPTIONS_INIT;
    options.show = GIT_STATUS_SHOW_INDEX_AND_WORKDIR;
    options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_INCLUDE_IGNORED | GIT_STATUS_OPT_EXCLUDE_SUBMODULES;
    git_status_list* rawList = nullptr;
    if (git_status_list_new(&rawList, repository.get(), &options) != 0) {
        table.Fail(LastError());
        return reading;
    }
    const std::unique_ptr<git_status_list, TStatusListDeleter> list(rawList);
    table.TrackFoldersByFiles();
    const std::size_t count = git_status_list_entrycount(list.get());
    for (std::size_t i = 0; i < count; ++i) {
        const git_status_entry* entry = git_status_byindex(list.get(), i);
        const git_diff_delta* delta = entry->index_to_workdir ? entry->index_to_workdir : entry->head_to_index;
        if (!delta)
            continue;
        const char* path = delta->new_file.path ? delta->new_file.path : delta->old_file.path;
        if (!path)
            continue;
        // libgit2 reports a folder that holds no file as ignored whatever the rules say; Git
        // itself lists no such folder. It is left to count as unversioned (it holds nothing
        // versioned) unless a rule does ignore it.
        int ignored = 1;
        if (entry->status == GIT_STATUS_IGNORED && std::string_view(path).ends_with('/') &&
            git_ignore_path_is_ignored(&ignored, repository.get(), path) == 0 && !ignored)
            continue;
        table.Add(path, StatusOf(entry->status));
    }
    AddVersionedFolders(repository.get(), table);
    return reading;
}

#else

bool GitStatusAvailable()
{
    return false;
}

TGitReading ReadGitStatus(const std::string& aRoot)
{
    TGitReading reading{TVcsStatusTable(aRoot), {}};
    reading.Table.Fail("this build reads no Git work trees (libgit2 was not found when it was built)");
    return reading;
}

#endif

} // namespace posix
