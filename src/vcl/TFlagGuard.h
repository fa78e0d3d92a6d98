#pragma once
// Sets a flag for the lifetime of the guard and gives it back its previous value afterwards, also
// when an exception leaves the scope. Every "while inside X" state (loading, a modal loop, a
// re-entry guard, adopting a parent's font) is held by one of these, never by a manual set and
// reset.

namespace vcl {

class TFlagGuard {
public:
    explicit TFlagGuard(bool& aFlag) : FFlag(aFlag), FPrevious(aFlag) { FFlag = true; }
    ~TFlagGuard() { FFlag = FPrevious; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
    bool FPrevious;
};

} // namespace vcl
