#include "platform/win32/TShellExecute.h"

#include "platform/win32/WideText.h"

#include "platform/win32/ItemIDLists.h"

namespace win32 {

namespace {
// Null for an empty text: the shell's default (verb, folder, no parameters).
const wchar_t* OrNull(const std::wstring& aText)
{
    return aText.empty() ? nullptr : aText.c_str();
}
} // namespace

long TShellExecute::ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                                 const std::string& aDirectory, int aShowCmd)
{
    if (aFile.empty())
        return SE_ERR_FNF;
    const std::wstring verb = ToWide(aVerb), file = ToWide(aFile), parameters = ToWide(aParameters),
                       directory = ToWide(aDirectory);
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, OrNull(verb), file.c_str(), OrNull(parameters), OrNull(directory), aShowCmd);
    return static_cast<long>(reinterpret_cast<INT_PTR>(result));
}

bool TShellExecute::ShellExecuteEx(const host::TShellExecuteInfo& aInfo)
{
    const std::wstring verb = ToWide(aInfo.Verb), file = ToWide(aInfo.File);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = OrNull(verb);
    info.nShow = aInfo.Show;
    TPidl list;
    if ((aInfo.Mask & host::SEE_MASK_INVOKEIDLIST) != 0) {
        list = ToPidl(aInfo.IDList);
        if (!list)
            return false;
        info.fMask |= host::SEE_MASK_INVOKEIDLIST;
        info.lpIDList = list.get();
    } else {
        if (file.empty())
            return false;
        info.lpFile = file.c_str();
    }
    return ::ShellExecuteExW(&info) != FALSE;
}

} // namespace win32
