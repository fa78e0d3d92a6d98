#pragma once
// An action with the state its clients show: caption, hint, image, category, enabled, checked
// and visible. Menu items and tool buttons linked to it (TActionLink) read these values; when one
// changes, the observer hears of the action and of every linked client.
#include "vcl/TActionLink.h"
#include "vcl/TBasicAction.h"
#include "vcl/TLiveness.h"

#include <string>
#include <vector>

namespace vcl {

class TActionList;

class TAction : public TBasicAction {
public:
    VCL_CLASS_NAME(TAction)

    explicit TAction(TComponent* aOwner) : TBasicAction(aOwner) {}
    ~TAction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& aValue);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& aValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int aValue);
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& aValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool aValue);
    bool Checked() const { return FChecked; }
    void SetChecked(bool aValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool aValue);

    // The list the action belongs to; setting it leaves the previous list.
    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* aList);

    // Runs Update first, then OnExecute only when the action is enabled; returns whether
    // OnExecute ran.
    bool Execute() override;

    // The clients linked to the action, in the order they were linked.
    int ClientCount() const { return static_cast<int>(FLinks.size()); }
    TComponent* Clients(int aIndex) const;

    // Inside an action list in a description, the action belongs to that list.
    bool SetParentComponent(TComponent* aParent) override;

private:
    friend class TActionLink;
    void NotifyLinks(TLinkedProperty aProperty);

    std::string FCaption;
    std::string FHint;
    int FImageIndex = -1;
    std::string FCategory;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    TActionList* FActionList = nullptr;
    std::vector<TActionLink*> FLinks;
    TLiveness FLiveness;
};

} // namespace vcl
