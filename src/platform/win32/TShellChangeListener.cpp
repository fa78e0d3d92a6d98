#include "platform/win32/TShellChangeListener.h"

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

namespace win32 {

namespace {

constexpr UINT NoticeMessage = WM_APP + 1;
constexpr LONG NoticeEvents = SHCNE_UPDATEITEM | SHCNE_UPDATEDIR | SHCNE_ATTRIBUTES | SHCNE_ASSOCCHANGED;
constexpr const wchar_t* WindowClass = L"KavrinShellChanges";

} // namespace

struct TShellChangeListener::TWindow {
    static LRESULT CALLBACK Procedure(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
    {
        auto* self = reinterpret_cast<TShellChangeListener*>(::GetWindowLongPtrW(aWindow, GWLP_USERDATA));
        if (aMessage == WM_CLOSE) {
            ::PostQuitMessage(0);
            return 0;
        }
        if (aMessage != NoticeMessage || !self)
            return ::DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
        PIDLIST_ABSOLUTE* lists = nullptr;
        LONG event = 0;
        const HANDLE lock = ::SHChangeNotification_Lock(reinterpret_cast<HANDLE>(aWParam),
                                                        static_cast<DWORD>(aLParam), &lists, &event);
        if (!lock)
            return 0;
        if ((event & SHCNE_ASSOCCHANGED) != 0) {
            self->FChanged({});
        } else if (lists && lists[0]) {
            wchar_t path[MAX_PATH] = {};
            if (::SHGetPathFromIDListW(lists[0], path) && path[0])
                self->FChanged(ToUtf8(path));
        }
        ::SHChangeNotification_Unlock(lock);
        return 0;
    }
};

TShellChangeListener::TShellChangeListener(std::function<void(std::string)> aChanged)
    : FChanged(std::move(aChanged)), FWindow(FStarted.get_future().share())
{
    FThread = std::thread([this] { Run(); });
}

TShellChangeListener::~TShellChangeListener()
{
    if (void* window = FWindow.get())
        ::PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
    FThread.join();
}

bool TShellChangeListener::Listening()
{
    return FWindow.get() != nullptr;
}

void TShellChangeListener::Run()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TWindow::Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WindowClass;
    ::RegisterClassExW(&windowClass); // made once per process; a second registration fails, harmlessly
    const HWND window = ::CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          windowClass.hInstance, nullptr);
    ULONG registration = 0;
    if (window) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ITEMIDLIST* desktop = nullptr;
        if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) && desktop) {
            // The whole namespace, the notices programs give the shell.
            const SHChangeNotifyEntry entry{desktop, TRUE};
            registration = ::SHChangeNotifyRegister(window, SHCNRF_ShellLevel | SHCNRF_NewDelivery, NoticeEvents,
                                                    NoticeMessage, 1, &entry);
            ::CoTaskMemFree(desktop);
        }
    }
    if (registration == 0) {
        if (window)
            ::DestroyWindow(window);
        FStarted.set_value(nullptr);
        return;
    }
    FStarted.set_value(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    ::SHChangeNotifyDeregister(registration);
    ::DestroyWindow(window);
}

} // namespace win32
