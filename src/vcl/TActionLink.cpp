#include "vcl/TActionLink.h"

#include "vcl/TAction.h"

#include <algorithm>
#include <utility>

namespace vcl {

TActionLink::TActionLink(TComponent& aClient, std::function<void(TLinkedProperty)> aOnChange)
    : FClient(aClient), FOnChange(std::move(aOnChange))
{
}

TActionLink::~TActionLink()
{
    SetAction(nullptr);
}

bool TActionLink::SetAction(TAction* aAction)
{
    if (aAction == FAction)
        return false;
    if (FAction != nullptr) {
        Adopt();
        auto& links = FAction->FLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    FAction = aAction;
    FOverridden = {};
    if (FAction != nullptr) {
        FAction->FLinks.push_back(this);
        if (FClient.Loading()) {
            // A description writes the values it means; those stay the client's own.
            if (!FCaption.empty())
                FOverridden.Include(lpCaption);
            if (!FHint.empty())
                FOverridden.Include(lpHint);
            if (FImageIndex != -1)
                FOverridden.Include(lpImageIndex);
            if (!FEnabled)
                FOverridden.Include(lpEnabled);
            if (FChecked)
                FOverridden.Include(lpChecked);
            if (!FVisible)
                FOverridden.Include(lpVisible);
        }
    }
    return true;
}

void TActionLink::Adopt()
{
    if (Shows(lpCaption))
        FCaption = FAction->Caption();
    if (Shows(lpHint))
        FHint = FAction->Hint();
    if (Shows(lpImageIndex))
        FImageIndex = FAction->ImageIndex();
    if (Shows(lpEnabled))
        FEnabled = FAction->Enabled();
    if (Shows(lpChecked))
        FChecked = FAction->Checked();
    if (Shows(lpVisible))
        FVisible = FAction->Visible();
}

void TActionLink::ActionChanged(TLinkedProperty aProperty)
{
    FOverridden.Exclude(aProperty);
    if (FOnChange)
        FOnChange(aProperty);
}

void TActionLink::ActionDestroying()
{
    SetAction(nullptr);
    if (FOnChange)
        FOnChange(lpAction);
}

template <class T>
bool TActionLink::SetOwn(TLinkedProperty aProperty, T& aField, const T& aValue, const T& aShown)
{
    if (Shows(aProperty)) {
        aField = aValue;
        FOverridden.Include(aProperty);
        return !(aValue == aShown);
    }
    if (aField == aValue)
        return false;
    aField = aValue;
    return true;
}

const std::string& TActionLink::Caption() const
{
    return Shows(lpCaption) ? FAction->Caption() : FCaption;
}

bool TActionLink::SetCaption(const std::string& aValue)
{
    return SetOwn(lpCaption, FCaption, aValue, Caption());
}

const std::string& TActionLink::Hint() const
{
    return Shows(lpHint) ? FAction->Hint() : FHint;
}

bool TActionLink::SetHint(const std::string& aValue)
{
    return SetOwn(lpHint, FHint, aValue, Hint());
}

int TActionLink::ImageIndex() const
{
    return Shows(lpImageIndex) ? FAction->ImageIndex() : FImageIndex;
}

bool TActionLink::SetImageIndex(int aValue)
{
    return SetOwn(lpImageIndex, FImageIndex, aValue, ImageIndex());
}

bool TActionLink::Enabled() const
{
    return Shows(lpEnabled) ? FAction->Enabled() : FEnabled;
}

bool TActionLink::SetEnabled(bool aValue)
{
    return SetOwn(lpEnabled, FEnabled, aValue, Enabled());
}

bool TActionLink::Checked() const
{
    return Shows(lpChecked) ? FAction->Checked() : FChecked;
}

bool TActionLink::SetChecked(bool aValue)
{
    return SetOwn(lpChecked, FChecked, aValue, Checked());
}

bool TActionLink::Visible() const
{
    return Shows(lpVisible) ? FAction->Visible() : FVisible;
}

bool TActionLink::SetVisible(bool aValue)
{
    return SetOwn(lpVisible, FVisible, aValue, Visible());
}

bool TActionLink::Execute()
{
    return FAction != nullptr && FAction->Execute();
}

} // namespace vcl
