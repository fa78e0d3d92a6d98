#include "vcl/TComponent.h"

#include "TRecordingObserver.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vcl::TComponent;
using vcl::TOperation;

// A component that records when it is destroyed and what it hears through Notification.
class TProbe : public TComponent {
public:
    TProbe(TComponent* aOwner, std::vector<std::string>* aLog, std::string aName = {})
        : TComponent(aOwner), FLog(aLog)
    {
        SetName(aName);
    }
    ~TProbe() override
    {
        if (FLog != nullptr)
            FLog->push_back("~" + Name());
    }
    TComponent* Referenced = nullptr;

protected:
    void Notification(TComponent* aComponent, TOperation aOperation) override
    {
        TComponent::Notification(aComponent, aOperation);
        if (aOperation == vcl::opRemove && aComponent == Referenced)
            Referenced = nullptr;
    }

private:
    std::vector<std::string>* FLog;
};

// An owner destroys its components last first; a component destroyed on its own leaves the list.
TEST(TComponent, OwnerDestroysItsComponents)
{
    std::vector<std::string> log;
    auto owner = std::make_unique<TProbe>(nullptr, &log, "Owner");
    new TProbe(owner.get(), &log, "A");
    auto* b = new TProbe(owner.get(), &log, "B");
    new TProbe(owner.get(), &log, "C");
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(b->Owner(), owner.get());

    delete b;
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(1)->Name(), "C");
    owner.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~B", "~Owner", "~C", "~A"}));
}

// A component moves from one owner to another; names are looked up without regard to case.
TEST(TComponent, MovesBetweenOwnersAndIsFoundByName)
{
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* item = new TComponent(&first);
    item->SetName("acRefresh");
    EXPECT_EQ(first.FindComponent("ACREFRESH"), item);
    EXPECT_EQ(first.FindComponent("acRefres"), nullptr);
    EXPECT_EQ(first.FindComponent(""), nullptr);

    second.InsertComponent(first.RemoveComponent(item));
    EXPECT_EQ(item->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("acrefresh"), item);
    EXPECT_EQ(first.RemoveComponent(item), nullptr);
}

// Names are identifiers unique among an owner's components without regard to case.
TEST(TComponent, NamesAreCheckedIdentifiers)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Button1");
    auto* b = new TComponent(&owner);
    try {
        b->SetName("BUTTON1");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
    }
    EXPECT_EQ(b->Name(), "");
    for (const char* bad : {"1st", "a b", "x-y", "é"})
        EXPECT_THROW(b->SetName(bad), rtl::Exception) << bad;
    b->SetName("_ok2");
    a->SetName("button1"); // its own name in another case is no clash
    b->SetName("");

    auto loose = std::make_unique<TComponent>(nullptr);
    loose->SetName("BUTTON1");
    EXPECT_THROW(owner.InsertComponent(std::move(loose)), rtl::Exception);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->Owner(), nullptr);
}

// A free notification makes the referrer let go, whichever side is destroyed first.
TEST(TComponent, FreeNotificationReachesTheReferrer)
{
    auto referrer = std::make_unique<TProbe>(nullptr, nullptr);
    auto target = std::make_unique<TComponent>(nullptr);
    referrer->Referenced = target.get();
    target->FreeNotification(referrer.get());
    target->FreeNotification(referrer.get());
    target.reset();
    EXPECT_EQ(referrer->Referenced, nullptr);

    // The referrer goes first: the target survives and later dies without touching it.
    auto target2 = std::make_unique<TComponent>(nullptr);
    auto referrer2 = std::make_unique<TProbe>(nullptr, nullptr);
    target2->FreeNotification(referrer2.get());
    referrer2.reset();
    target2.reset();

    auto target3 = std::make_unique<TComponent>(nullptr);
    referrer->Referenced = target3.get();
    target3->FreeNotification(referrer.get());
    target3->RemoveFreeNotification(referrer.get());
    const TComponent* gone = target3.get();
    target3.reset();
    EXPECT_EQ(referrer->Referenced, gone);
}

// A setter notifies once for a new value, never for the same one; destruction is observed.
TEST(TComponent, SetterNotifiesOnceAndDestructionIsObserved)
{
    TRecordingObserver observer;
    auto component = std::make_unique<TComponent>(nullptr);
    component->SetName("C");
    component->SetTag(7);
    component->SetTag(7);
    component->SetName("C");
    EXPECT_EQ(observer.Events, (std::vector<std::string>{"C.Name", "C.Tag"}));
    const TComponent* address = component.get();
    component.reset();
    EXPECT_EQ(observer.Destroyed, std::vector<const TComponent*>{address});
}

} // namespace
