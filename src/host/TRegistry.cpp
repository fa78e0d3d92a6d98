#include "host/TRegistry.h"

#include "host/TOSServices.h"

namespace host {

namespace {
const std::string NoRegistry = "There is no registry";
} // namespace

IRegistry& TRegistry::Service() const
{
    IRegistry* registry = OS().Registry;
    if (!registry)
        throw ERegistryException(NoRegistry);
    return *registry;
}

void TRegistry::SetRootKey(TRegRootKey aRoot)
{
    if (aRoot != FRootKey)
        CloseKey();
    FRootKey = aRoot;
}

std::string TRegistry::Resolve(std::string_view aKey) const
{
    if (!aKey.empty() && aKey.front() == '\\')
        return std::string(aKey.substr(1));
    if (!FOpen || FCurrentPath.empty())
        return std::string(aKey);
    return aKey.empty() ? FCurrentPath : FCurrentPath + "\\" + std::string(aKey);
}

bool TRegistry::OpenKey(std::string_view aKey, bool aCanCreate)
{
    if (!OS().Registry)
        return false;
    const std::string path = Resolve(aKey);
    const bool exists = aCanCreate ? Service().CreateKey(FRootKey, path) : Service().KeyExists(FRootKey, path);
    if (!exists)
        return false;
    FCurrentPath = path;
    FOpen = true;
    return true;
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FCurrentPath.clear();
}

bool TRegistry::DeleteKey(std::string_view aKey)
{
    const std::string path = Resolve(aKey);
    if (FOpen && path == FCurrentPath)
        CloseKey();
    return Service().DeleteKey(FRootKey, path);
}

std::vector<std::string> TRegistry::GetValueNames() const
{
    if (!FOpen)
        return {};
    return Service().GetValueNames(FRootKey, FCurrentPath);
}

bool TRegistry::ValueExists(std::string_view aName) const
{
    return ReadValue(aName).has_value();
}

std::optional<TRegValue> TRegistry::ReadValue(std::string_view aName) const
{
    if (!FOpen)
        return std::nullopt;
    return Service().ReadValue(FRootKey, FCurrentPath, aName);
}

std::string TRegistry::ReadString(std::string_view aName) const
{
    const std::optional<TRegValue> value = ReadValue(aName);
    if (!value || (value->Type != TRegDataType::rdString && value->Type != TRegDataType::rdExpandString))
        return {};
    return value->Text;
}

void TRegistry::WriteString(std::string_view aName, const std::string& aValue)
{
    if (!FOpen)
        throw ERegistryException("No key is open to write " + std::string(aName) + " into");
    Service().WriteValue(FRootKey, FCurrentPath, aName, TRegValue::String(aValue));
}

void TRegistry::ReplaceValues(const std::vector<std::pair<std::string, TRegValue>>& aValues)
{
    if (!FOpen)
        throw ERegistryException("No key is open to write into");
    Service().ReplaceValues(FRootKey, FCurrentPath, aValues);
}

} // namespace host
