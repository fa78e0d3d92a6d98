#pragma once
// The named filters' texts: messages of the registry store, and the Filters dialog's headers.
namespace uRegistryMenuItems {

inline constexpr const char* _sMsgCantAccessRegistry = "Can't access the Registery.";
inline constexpr const char* _sMsgInternalError = "Internal Error.";

} // namespace uRegistryMenuItems

namespace uOrganizeFilters {

inline constexpr const char* _sFilterNameHeader = "Filter Name";
inline constexpr const char* _sFilterMasksHeader = "Filter (semi-colon delimited)";

} // namespace uOrganizeFilters
