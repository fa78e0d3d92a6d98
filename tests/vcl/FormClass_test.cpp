#include "vcl/FormClass.h"

#include "vcl/TForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace vcl;

class TBaseForm : public TForm {
public:
    VCL_CLASS_NAME(TBaseForm)

    explicit TBaseForm(TComponent* aOwner) : TForm(aOwner)
    {
        OnCreate = [this](TObject*) { CreatedAs = std::string(ClassName()); };
    }
    std::string CreatedAs;
};

class TDerivedForm : public TBaseForm {
public:
    VCL_CLASS_NAME(TDerivedForm)

    explicit TDerivedForm(TComponent* aOwner) : TBaseForm(aOwner) {}
};

using TBaseFormClass = TFormClassOf<TBaseForm>;

// A class reference creates completed forms of the class it names, also through a base-class reference.
TEST(TFormClassOf, CreatesFormsOfTheReferencedClass)
{
    const TBaseFormClass derived = TFormClassOf<TDerivedForm>::Of<TDerivedForm>();
    EXPECT_EQ(derived.ClassName(), "TDerivedForm");
    std::unique_ptr<TBaseForm> form = derived.Create();
    EXPECT_NE(dynamic_cast<TDerivedForm*>(form.get()), nullptr);
    EXPECT_EQ(form->CreatedAs, "TDerivedForm") << "the create event saw the whole form";

    TComponent owner(nullptr);
    TBaseForm& owned = TBaseFormClass::Of<TBaseForm>().Create(owner);
    EXPECT_EQ(owned.Owner(), &owner);
    EXPECT_EQ(owned.CreatedAs, "TBaseForm");

    const TFormClass any = derived;
    EXPECT_TRUE(any == TFormClass(TFormClassOf<TDerivedForm>::Of<TDerivedForm>()));
    EXPECT_FALSE(any == TFormClass(TBaseFormClass::Of<TBaseForm>()));
    EXPECT_FALSE(static_cast<bool>(TFormClass()));
}

// CreateForm makes a form with or without an owner and completes it.
TEST(CreateForm, CompletesTheForm)
{
    auto free = CreateForm<TDerivedForm>();
    EXPECT_EQ(free->CreatedAs, "TDerivedForm");
    TComponent owner(nullptr);
    TDerivedForm& owned = CreateForm<TDerivedForm>(owner);
    EXPECT_EQ(owned.CreatedAs, "TDerivedForm");
    EXPECT_EQ(owner.ComponentCount(), 1);
}

} // namespace
