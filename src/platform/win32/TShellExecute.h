#pragma once
// The shell's own execute calls: ShellExecuteW for a file, folder or address, ShellExecuteExW
// for an item named by its ID list (SEE_MASK_INVOKEIDLIST). Neither shows an error box of the
// shell's; failures are answered. The calling thread has COM initialised, as the shell asks.
#include "host/IShellExecute.h"

namespace win32 {

class TShellExecute : public host::IShellExecute {
public:
    // What ShellExecuteW answers: above 32 on success, else SE_ERR_FNF (2), SE_ERR_NOASSOC (31), ...
    // An empty verb is the item's default one.
    long ShellExecute(const std::string& aVerb, const std::string& aFile, const std::string& aParameters,
                      const std::string& aDirectory, int aShowCmd) override;
    bool ShellExecuteEx(const host::TShellExecuteInfo& aInfo) override;
};

} // namespace win32
