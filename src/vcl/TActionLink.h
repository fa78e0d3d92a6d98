#pragma once
// The state of a client (menu item, tool button) that an action can supply: caption, hint,
// image, enabled, checked and visible. Linked, the getters read the action; nothing is copied.
// A value set on the client directly while linked stands until the action changes that value
// again, as the class library's action links behave. When the link goes (unlinked, or the action
// destroyed) the client keeps showing what it showed.
#include "vcl/TSet.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

class TAction;
class TComponent;

enum TLinkedProperty : std::uint8_t { lpCaption, lpHint, lpImageIndex, lpEnabled, lpChecked, lpVisible, lpAction };

class TActionLink {
public:
    // aOnChange hears of a value that the action changed (or of lpAction when the link went
    // because the action was destroyed); the client reports it to the observer.
    TActionLink(TComponent& aClient, std::function<void(TLinkedProperty)> aOnChange);
    ~TActionLink();
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;

    TAction* Action() const { return FAction; }
    // Links to aAction, or unlinks with none; returns whether anything changed. Linking shows the
    // action's values, except that while the client is being loaded its own values that differ
    // from the defaults stay (a description writes only those it means).
    bool SetAction(TAction* aAction);

    // Each setter stores the client's own value and returns whether the shown value changed.
    const std::string& Caption() const;
    bool SetCaption(const std::string& aValue);
    const std::string& Hint() const;
    bool SetHint(const std::string& aValue);
    int ImageIndex() const;
    bool SetImageIndex(int aValue);
    bool Enabled() const;
    bool SetEnabled(bool aValue);
    bool Checked() const;
    bool SetChecked(bool aValue);
    bool Visible() const;
    bool SetVisible(bool aValue);

    // Executes the linked action; false when there is none or it did not run.
    bool Execute();

    TComponent& Client() const { return FClient; }

private:
    friend class TAction;
    void ActionChanged(TLinkedProperty aProperty);
    void ActionDestroying();
    bool Shows(TLinkedProperty aProperty) const { return FAction != nullptr && !FOverridden.Contains(aProperty); }
    template <class T>
    bool SetOwn(TLinkedProperty aProperty, T& aField, const T& aValue, const T& aShown);
    void Adopt();

    TComponent& FClient;
    std::function<void(TLinkedProperty)> FOnChange;
    TAction* FAction = nullptr;
    TSet<TLinkedProperty> FOverridden;
    std::string FCaption;
    std::string FHint;
    int FImageIndex = -1;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
};

} // namespace vcl
