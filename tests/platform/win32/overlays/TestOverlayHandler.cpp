// Overlay identifiers of the tests' own, an in-process COM server the tests register as a
// version-control client registers its overlays. Each class stands for one state (the last byte
// of its class ID, StateOfClass) and claims the items a table names for that state. The table is
// the file named by KAVRIN_TEST_OVERLAYS, read at every question so that a test changes the
// answers as a client's cache would: lines "WORD<TAB>PATH" (WORD as the class's state: normal,
// modified, ...; the path compared without case), and "sleep<TAB>MS", which has every question
// take that long first. Every question is written as a line "WORD<TAB>PATH" to the file named by
// KAVRIN_TEST_OVERLAY_LOG, when that is set.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <fstream>
#include <string>

namespace {

// {5C2A91E0-7B1D-4E6A-9F21-3A8C04D1E5xx}, xx the state's number as TortoiseOverlays numbers its
// names (1 normal, 2 modified, 3 conflict, 4 locked, ..., 9 unversioned).
constexpr GUID BaseClass = {0x5C2A91E0, 0x7B1D, 0x4E6A, {0x9F, 0x21, 0x3A, 0x8C, 0x04, 0xD1, 0xE5, 0x00}};
constexpr const char* StateWords[] = {"",        "normal", "modified", "conflict", "locked",
                                      "readonly", "deleted", "added",    "ignored",  "unversioned"};
// Conflicts first, then changes, as a client orders its overlays; normal before the
// unversioned and ignored ones.
constexpr int Priorities[] = {100, 50, 10, 0, 40, 45, 20, 30, 60, 70};

std::atomic<long> Objects{0};

int StateOfClass(const GUID& aClass)
{
    GUID base = aClass;
    const int state = base.Data4[7];
    base.Data4[7] = 0;
    return IsEqualGUID(base, BaseClass) && state >= 1 && state <= 9 ? state : 0;
}

std::wstring Environment(const wchar_t* aName)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(aName, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

std::string Utf8(const wchar_t* aText)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, aText, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, aText, -1, text.data(), size, nullptr, nullptr);
    return text;
}

bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                            static_cast<int>(b.size())) == CSTR_EQUAL;
}

// COM interfaces have no virtual destructor: objects go by Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// An object of one interface besides IUnknown, counted among the server's objects.
template <class TInterface>
class TObject : public TInterface {
public:
    TObject(const IID& aInterface, int aState) : FInterface(aInterface), FState(aState) { ++Objects; }
    virtual ~TObject() { --Objects; }

    STDMETHODIMP QueryInterface(REFIID aId, void** aObject) override
    {
        if (IsEqualIID(aId, IID_IUnknown) || IsEqualIID(aId, FInterface)) {
            *aObject = static_cast<TInterface*>(this);
            this->AddRef();
            return S_OK;
        }
        *aObject = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++FReferences); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const long left = --FReferences;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

protected:
    const IID& FInterface;
    int FState;

private:
    std::atomic<long> FReferences{1};
};

class TIdentifier final : public TObject<IShellIconOverlayIdentifier> {
public:
    explicit TIdentifier(int aState) : TObject(IID_IShellIconOverlayIdentifier, aState) {}

    STDMETHODIMP IsMemberOf(PCWSTR aPath, DWORD) override
    {
        const std::string path = Utf8(aPath);
        const std::string word = StateWords[FState];
        if (const std::wstring log = Environment(L"KAVRIN_TEST_OVERLAY_LOG"); !log.empty())
            std::ofstream(log.c_str(), std::ios::app | std::ios::binary) << word << '\t' << path << '\n';
        bool member = false;
        std::ifstream table(Environment(L"KAVRIN_TEST_OVERLAYS").c_str());
        for (std::string line; std::getline(table, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                continue;
            const std::string key = line.substr(0, tab);
            const std::string value = line.substr(tab + 1);
            if (key == "sleep")
                ::Sleep(static_cast<DWORD>(std::stoul(value)));
            else if (key == word && SameText(value, path))
                member = true;
        }
        return member ? S_OK : S_FALSE;
    }
    STDMETHODIMP GetOverlayInfo(PWSTR aIconFile, int aMax, int* aIndex, DWORD* aFlags) override
    {
        HMODULE self = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&Objects), &self);
        ::GetModuleFileNameW(self, aIconFile, static_cast<DWORD>(aMax));
        *aIndex = FState;
        *aFlags = ISIOI_ICONFILE | ISIOI_ICONINDEX;
        return S_OK;
    }
    STDMETHODIMP GetPriority(int* aPriority) override
    {
        *aPriority = Priorities[FState];
        return S_OK;
    }
};

class TFactory final : public TObject<IClassFactory> {
public:
    explicit TFactory(int aState) : TObject(IID_IClassFactory, aState) {}

    STDMETHODIMP CreateInstance(IUnknown* aOuter, REFIID aId, void** aObject) override
    {
        *aObject = nullptr;
        if (aOuter)
            return CLASS_E_NOAGGREGATION;
        auto* identifier = new TIdentifier(FState);
        const HRESULT result = identifier->QueryInterface(aId, aObject);
        identifier->Release();
        return result;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};
#pragma GCC diagnostic pop

} // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID aClass, REFIID aId, void** aObject)
{
    *aObject = nullptr;
    const int state = StateOfClass(aClass);
    if (state == 0)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new TFactory(state);
    const HRESULT result = factory->QueryInterface(aId, aObject);
    factory->Release();
    return result;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow()
{
    return Objects == 0 ? S_OK : S_FALSE;
}
