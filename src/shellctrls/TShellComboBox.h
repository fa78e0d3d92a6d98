#pragma once
// The shell combo box: a root (a folder path or a TRootFolder name) and whether it shows the
// shell's images. The explorer keeps one hidden, as the holder of its default root; it lists
// nothing itself.
#include "vcl/TWinControl.h"

#include <string>

namespace shellctrls {

class TShellComboBox : public vcl::TWinControl {
public:
    VCL_CLASS_NAME(TShellComboBox)

    explicit TShellComboBox(vcl::TComponent* aOwner) : TWinControl(aOwner) {}

    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& aRoot) { SetField(FRoot, aRoot, "Root"); }
    bool UseShellImages() const { return FUseShellImages; }
    void SetUseShellImages(bool aValue) { SetField(FUseShellImages, aValue, "UseShellImages"); }

private:
    std::string FRoot = "rfDesktop";
    bool FUseShellImages = true;
};

} // namespace shellctrls
