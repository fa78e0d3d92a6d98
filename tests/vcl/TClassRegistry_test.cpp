#include "vcl/TClassRegistry.h"

#include "rtl/Exception.h"
#include "vcl/PropertyBuilders.h"
#include "vcl/TComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

class TWidget : public TComponent {
public:
    explicit TWidget(TComponent* aOwner) : TComponent(aOwner) {}
    void SetSize(int aSize) { Size = aSize; }
    int Size = 0;
};

// Properties chain to base classes without regard to case; re-registering replaces; bases are checked.
TEST(TClassRegistry, ChainsPropertiesToTheBaseClasses)
{
    TClassRegistry registry;
    registry.Register({"TRoot", "", {}, {IntegerProperty("Tag", &TComponent::SetTag)}});
    registry.Register(
        {"TWidget", "TRoot", &CreateOwnedComponent<TWidget>, {IntegerProperty("Size", &TWidget::SetSize)}});
    const TClassInfo* widget = registry.Find("twidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(registry.FindProperty(*widget, "SIZE"), nullptr);
    EXPECT_NE(registry.FindProperty(*widget, "tag"), nullptr);
    EXPECT_EQ(registry.FindProperty(*widget, "Caption"), nullptr);
    EXPECT_TRUE(registry.InheritsFrom(*widget, "TRoot"));
    EXPECT_FALSE(registry.InheritsFrom(*registry.Find("TRoot"), "TWidget"));

    registry.Register({"TWidget", "TRoot", {}, {}});
    EXPECT_EQ(registry.Find("TWidget"), widget) << "replaced in place";
    EXPECT_EQ(registry.FindProperty(*widget, "Size"), nullptr);

    EXPECT_THROW(registry.Register({"TOrphan", "TMissing", {}, {}}), rtl::Exception);
    EXPECT_THROW(registry.Register({"TRoot", "TWidget", {}, {}}), rtl::Exception);
}

// Unregistering takes the class and the classes derived from it out, and nothing else.
TEST(TClassRegistry, UnregisterTakesDerivedClassesAlong)
{
    TClassRegistry registry;
    registry.Register({"TRoot", "", {}, {}});
    registry.Register({"TWidget", "TRoot", {}, {}});
    registry.Register({"TBigWidget", "TWidget", {}, {}});
    registry.Register({"TOther", "TRoot", {}, {}});
    EXPECT_TRUE(registry.Unregister("twidget"));
    EXPECT_EQ(registry.Find("TWidget"), nullptr);
    EXPECT_EQ(registry.Find("TBigWidget"), nullptr);
    EXPECT_NE(registry.Find("TOther"), nullptr);
    EXPECT_FALSE(registry.Unregister("TWidget"));
}

// The program's registry holds the standard classes from its first use.
TEST(TClassRegistry, ProgramRegistryHoldsTheStandardClasses)
{
    for (const char* name : {"TAction", "TActionList", "TMenuItem", "TPopupMenu", "TMainMenu", "TToolBar",
                             "TToolButton", "TEdit", "TLabel", "TButton", "TStringGrid", "TImageList", "TTimer", "TForm"})
        EXPECT_NE(ClassRegistry().Find(name), nullptr) << name;
    EXPECT_FALSE(ClassRegistry().Find("TForm")->Create) << "forms are not created inside descriptions";
}

} // namespace
