#include "platform/posix/SvnStatusReader.h"

#ifdef KAVRIN_HAVE_LIBSVN
#include <apr_general.h>
#include <locale.h>
#include <svn_client.h>
#include <svn_config.h>
#include <svn_dirent_uri.h>
#include <svn_error.h>
#include <svn_pools.h>
#include <svn_utf.h>

#include <mutex>
#endif

namespace posix {

#ifdef KAVRIN_HAVE_LIBSVN

namespace {

using host::TItemStatus;

// APR and libsvn's character conversion are set up once for the process and stay: libsvn keeps
// conversion handles in a cache of its own, which the first call sets up.
void InitializeSvn()
{
    static std::once_flag once;
    std::call_once(once, [] {
        apr_initialize();
        svn_utf_initialize2(FALSE, svn_pool_create(nullptr));
    });
}

TItemStatus StatusOf(const svn_client_status_t& aStatus)
{
    if (aStatus.conflicted)
        return TItemStatus::Conflicted;
    switch (aStatus.node_status) {
    case svn_wc_status_modified:
    case svn_wc_status_replaced:
    case svn_wc_status_merged:
        return TItemStatus::Modified;
    case svn_wc_status_added:
        return TItemStatus::Added;
    case svn_wc_status_deleted:
        return TItemStatus::Deleted;
    case svn_wc_status_conflicted:
    case svn_wc_status_obstructed: // a versioned item of one kind where one of another kind stands
        return TItemStatus::Conflicted;
    case svn_wc_status_unversioned:
        return TItemStatus::Unversioned;
    case svn_wc_status_ignored:
        return TItemStatus::Ignored;
    case svn_wc_status_missing:
    case svn_wc_status_incomplete: // an update left the folder's entries unfinished
        return TItemStatus::Missing;
    default:
        return TItemStatus::Normal;
    }
}

struct TStatusBaton {
    TVcsStatusTable* Table;
    std::string_view Root; // canonical, as libsvn gives the paths
};

svn_error_t* ReceiveStatus(void* aBaton, const char* aPath, const svn_client_status_t* aStatus, apr_pool_t*)
{
    auto& baton = *static_cast<TStatusBaton*>(aBaton);
    std::string_view path(aPath);
    if (path.size() < baton.Root.size())
        return SVN_NO_ERROR;
    path.remove_prefix(baton.Root.size());
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    baton.Table->Add(path, StatusOf(*aStatus));
    return SVN_NO_ERROR;
}

svn_error_t* CheckCancelled(void* aBaton)
{
    const auto& cancelled = *static_cast<const std::function<bool()>*>(aBaton);
    if (cancelled && cancelled())
        return svn_error_create(SVN_ERR_CANCELLED, nullptr, "the status reading was cancelled");
    return SVN_NO_ERROR;
}

std::string ErrorText(svn_error_t* aError)
{
    char buffer[512];
    std::string text = svn_err_best_message(aError, buffer, sizeof buffer);
    svn_error_clear(aError);
    return text;
}

// Makes this thread's character type UTF-8 while it lives, so that libsvn takes the file names
// (UTF-8 on this system) for what they are whatever locale the host runs in.
class TUtf8Names {
public:
    TUtf8Names() : FLocale(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr)))
    {
        if (FLocale)
            FPrevious = ::uselocale(FLocale);
    }
    ~TUtf8Names()
    {
        if (!FLocale)
            return;
        ::uselocale(FPrevious);
        ::freelocale(FLocale);
    }
    TUtf8Names(const TUtf8Names&) = delete;
    TUtf8Names& operator=(const TUtf8Names&) = delete;

private:
    locale_t FLocale;
    locale_t FPrevious = LC_GLOBAL_LOCALE;
};

} // namespace

bool SvnStatusAvailable()
{
    return true;
}

TVcsStatusTable ReadSvnStatus(const std::string& aRoot, const std::function<bool()>& aCancelled)
{
    InitializeSvn();
    const TUtf8Names names;
    TVcsStatusTable table(aRoot);
    apr_pool_t* pool = svn_pool_create(nullptr);
    svn_client_ctx_t* context = nullptr;
    apr_hash_t* config = nullptr;
    svn_error_t* error = svn_client_create_context2(&context, nullptr, pool);
    // The user's configuration, as `svn status` reads it: its global ignores decide what shows
    // as ignored.
    if (!error)
        error = svn_config_get_config(&config, nullptr, pool);
    if (!error) {
        context->config = config;
        context->cancel_func = CheckCancelled;
        context->cancel_baton = const_cast<std::function<bool()>*>(&aCancelled);
        const char* root = svn_dirent_canonicalize(aRoot.c_str(), pool);
        TStatusBaton baton{&table, root};
        svn_opt_revision_t working{};
        working.kind = svn_opt_revision_working;
        error = svn_client_status6(nullptr, context, root, &working, svn_depth_infinity, /*get_all*/ FALSE,
                                   /*check_out_of_date*/ FALSE, /*check_working_copy*/ TRUE, /*no_ignore*/ TRUE,
                                   /*ignore_externals*/ TRUE, /*depth_as_sticky*/ FALSE, nullptr, ReceiveStatus,
                                   &baton, pool);
    }
    if (error)
        table.Fail(ErrorText(error));
    svn_pool_destroy(pool);
    return table;
}

#else

bool SvnStatusAvailable()
{
    return false;
}

TVcsStatusTable ReadSvnStatus(const std::string& aRoot, const std::function<bool()>&)
{
    TVcsStatusTable table(aRoot);
    table.Fail("this build reads no Subversion working copies (libsvn was not found when it was built)");
    return table;
}

#endif

} // namespace posix
