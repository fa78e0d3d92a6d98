#pragma once
// The About dialog's translatable texts: the credit line and the two links it offers.
namespace uAbout {

inline constexpr const char* _sCredit = "By the Kavrin developers";
inline constexpr const char* _sMail = "kavrin@example.org";
inline constexpr const char* _sUrl = "https://kavrin.example.org/";
// The shell verb the links are opened with, and the scheme a mail address is given.
inline constexpr const char* _sOpenVerb = "Open";
inline constexpr const char* _sMailScheme = "mailto:";

} // namespace uAbout
