#pragma once
// Reading the text of /path:. The package joins the paths of the selected items with '*', and
// a name may hold '*' itself (a file named "*", "star*name.pas", a folder "a*"), so the text is
// read against the disk:
//   - the package hands absolute paths only, so a '*' can separate two paths only where the
//     next character is '/', and a path after a separator names something below the root;
//   - a reading fits when every path in it exists, or, for a path that does not exist yet,
//     its folder does;
//   - the one reading whose paths all exist is taken; when there is none, the one reading
//     that fits. Two or more such readings are refused as ambiguous: either could act on
//     files the user did not select, and selecting the items one at a time settles it.
// A relative path is never taken against the working folder: the text must begin with '/'.
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrinsvn {

// A /path: text that no reading fits, or more than one does; the message quotes the text.
class EPathListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The paths aText joins, each whole, in their order.
std::vector<std::string> ReadPathList(const std::string& aText);

} // namespace kavrinsvn
