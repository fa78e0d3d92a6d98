#include "platform/posix/ShellGio.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <memory>

namespace posix {

namespace {

// GLib's objects and strings, released when they go out of scope.
struct TUnref {
    void operator()(gpointer aObject) const { g_object_unref(aObject); }
};
template <class T>
using TGObject = std::unique_ptr<T, TUnref>;

struct TFree {
    void operator()(gpointer aMemory) const { g_free(aMemory); }
};
using TGString = std::unique_ptr<gchar, TFree>;

struct TErrorFree {
    void operator()(GError* aError) const { g_error_free(aError); }
};
using TGError = std::unique_ptr<GError, TErrorFree>;

std::string Text(const gchar* aText)
{
    return aText ? std::string(aText) : std::string();
}

// The applications of a list GLib hands over, as plain values; the list is freed.
void TakeApps(GList* aList, std::vector<TDesktopApp>& aApps)
{
    for (GList* link = aList; link; link = link->next) {
        auto* app = static_cast<GAppInfo*>(link->data);
        TDesktopApp entry{Text(g_app_info_get_id(app)), Text(g_app_info_get_name(app))};
        const bool known = std::any_of(aApps.begin(), aApps.end(), [&](const TDesktopApp& a) { return a.ID == entry.ID; });
        if (!entry.ID.empty() && !known)
            aApps.push_back(std::move(entry));
    }
    g_list_free_full(aList, g_object_unref);
}

std::string GuessByName(std::string_view aName, bool& aUncertain)
{
    const std::string name(aName);
    gboolean uncertain = FALSE;
    const TGString type(g_content_type_guess(name.c_str(), nullptr, 0, &uncertain));
    aUncertain = uncertain != FALSE;
    return Text(type.get());
}

} // namespace

std::string ContentTypeOfName(std::string_view aName)
{
    bool uncertain = false;
    return GuessByName(aName, uncertain);
}

std::string ContentTypeOfItem(const std::string& aPath, bool aIsFolder)
{
    if (aIsFolder)
        return FolderContentType;
    const std::size_t slash = aPath.rfind('/');
    bool uncertain = false;
    std::string byName = GuessByName(slash == std::string::npos ? aPath : aPath.substr(slash + 1), uncertain);
    if (!uncertain)
        return byName;
    // GIO reads the first bytes of a file whose name says nothing (an empty file is plain text).
    const TGObject<GFile> file(g_file_new_for_path(aPath.c_str()));
    const TGObject<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                     G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* type = info ? g_file_info_get_content_type(info.get()) : nullptr;
    return type && *type ? std::string(type) : byName;
}

host::TShellIconName IconOfContentType(const std::string& aType)
{
    host::TShellIconName icon;
    const TGString generic(g_content_type_get_generic_icon_name(aType.c_str()));
    icon.Generic = Text(generic.get());
    // A themed icon whose first name is the type's own: the MIME database's icon for the type, or
    // the type's name with '-' for '/'.
    const TGObject<GIcon> themed(g_content_type_get_icon(aType.c_str()));
    if (themed && G_IS_THEMED_ICON(themed.get()))
        if (const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(themed.get())); names && names[0])
            icon.Name = names[0];
    if (icon.Name.empty())
        icon.Name = icon.Generic;
    return icon;
}

std::vector<TDesktopApp> AppsForContentType(const std::string& aType)
{
    std::vector<TDesktopApp> apps;
    if (GAppInfo* preferred = g_app_info_get_default_for_type(aType.c_str(), FALSE))
        TakeApps(g_list_prepend(nullptr, preferred), apps);
    TakeApps(g_app_info_get_all_for_type(aType.c_str()), apps);
    return apps;
}

bool LaunchDesktopApp(const std::string& aID, const std::vector<std::string>& aPaths, std::string& aError)
{
    const TGObject<GDesktopAppInfo> app(g_desktop_app_info_new(aID.c_str()));
    if (!app) {
        aError = "The application " + aID + " is not installed.";
        return false;
    }
    GList* files = nullptr;
    for (auto path = aPaths.rbegin(); path != aPaths.rend(); ++path)
        files = g_list_prepend(files, g_file_new_for_path(path->c_str()));
    GError* failure = nullptr;
    const bool started = g_app_info_launch(G_APP_INFO(app.get()), files, nullptr, &failure) != FALSE;
    g_list_free_full(files, g_object_unref);
    const TGError error(failure);
    if (!started)
        aError = error ? Text(error->message) : std::string("The application could not be started.");
    return started;
}

std::string DefaultFolderProgram()
{
    const TGObject<GAppInfo> app(g_app_info_get_default_for_type(FolderContentType, FALSE));
    if (!app)
        return {};
    const char* executable = g_app_info_get_executable(app.get());
    const std::string program = executable ? executable : "";
    return program.substr(program.find_last_of('/') + 1);
}

bool MoveToTrash(const std::string& aPath, std::string& aError)
{
    const TGObject<GFile> file(g_file_new_for_path(aPath.c_str()));
    GError* failure = nullptr;
    const bool trashed = g_file_trash(file.get(), nullptr, &failure) != FALSE;
    const TGError error(failure);
    if (!trashed)
        aError = error ? Text(error->message) : std::string("The trash refused it.");
    return trashed;
}

} // namespace posix
