#pragma once
// The tests' own overlay identifiers (overlays/TestOverlayHandler.cpp) registered as a client
// registers its overlays: each class under the machine's classes (Wine's COM does not look in
// the user's) with the server DLL built beside the tests, each identifier under the shell's key
// of overlay identifiers by a name of the Tortoise family. Gone with the object, as is the
// table of answers the identifiers read.
// Include it after the headers of ours under test: it brings in the Windows API.
#include "platform/win32/TOverlayIdentifiers.h"
#include "WinTestSupport.h"

#include <string>
#include <vector>

namespace win32_test {

class TTestOverlays {
public:
    struct TIdentifier {
        std::string Name; // as registered: " Tortoise2Modified"
        int State;        // the class's state, as TortoiseOverlays numbers them (2 modified)
    };

    explicit TTestOverlays(const std::vector<TIdentifier>& aIdentifiers)
    {
        Remove(); // what a test that crashed left
        const std::wstring server = win32::ToWide(BesideThisProgram(KAVRIN_TEST_OVERLAY_SERVER));
        for (const TIdentifier& identifier : aIdentifiers) {
            const std::wstring clsid = ClassOf(identifier.State);
            const std::wstring classKey = L"Software\\Classes\\CLSID\\" + clsid;
            SetText(win32::SystemLocalMachine, classKey, L"", L"Kavrin test overlay");
            SetText(win32::SystemLocalMachine, classKey + L"\\InprocServer32", L"", server);
            SetText(win32::SystemLocalMachine, classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
            SetText(win32::SystemLocalMachine, IdentifiersKey() + L"\\" + win32::ToWide(identifier.Name), L"", clsid);
        }
        ::SetEnvironmentVariableW(L"KAVRIN_TEST_OVERLAYS", win32::ToWide(FTable.Path("table.txt")).c_str());
        ::SetEnvironmentVariableW(L"KAVRIN_TEST_OVERLAY_LOG", win32::ToWide(FTable.Path("log.txt")).c_str());
    }
    ~TTestOverlays()
    {
        Remove();
        ::SetEnvironmentVariableW(L"KAVRIN_TEST_OVERLAYS", nullptr);
        ::SetEnvironmentVariableW(L"KAVRIN_TEST_OVERLAY_LOG", nullptr);
    }
    TTestOverlays(const TTestOverlays&) = delete;
    TTestOverlays& operator=(const TTestOverlays&) = delete;

    // The identifiers' answers from now on: lines "WORD\tPATH" and "sleep\tMS".
    void Answer(const std::vector<std::string>& aLines)
    {
        std::string text;
        for (const std::string& line : aLines)
            text += line + "\n";
        FTable.File("table.txt", text);
    }
    // The questions asked since the last call, one "WORD\tPATH" a line.
    std::vector<std::string> TakeQuestions()
    {
        std::vector<std::string> lines;
        std::istringstream log(ReadText(FTable.Path("log.txt")));
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        FTable.File("log.txt");
        return lines;
    }

private:
    static std::wstring IdentifiersKey() { return win32::ToWide(win32::TOverlayIdentifiers::RegistryKey); }
    static std::wstring ClassOf(int aState)
    {
        wchar_t text[64] = {};
        ::swprintf(text, 64, L"{5C2A91E0-7B1D-4E6A-9F21-3A8C04D1E5%02X}", aState);
        return text;
    }
    static void SetText(HKEY aRoot, const std::wstring& aKey, const std::wstring& aName, const std::wstring& aText)
    {
        const LSTATUS result =
            ::RegSetKeyValueW(aRoot, aKey.c_str(), aName.empty() ? nullptr : aName.c_str(), REG_SZ, aText.c_str(),
                              static_cast<DWORD>((aText.size() + 1) * sizeof(wchar_t)));
        EXPECT_EQ(result, ERROR_SUCCESS) << win32::ToUtf8(aKey);
    }
    static void Remove()
    {
        for (int state = 1; state <= 9; ++state)
            ::RegDeleteTreeW(win32::SystemLocalMachine, (L"Software\\Classes\\CLSID\\" + ClassOf(state)).c_str());
        HKEY key = nullptr;
        if (::RegOpenKeyExW(win32::SystemLocalMachine, IdentifiersKey().c_str(), 0, KEY_ALL_ACCESS, &key) !=
            ERROR_SUCCESS)
            return;
        // Every identifier whose class is one of ours.
        std::vector<std::wstring> ours;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (::RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            wchar_t value[64] = {};
            DWORD size = sizeof value;
            if (::RegGetValueW(key, name, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS &&
                std::wstring(value).rfind(L"{5C2A91E0-7B1D-4E6A-9F21-3A8C04D1E5", 0) == 0)
                ours.push_back(name);
        }
        for (const std::wstring& identifier : ours)
            ::RegDeleteTreeW(key, identifier.c_str());
        ::RegCloseKey(key);
    }

    TTempFolder FTable;
};

} // namespace win32_test
