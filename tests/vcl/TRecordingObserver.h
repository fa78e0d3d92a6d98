#pragma once
// An observer for tests: installs itself in Application for its lifetime and records every
// notification as "Name.Property", "+Parent/Child", "-Parent/Child" or "~Name".
#include "vcl/IComponentObserver.h"
#include "vcl/TApplication.h"
#include "vcl/TComponent.h"

#include <algorithm>
#include <string>
#include <vector>

class TRecordingObserver : public vcl::IComponentObserver {
public:
    TRecordingObserver() : FPrevious(vcl::Application().SetObserver(this)) {}
    ~TRecordingObserver() override { vcl::Application().SetObserver(FPrevious); }
    TRecordingObserver(const TRecordingObserver&) = delete;
    TRecordingObserver& operator=(const TRecordingObserver&) = delete;

    void Changed(vcl::TComponent* aComponent, std::string_view aProperty) override
    {
        Events.push_back(aComponent->Name() + "." + std::string(aProperty));
    }
    void ChildInserted(vcl::TComponent* aParent, vcl::TComponent* aChild) override
    {
        Events.push_back("+" + aParent->Name() + "/" + aChild->Name());
    }
    void ChildRemoved(vcl::TComponent* aParent, vcl::TComponent* aChild) override
    {
        Events.push_back("-" + aParent->Name() + "/" + aChild->Name());
    }
    // Only the pointer may be used here, so the name is taken from what was recorded before.
    void Destroying(vcl::TComponent* aComponent) override { Destroyed.push_back(aComponent); }

    int Count(const std::string& aEvent) const
    {
        return static_cast<int>(std::count(Events.begin(), Events.end(), aEvent));
    }

    std::vector<std::string> Events;
    std::vector<const vcl::TComponent*> Destroyed;

private:
    vcl::IComponentObserver* FPrevious;
};
