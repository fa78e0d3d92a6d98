#include "platform/posix/GitStatusReader.h"

#ifdef KAVRIN_HAVE_LIBGIT2
#include <dirent.h>
#include <git2.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <utility>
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

namespace {

// One run of git_status_list_new over the whole work tree, or over the paths of aPaths, each
// taken as it is (a folder's stands for everything under it). Appends what it reports to
// aEntries; false with aError set when the run fails.
bool RunStatus(git_repository* aRepository, const std::vector<std::string>* aPaths,
               std::vector<std::pair<std::string, unsigned>>& aEntries, std::string& aError)
{
    git_status_options options = GIT_STATUS_OPTIONS_INIT;
    options.show = GIT_STATUS_SHOW_INDEX_AND_WORKDIR;
    options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_INCLUDE_IGNORED | GIT_STATUS_OPT_EXCLUDE_SUBMODULES;
    std::vector<char*> strings;
    if (aPaths) {
        options.flags |= GIT_STATUS_OPT_DISABLE_PATHSPEC_MATCH;
        for (const std::string& path : *aPaths)
            strings.push_back(const_cast<char*>(path.c_str()));
        options.pathspec.strings = strings.data();
        options.pathspec.count = strings.size();
    }
    git_status_list* rawList = nullptr;
    if (git_status_list_new(&rawList, aRepository, &options) != 0) {
        aError = LastError();
        return false;
    }
    const std::unique_ptr<git_status_list, TStatusListDeleter> list(rawList);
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
            git_ignore_path_is_ignored(&ignored, aRepository, path) == 0 && !ignored)
            continue;
        aEntries.emplace_back(path, entry->status);
    }
    return true;
}

// The work tree's top-level names, each a part for a run of its own: what is on disk and in
// HEAD's tree (a folder deleted from both the disk and the index is still a change).
std::vector<std::vector<std::string>> TopLevelParts(const std::string& aRoot, git_repository* aRepository)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(aRoot.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != ".git")
                names.insert(name);
        }
        ::closedir(dir);
    }
    git_object* tree = nullptr;
    if (git_revparse_single(&tree, aRepository, "HEAD^{tree}") == 0) {
        const auto* root = reinterpret_cast<git_tree*>(tree);
        for (std::size_t i = 0; i < git_tree_entrycount(root); ++i)
            names.insert(git_tree_entry_name(git_tree_entry_byindex(root, i)));
        git_object_free(tree);
    }
    std::vector<std::vector<std::string>> parts;
    for (const std::string& name : names)
        parts.push_back({name});
    return parts;
}

// The index's top-level names that TopLevelParts did not find (added, then removed from disk):
// one more part, read after the others.
std::vector<std::string> IndexOnlyNames(git_repository* aRepository, const std::vector<std::vector<std::string>>& aParts)
{
    std::set<std::string> known;
    for (const auto& part : aParts)
        known.insert(part.begin(), part.end());
    std::set<std::string> missing;
    git_index* rawIndex = nullptr;
    if (git_repository_index(&rawIndex, aRepository) == 0) {
        const std::unique_ptr<git_index, TIndexDeleter> index(rawIndex);
        const std::size_t count = git_index_entrycount(index.get());
        std::string_view last;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view path(git_index_get_byindex(index.get(), i)->path);
            const std::string_view top = path.substr(0, path.find('/'));
            if (top == last)
                continue;
            last = top;
            if (!known.contains(std::string(top)))
                missing.emplace(top);
        }
    }
    return {missing.begin(), missing.end()};
}

} // namespace

TGitReading ReadGitStatus(const std::string& aRoot, std::size_t aParallelFrom)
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

    std::vector<std::pair<std::string, unsigned>> entries;
    std::string error;
    bool ok = true;
    // The index's size tells a large work tree without reading the index here.
    struct stat indexInfo {};
    const std::string indexFile = reading.AdminFolders.front() + "/index";
    const auto indexBytes = ::stat(indexFile.c_str(), &indexInfo) == 0 ? static_cast<std::size_t>(indexInfo.st_size) : 0;
    const unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    if (indexBytes < aParallelFrom || threads < 2) {
        ok = RunStatus(repository.get(), nullptr, entries, error);
        AddVersionedFolders(repository.get(), table);
    } else {
        // Most of the time goes to looking at each file of the work tree, one system call after
        // another: the top-level entries are read side by side, each thread with a repository
        // object of its own (libgit2's objects are not shared between threads), while this one
        // reads the index for the folders it versions.
        std::vector<std::vector<std::string>> parts = TopLevelParts(aRoot, repository.get());
        std::atomic<std::size_t> next{0};
        std::mutex lock;
        const auto work = [&] {
            std::vector<std::pair<std::string, unsigned>> found;
            std::string failure;
            bool fine = true;
            git_repository* own = nullptr;
            if (git_repository_open_ext(&own, aRoot.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0) {
                fine = false;
                failure = LastError();
            } else {
                for (std::size_t part; fine && (part = next++) < parts.size();)
                    fine = RunStatus(own, &parts[part], found, failure);
                git_repository_free(own);
            }
            const std::lock_guard guard(lock);
            entries.insert(entries.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
            if (!fine && ok) {
                ok = false;
                error = failure;
            }
        };
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < std::min<std::size_t>(threads, parts.size()); ++t)
            workers.emplace_back(work);
        AddVersionedFolders(repository.get(), table);
        const std::vector<std::string> indexOnly = IndexOnlyNames(repository.get(), parts);
        for (std::thread& worker : workers)
            worker.join();
        if (ok && !indexOnly.empty())
            ok = RunStatus(repository.get(), &indexOnly, entries, error);
    }
    if (!ok) {
        table.Fail(error);
        return reading;
    }
    table.TrackFoldersByFiles();
    for (const auto& [path, flags] : entries)
        table.Add(path, StatusOf(flags));
    return reading;
}

#else

bool GitStatusAvailable()
{
    return false;
}

TGitReading ReadGitStatus(const std::string& aRoot, std::size_t)
{
    TGitReading reading{TVcsStatusTable(aRoot), {}};
    reading.Table.Fail("this build reads no Git work trees (libgit2 was not found when it was built)");
    return reading;
}

#endif

} // namespace posix
