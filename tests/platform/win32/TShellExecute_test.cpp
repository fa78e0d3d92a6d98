// The shell's execute calls on real files, with a file type of the test's own whose open command
// is the recorder; the clipboard and drag and drop, the other shell services.
#include "platform/win32/TClipboard.h"
#include "platform/win32/TDragDrop.h"
#include "platform/win32/TOleSession.h"
#include "platform/win32/TShellExecute.h"
#include "platform/win32/TShellNamespace.h"
#include "platform/win32/TSystemRegistry.h"

#include "host/IDataObject.h"
#include "host/IDropSource.h"
#include "host/ILauncher.h"
#include "host/TInterfacedImpl.h"
#include "WinTestSupport.h"

#include <cstring>
#include <thread>

using win32_test::ReadText;
using win32_test::TTempFolder;

namespace {

constexpr const char* Extension = ".kavrintest";
constexpr const char* ClassName = "Kavrin.TestFile";

class ShellExecute : public ::testing::Test {
protected:
    ShellExecute()
    {
        // The file type's open command: the recorder, with the file as its argument.
        const std::string recorder = Temp.Path("recorder.exe");
        ::CopyFileW(win32::ToWide(win32_test::BesideThisProgram(KAVRIN_LAUNCH_RECORDER)).c_str(),
                    win32::ToWide(recorder).c_str(), FALSE);
        const auto classes = host::TRegRootKey::HKEY_CLASSES_ROOT;
        Registry.CreateKey(classes, Extension);
        Registry.WriteValue(classes, Extension, "", host::TRegValue::String(ClassName));
        const std::string command = std::string(ClassName) + "\\shell\\open\\command";
        Registry.CreateKey(classes, command);
        Registry.WriteValue(classes, command, "", host::TRegValue::String("\"" + recorder + "\" \"%1\""));
        ::SetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", win32::ToWide(RecordFile).c_str());
    }
    ~ShellExecute() override
    {
        ::SetEnvironmentVariableW(L"KAVRIN_RECORD_FILE", nullptr);
        Registry.DeleteKey(host::TRegRootKey::HKEY_CLASSES_ROOT, Extension);
        Registry.DeleteKey(host::TRegRootKey::HKEY_CLASSES_ROOT, ClassName);
    }
    // The recorder's command line, once it has written it (ten seconds at most).
    std::string Recorded()
    {
        for (int i = 0; i < 1000 && !win32_test::Exists(RecordFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string text = ReadText(RecordFile);
        std::filesystem::remove(win32_test::PathOf(RecordFile));
        return text.substr(0, text.find('\n'));
    }

    win32::TOleSession Ole;
    win32::TSystemRegistry Registry;
    TTempFolder Temp{" ✓"};
    const std::string RecordFile = Temp.Path("record.txt");
    win32::TShellExecute Shell;
};

// Drops when the left button is up, cancels on Escape, and counts the questions.
class TSource : public host::TInterfacedImpl<host::IDropSource> {
public:
    host::HRESULT QueryContinueDrag(bool aEscape, std::uint32_t aKeyState) override
    {
        ++Asked;
        if (aEscape)
            return host::DRAGDROP_S_CANCEL;
        return (aKeyState & host::MK_LBUTTON) ? host::S_OK : host::DRAGDROP_S_DROP;
    }
    host::HRESULT GiveFeedback(std::uint32_t) override { return host::DRAGDROP_S_USEDEFAULTCURSORS; }
    int Asked = 0;
};

class TOtherData : public host::TInterfacedImpl<host::IDataObject> {
public:
    host::HRESULT GetData(const std::string&, std::string&) override { return host::DV_E_FORMATETC; }
    host::HRESULT QueryGetData(const std::string&) override { return host::DV_E_FORMATETC; }
    host::HRESULT EnumFormats(std::vector<std::string>& aFormats) override
    {
        aFormats.clear();
        return host::S_OK;
    }
};

} // namespace

// A file opens with its type's program, by its name and by its ID list alike; a file that is not
// there and a type without a program are answered as the shell answers them.
TEST_F(ShellExecute, OpensFilesWithTheirProgram)
{
    const std::string file = Temp.File("Ünï ✓ 😀.kavrintest", "x");
    EXPECT_GT(Shell.ShellExecute("open", file, "", "", host::SW_SHOWNORMAL), 32);
    EXPECT_EQ(Recorded(), "\"" + Temp.Path("recorder.exe") + "\" \"" + file + "\"");

    win32::TShellNamespace names;
    const auto item = names.ParsePath(file);
    ASSERT_TRUE(item);
    host::TShellExecuteInfo info;
    info.Mask = host::SEE_MASK_INVOKEIDLIST;
    info.IDList = item->ID;
    info.Show = host::SW_SHOW;
    EXPECT_TRUE(Shell.ShellExecuteEx(info));
    EXPECT_EQ(Recorded(), "\"" + Temp.Path("recorder.exe") + "\" \"" + file + "\"");

    EXPECT_EQ(Shell.ShellExecute("open", Temp.Path("missing.kavrintest"), "", "", host::SW_SHOWNORMAL), 2);
    EXPECT_EQ(Shell.ShellExecute("open", Temp.File("plain.kavrinnone"), "", "", host::SW_SHOWNORMAL), 31);
    EXPECT_EQ(Shell.ShellExecute("open", "", "", "", host::SW_SHOWNORMAL), 2);
    info.IDList = host::TItemIDList({"not one of the shell's"});
    EXPECT_FALSE(Shell.ShellExecuteEx(info));
}

// The clipboard holds text whole, characters outside the ANSI code page and line breaks
// included, and reads what another program put there as text; emptied, it reads as nothing.
TEST(Clipboard, HoldsTextWhole)
{
    const win32::TOleSession ole;
    win32::TClipboard clipboard;
    for (const std::string text : {"C:\\R&D\\Ünï ✓ 😀.pas\r\nnext", "", "x"}) {
        clipboard.SetAsText(text);
        EXPECT_EQ(clipboard.AsText(), text);
    }
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const wchar_t theirs[] = L"theirs ✓";
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof theirs);
    std::memcpy(::GlobalLock(memory), theirs, sizeof theirs);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    EXPECT_EQ(clipboard.AsText(), "theirs ✓");
    clipboard.Clear();
    EXPECT_EQ(clipboard.AsText(), "");
}

// A drag carries the shell's own data object to OLE's drag loop, which ends in a drop or a
// cancel with an effect the source allowed (under Wine with a display and no button down it drops
// at once; without a display it fails at once, asking nothing); another data object is refused.
TEST(DragDrop, CarriesTheShellsDataObject)
{
    const win32::TOleSession ole;
    const TTempFolder temp;
    win32::TShellNamespace names;
    const std::string file = temp.File("d/a.pas");
    const host::ComPtr<host::IShellFolder> folder = names.BindToFolder(names.ParsePath(temp.Path("d"))->ID);
    ASSERT_TRUE(folder);
    const host::TItemIDList item = names.ParsePath(file)->ID.Last();
    const host::TItemIDList* items[] = {&item};
    void* object = nullptr;
    ASSERT_EQ(folder->GetUIObjectOf(nullptr, 1, items, host::IDataObject::IID, nullptr, &object), host::S_OK);
    const auto data = host::ComPtr<host::IDataObject>::Attach(static_cast<host::IDataObject*>(object));

    win32::TDragDrop drag;
    const host::ComPtr<TSource> source(new TSource);
    std::uint32_t effect = 99;
    const host::HRESULT result = drag.DoDragDrop(data.Get(), source.Get(), host::DROPEFFECT_COPY, &effect);
    if (host::Succeeded(result)) {
        EXPECT_TRUE(result == host::DRAGDROP_S_DROP || result == host::DRAGDROP_S_CANCEL) << result;
        EXPECT_EQ(effect & ~host::DROPEFFECT_COPY, 0u) << "only what the source allowed";
    } else {
        EXPECT_EQ(source->Asked, 0);
        EXPECT_EQ(effect, host::DROPEFFECT_NONE);
    }

    const host::ComPtr<host::IDataObject> other(new TOtherData);
    effect = 99;
    EXPECT_EQ(drag.DoDragDrop(other.Get(), source.Get(), host::DROPEFFECT_COPY, &effect), host::E_INVALIDARG);
    EXPECT_EQ(effect, host::DROPEFFECT_NONE);
}
