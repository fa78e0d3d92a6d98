#pragma once
// The base of every component: a name, an owner that destroys it, a tag, the components it
// owns, and free notifications, by which whoever refers to a component lets go of it when it is
// destroyed.
#include "vcl/TFlagGuard.h"
#include "vcl/TObject.h"
#include "vcl/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TComponent : public TObject {
public:
    VCL_CLASS_NAME(TComponent)

    // With an owner, the owner holds the new component and destroys it together with itself;
    // without one, the creator holds it (typically in a std::unique_ptr). Either way a component
    // may be deleted directly: it then leaves its owner's list.
    explicit TComponent(TComponent* aOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return FName; }
    // Raises rtl::Exception when aName is not an identifier (the empty name is allowed) or when
    // another component of the same owner has it, compared without regard to case.
    void SetName(const std::string& aName);
    TComponent* Owner() const { return FOwner; }
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t aTag);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int aIndex) const;
    // The owned component of that name, compared without regard to ASCII case, or none.
    TComponent* FindComponent(std::string_view aName) const;
    // Takes over a component that has no owner. When its name is taken here, raises and leaves
    // aComponent with the caller.
    void InsertComponent(std::unique_ptr<TComponent>&& aComponent);
    // Gives up an owned component and hands it to the caller; none when it is not owned here.
    std::unique_ptr<TComponent> RemoveComponent(TComponent* aComponent);

    // Asks that Notification(aComponent, opRemove) reach this component when aComponent is
    // destroyed, and the other way round. A second request for the same pair changes nothing.
    void FreeNotification(TComponent* aComponent);
    void RemoveFreeNotification(TComponent* aComponent);

    // Loading: a description is being applied. Destroying: the destruction has reached this base,
    // which sends the free notifications.
    bool Loading() const { return FLoading; }
    bool Destroying() const { return FDestroying; }

    // Marks a component as being loaded for the lifetime of the scope.
    class TLoadingScope {
    public:
        explicit TLoadingScope(TComponent& aComponent) : FGuard(aComponent.FLoading) {}

    private:
        TFlagGuard FGuard;
    };

    // Applying a description: places this component inside aParent, the object it is written in;
    // false when it cannot sit there. By default only the root of the description (the owner)
    // takes it.
    virtual bool SetParentComponent(TComponent* aParent);
    // Runs once after a description has been applied and every reference in it resolved.
    virtual void Loaded() {}

    // A value the class publishes by name for hosts and scripts that do not know the class (as an
    // object inspector reads published properties), as text; none for a name it does not
    // publish. Components publish nothing unless they say so.
    virtual std::optional<std::string> PublishedValue(std::string_view aName)
    {
        (void)aName;
        return std::nullopt;
    }

protected:
    // Another component was destroyed (opRemove) after asking for or granting a free
    // notification, or an owned component was inserted or removed. During opRemove aComponent
    // is being destroyed: only compare the pointer.
    virtual void Notification(TComponent* aComponent, TOperation aOperation);
    // Tells the observer that aProperty shows another value.
    virtual void Changed(std::string_view aProperty);
    void NotifyChildInserted(TComponent* aChild);
    void NotifyChildRemoved(TComponent* aChild);

    // Points aField at another component, moving the free notification from the old one to the
    // new one (so the field lets go when its component is destroyed), and tells the observer
    // once; does nothing when it points there already.
    template <class T>
    bool SetReference(T*& aField, T* aValue, std::string_view aProperty)
    {
        if (aField == aValue)
            return false;
        if (aField != nullptr)
            aField->RemoveFreeNotification(this);
        aField = aValue;
        if (aField != nullptr)
            aField->FreeNotification(this);
        Changed(aProperty);
        return true;
    }

    // Stores aValue and tells the observer once; does nothing when the value is unchanged.
    template <class T>
    bool SetField(T& aField, const T& aValue, std::string_view aProperty)
    {
        if (aField == aValue)
            return false;
        aField = aValue;
        Changed(aProperty);
        return true;
    }

private:
    void CheckNameFree(const std::string& aName, const TComponent* aExcept) const;
    void ReleaseOwned(TComponent* aComponent);

    std::string FName;
    TComponent* FOwner = nullptr;
    std::intptr_t FTag = 0;
    std::vector<std::unique_ptr<TComponent>> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    bool FLoading = false;
    bool FDestroying = false;
};

} // namespace vcl
