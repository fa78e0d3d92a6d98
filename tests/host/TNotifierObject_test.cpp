#include "host/ComPtr.h"
#include "host/TNotifierObject.h"

#include <gtest/gtest.h>

namespace {

class IFakeWizard : public host::IOTANotifier {
public:
    using Base = host::IOTANotifier;
    static constexpr host::GUID IID = host::MakeGUID("{B75C0CE0-EEA6-11D1-9504-00608CCBF153}");
    virtual int Answer() = 0;

protected:
    ~IFakeWizard() = default;
};

class IOther : public host::IOTANotifier {
public:
    using Base = host::IOTANotifier;
    static constexpr host::GUID IID = host::MakeGUID("{00000121-0000-0000-C000-000000000046}");

protected:
    ~IOther() = default;
};

class TFakeWizard : public host::TNotifierObject<IFakeWizard> {
public:
    explicit TFakeWizard(bool& aDestroyed) : FDestroyed(aDestroyed) {}
    ~TFakeWizard() override { FDestroyed = true; }
    int Answer() override { return 42; }
    void Destroyed() override { ++DestroyedCalls; }
    int DestroyedCalls = 0;

private:
    bool& FDestroyed;
};

} // namespace

// The object lives exactly as long as references are held, and dies at the last release.
TEST(TNotifierObject, LivesAsLongAsItIsReferenced)
{
    bool destroyed = false;
    auto* raw = new TFakeWizard(destroyed);
    {
        host::ComPtr<IFakeWizard> wizard(raw);
        EXPECT_EQ(raw->RefCount(), 1u);
        host::ComPtr<host::IOTANotifier> base;
        ASSERT_TRUE(host::Supports(wizard, base));
        EXPECT_EQ(raw->RefCount(), 2u);
        base->Destroyed();
        EXPECT_EQ(raw->DestroyedCalls, 1);
        base.Reset();
        EXPECT_EQ(raw->RefCount(), 1u);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

// Lookup answers the listed interface and every one it extends, and nothing else.
TEST(TNotifierObject, AnswersItsInterfaceChainOnly)
{
    bool destroyed = false;
    host::ComPtr<IFakeWizard> wizard(new TFakeWizard(destroyed));
    host::ComPtr<host::IInterface> unknown;
    host::ComPtr<IFakeWizard> again;
    host::ComPtr<IOther> other;
    EXPECT_TRUE(host::Supports(wizard, unknown));
    EXPECT_TRUE(host::Supports(unknown, again));
    EXPECT_EQ(again->Answer(), 42);
    EXPECT_FALSE(host::Supports(wizard, other));
    EXPECT_FALSE(other);
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(wizard->QueryInterface(IOther::IID, &p), host::E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(wizard->QueryInterface(IFakeWizard::IID, nullptr), host::E_POINTER);
}
