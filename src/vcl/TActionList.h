#pragma once
// A list of actions in order, with the image list their images come from. The list refers to
// its actions without owning them; destroying the list destroys the actions that have an owner,
// as the class library does, and lets the ownerless ones go (their holder keeps them).
#include "vcl/TComponent.h"
#include "vcl/TLiveness.h"

#include <vector>

namespace vcl {

class TAction;
class TImageList;

class TActionList : public TComponent {
public:
    VCL_CLASS_NAME(TActionList)

    explicit TActionList(TComponent* aOwner) : TComponent(aOwner) {}
    ~TActionList() override;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* aImages);

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TAction* Actions(int aIndex) const;
    int IndexOf(const TAction* aAction) const;

    // Runs Update of every action in order. An action destroyed by an update handler is skipped;
    // when a handler destroys the list, the walk stops.
    void UpdateActions();

protected:
    void Notification(TComponent* aComponent, TOperation aOperation) override;

private:
    friend class TAction;
    void AddAction(TAction* aAction);
    void RemoveAction(TAction* aAction);

    TImageList* FImages = nullptr;
    std::vector<TAction*> FActions;
    TLiveness FLiveness;
};

} // namespace vcl
