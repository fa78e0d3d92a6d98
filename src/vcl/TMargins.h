#pragma once
// The space a control keeps around itself when it is aligned with margins (AlignWithMargins).
#include "vcl/TObject.h"

#include <functional>

namespace vcl {

class TMargins : public TObject {
public:
    VCL_CLASS_NAME(TMargins)

    TMargins() = default;
    TMargins(const TMargins&) = delete;
    TMargins& operator=(const TMargins&) = delete;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int aValue) { Set(FLeft, aValue); }
    void SetTop(int aValue) { Set(FTop, aValue); }
    void SetRight(int aValue) { Set(FRight, aValue); }
    void SetBottom(int aValue) { Set(FBottom, aValue); }

    std::function<void()> OnChange;

private:
    void Set(int& aField, int aValue)
    {
        if (aField == aValue)
            return;
        aField = aValue;
        if (OnChange)
            OnChange();
    }

    int FLeft = 3;
    int FTop = 3;
    int FRight = 3;
    int FBottom = 3;
};

} // namespace vcl
