#pragma once
// The workbench's application ID, in reverse-DNS form: its desktop entry, AppStream metainfo and
// icon are named after it (packaging/), the desktop matches the window to its entry by it (the
// Wayland app ID), and the single-instance socket carries it.
namespace workbench {
inline constexpr const char* ApplicationId = "org.kavrin.Workbench";
} // namespace workbench
