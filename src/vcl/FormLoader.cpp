#include "vcl/FormLoader.h"

#include "rtl/Exception.h"
#include "rtl/Resources.h"
#include "vcl/AsciiText.h"
#include "vcl/DfmReader.h"
#include "vcl/EFormDescriptionError.h"
#include "vcl/TClassRegistry.h"
#include "vcl/TComponent.h"
#include "vcl/TLoadContext.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

namespace {

class TFormLoader final : public TLoadContext {
public:
    TFormLoader(TComponent& aForm, const TFormBindingBase& aBinding, std::string_view aSourceName,
                const rtl::TResourceTable& aResources)
        : FForm(aForm), FBinding(aBinding), FSourceName(aSourceName), FResources(aResources),
          FRegistry(ClassRegistry())
    {
    }

    void Load(const TDfmObject& aDescription);

    const rtl::TResourceTable& Resources() const override { return FResources; }
    void AddReference(const TDfmValue& aValue, std::string_view aExpectedClass,
                      std::function<bool(TComponent*)> aAssign) override;
    std::any BindHandler(const TDfmValue& aValue, std::type_index aSignature) override;

protected:
    std::string SourceName() const override { return FSourceName; }
    std::string CurrentProperty() const override
    {
        return "property '" + FPropertyName + "' of class " + FPropertyClass;
    }

private:
    struct TReference {
        int Line;
        std::string Name;
        std::string Property;
        std::string PropertyClass;
        std::string ExpectedClass;
        std::function<bool(TComponent*)> Assign;
    };

    const TClassInfo& FormClass(const TDfmObject& aDescription) const;
    void LoadChildren(TComponent& aParent, const TDfmObject& aObject);
    TComponent& LoadObject(TComponent& aParent, const TDfmObject& aObject);
    void ApplyProperties(TObject& aInstance, const TClassInfo& aClass, const TDfmObject& aObject);
    void ApplyProperty(TObject& aInstance, const TClassInfo& aClass, std::string_view aPath,
                       const TDfmProperty& aProperty);
    void ResolveReferences();
    void BindFields(const TDfmObject& aDescription);
    TComponent* FindByName(std::string_view aName) const;

    TComponent& FForm;
    const TFormBindingBase& FBinding;
    std::string FSourceName;
    const rtl::TResourceTable& FResources;
    TClassRegistry& FRegistry;
    std::string FPropertyName;
    std::string FPropertyClass;
    std::vector<TReference> FReferences;
    std::vector<TComponent*> FLoaded;
    std::vector<std::unique_ptr<TComponent::TLoadingScope>> FLoading;
};

void TFormLoader::Load(const TDfmObject& aDescription)
{
    const TClassInfo& formClass = FormClass(aDescription);
    {
        FLoading.push_back(std::make_unique<TComponent::TLoadingScope>(FForm));
        if (!aDescription.Name.empty()) {
            try {
                FForm.SetName(aDescription.Name);
            } catch (const rtl::Exception& e) {
                Fail(aDescription.Line, e.Message());
            }
        }
        ApplyProperties(FForm, formClass, aDescription);
        LoadChildren(FForm, aDescription);
        ResolveReferences();
        BindFields(aDescription);
        FLoading.clear();
    }
    for (TComponent* component : FLoaded)
        component->Loaded();
    FForm.Loaded();
}

const TClassInfo& TFormLoader::FormClass(const TDfmObject& aDescription) const
{
    const TClassInfo* base = FRegistry.Find(FBinding.BaseClassName());
    if (base == nullptr)
        Fail(aDescription.Line, "unknown class '" + FBinding.BaseClassName() + "'");
    const std::string& written = aDescription.ClassName;
    const bool matches = SameIdent(written, FBinding.ClassName()) || FRegistry.InheritsFrom(*base, written);
    if (!matches)
        Fail(aDescription.Line, "form class '" + written + "' does not match " + FBinding.ClassName());
    return *base;
}

void TFormLoader::LoadChildren(TComponent& aParent, const TDfmObject& aObject)
{
    for (const TDfmObject& child : aObject.Children) {
        TComponent& component = LoadObject(aParent, child);
        LoadChildren(component, child);
    }
}

TComponent& TFormLoader::LoadObject(TComponent& aParent, const TDfmObject& aObject)
{
    const TClassInfo* info = FRegistry.Find(aObject.ClassName);
    if (info == nullptr)
        Fail(aObject.Line, "unknown class '" + aObject.ClassName + "'");
    TComponent* component = nullptr;
    if (aObject.Inherited) {
        component = FForm.FindComponent(aObject.Name);
        if (component == nullptr)
            Fail(aObject.Line, "unknown inherited component '" + aObject.Name + "'");
        if (!SameIdent(component->ClassName(), aObject.ClassName))
            Fail(aObject.Line, "inherited component '" + aObject.Name + "' is a " +
                                   std::string(component->ClassName()) + ", not " + aObject.ClassName);
    } else {
        if (!info->Create)
            Fail(aObject.Line, "class '" + aObject.ClassName + "' cannot be created in a form description");
        component = info->Create(FForm);
        FLoading.push_back(std::make_unique<TComponent::TLoadingScope>(*component));
        try {
            component->SetName(aObject.Name);
        } catch (const rtl::Exception& e) {
            Fail(aObject.Line, e.Message());
        }
        if (!component->SetParentComponent(&aParent)) {
            const std::string where = &aParent == &FForm
                                          ? std::string("the form")
                                          : std::string(aParent.ClassName()) + " '" + aParent.Name() + "'";
            Fail(aObject.Line, "a " + aObject.ClassName + " cannot be placed inside " + where);
        }
    }
    ApplyProperties(*component, *info, aObject);
    FLoaded.push_back(component);
    return *component;
}

void TFormLoader::ApplyProperties(TObject& aInstance, const TClassInfo& aClass, const TDfmObject& aObject)
{
    for (const TDfmProperty& property : aObject.Properties) {
        FPropertyName = property.Name;
        FPropertyClass = aClass.Name;
        ApplyProperty(aInstance, aClass, property.Name, property);
    }
}

void TFormLoader::ApplyProperty(TObject& aInstance, const TClassInfo& aClass, std::string_view aPath,
                                const TDfmProperty& aProperty)
{
    const TPropertyInfo* info = FRegistry.FindProperty(aClass, aPath);
    if (info == nullptr || info->Kind == TPropertyKind::Object) {
        // "Font.Name": the first part names a sub-object whose class has the rest.
        const std::size_t dot = aPath.find('.');
        const TPropertyInfo* object =
            dot == std::string_view::npos ? nullptr : FRegistry.FindProperty(aClass, aPath.substr(0, dot));
        const TClassInfo* subClass = object != nullptr && object->Kind == TPropertyKind::Object
                                         ? FRegistry.Find(object->SubClass)
                                         : nullptr;
        if (subClass == nullptr)
            Fail(aProperty.Line, "unknown property '" + aProperty.Name + "' of class " + FPropertyClass);
        ApplyProperty(object->SubObject(aInstance), *subClass, aPath.substr(dot + 1), aProperty);
        return;
    }
    try {
        info->Apply(aInstance, aProperty.Value, *this);
    } catch (const EFormDescriptionError&) {
        throw;
    } catch (const rtl::Exception& e) {
        // A setter refused the value ("Fixed row count must be less than row count").
        Fail(aProperty.Line, e.Message() + " (" + CurrentProperty() + ")");
    }
}

void TFormLoader::AddReference(const TDfmValue& aValue, std::string_view aExpectedClass,
                               std::function<bool(TComponent*)> aAssign)
{
    if (aValue.Kind != TDfmValueKind::Identifier)
        WrongKind(aValue, "a component name");
    FReferences.push_back({aValue.Line, aValue.Text, FPropertyName, FPropertyClass, std::string(aExpectedClass),
                           std::move(aAssign)});
}

TComponent* TFormLoader::FindByName(std::string_view aName) const
{
    if (SameIdent(aName, FForm.Name()))
        return &FForm;
    return FForm.FindComponent(aName);
}

void TFormLoader::ResolveReferences()
{
    for (TReference& reference : FReferences) {
        FPropertyName = reference.Property;
        FPropertyClass = reference.PropertyClass;
        TComponent* target = nullptr;
        if (!SameIdent(reference.Name, "nil")) {
            target = FindByName(reference.Name);
            if (target == nullptr)
                Fail(reference.Line, "unknown component '" + reference.Name + "' for " + CurrentProperty());
        }
        if (!reference.Assign(target))
            Fail(reference.Line, "component '" + reference.Name + "' is a " + std::string(target->ClassName()) + ", " +
                                     CurrentProperty() + " expects " + reference.ExpectedClass);
    }
}

std::any TFormLoader::BindHandler(const TDfmValue& aValue, std::type_index aSignature)
{
    if (aValue.Kind != TDfmValueKind::Identifier)
        WrongKind(aValue, "a handler name");
    const THandlerInfo* handler = FBinding.FindHandler(aValue.Text);
    if (handler == nullptr)
        Fail(aValue.Line, "unknown handler '" + aValue.Text + "'");
    if (handler->Signature != aSignature)
        Fail(aValue.Line, "handler '" + aValue.Text + "' does not fit " + CurrentProperty());
    return handler->Bind(FForm);
}

void TFormLoader::BindFields(const TDfmObject& aDescription)
{
    for (const TFieldInfo& field : FBinding.Fields()) {
        TComponent* component = FForm.FindComponent(field.Name);
        if (component == nullptr)
            Fail(aDescription.Line,
                 "no component '" + field.Name + "' for field " + field.Name + " of " + FBinding.ClassName());
        if (!field.Bind(FForm, component))
            Fail(aDescription.Line, "component '" + field.Name + "' is a " + std::string(component->ClassName()) +
                                        ", field " + field.Name + " expects " + std::string(field.ClassName));
    }
}

} // namespace

void ApplyFormDescription(TComponent& aForm, const TFormBindingBase& aBinding, const TDfmObject& aDescription,
                          std::string_view aSourceName, const rtl::TResourceTable& aResources)
{
    TFormLoader(aForm, aBinding, aSourceName, aResources).Load(aDescription);
}

void LoadFormDescription(TComponent& aForm, const TFormBindingBase& aBinding, const rtl::TResourceTable& aResources)
{
    const rtl::TResource* resource = aResources.Find(aBinding.ResourceName());
    if (resource == nullptr)
        throw rtl::Exception("Resource " + aBinding.ResourceName() + " not found");
    const TDfmObject description = ReadFormDescription(resource->Text(), aBinding.ResourceName());
    ApplyFormDescription(aForm, aBinding, description, aBinding.ResourceName(), aResources);
}

} // namespace vcl
