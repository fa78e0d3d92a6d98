#pragma once
// Text from a filter file shown on a terminal. A name or masks imported from someone else's
// file may hold control characters, which a terminal would act on (retitle the window, clear
// the screen, move the cursor) instead of showing them; they are shown as escapes instead.
#include <string>
#include <string_view>

namespace kavrin_filters {

// aText (valid UTF-8, as the hive holds) with every control character written as an escape:
// tab, line feed, carriage return and escape as \t, \n, \r and \e, the other characters below
// U+0020 and U+007F as \x and two hex digits (\x07), and U+0080 to U+009F as \u and four
// (\u009b); a backslash is doubled, so that the shown text reads back without doubt and a
// name's tab cannot pass for the one between name and masks. Everything else, the letters of
// every language too, is kept as it is.
std::string EscapedText(std::string_view aText);

} // namespace kavrin_filters
