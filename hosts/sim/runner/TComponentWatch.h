#pragma once
#include "vcl/TComponent.h"

namespace sim {

// Tells one component from its successors: Watch takes a new one (a new generation), and the
// watched one's destruction is noticed, so that a new object at a freed one's address still
// counts as new.
class TComponentWatch : public vcl::TComponent {
public:
    TComponentWatch() : vcl::TComponent(nullptr) {}
    ~TComponentWatch() override { Watch(nullptr); }
    bool Watched(const vcl::TComponent* aComponent) const { return aComponent && aComponent == FWatched; }
    void Watch(vcl::TComponent* aComponent)
    {
        if (FWatched)
            FWatched->RemoveFreeNotification(this);
        FWatched = aComponent;
        if (FWatched) {
            FWatched->FreeNotification(this);
            ++FGeneration;
        }
    }
    int Generation() const { return FGeneration; }

protected:
    void Notification(vcl::TComponent* aComponent, vcl::TOperation aOperation) override
    {
        vcl::TComponent::Notification(aComponent, aOperation);
        if (aOperation == vcl::opRemove && aComponent == FWatched)
            FWatched = nullptr;
    }

private:
    vcl::TComponent* FWatched = nullptr;
    int FGeneration = 0;
};

} // namespace sim
