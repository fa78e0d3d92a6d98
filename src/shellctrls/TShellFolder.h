#pragma once
// One shell item of the tree: its path, whether it is a folder, the COM folder of its parent and
// its ID lists, relative to that parent and absolute. The tree owns it; arrays of the selection
// share it, so an array kept past a refresh still reads the items it was filled with.
#include "host/ComPtr.h"
#include "host/IShellFolder.h"
#include "host/IShellNamespace.h"
#include "host/TItemIDList.h"

#include <string>
#include <utility>

namespace shellctrls {

class TShellFolder {
public:
    // aItem as a namespace describes it, aAbsoluteID its absolute list and aParentFolder the COM
    // folder that holds it (none for the namespace's top).
    TShellFolder(const host::TShellItem& aItem, host::TItemIDList aAbsoluteID,
                 host::ComPtr<host::IShellFolder> aParentFolder)
        : FAbsoluteID(std::move(aAbsoluteID)), FRelativeID(FAbsoluteID.Last()), FDisplayName(aItem.DisplayName),
          FPathName(aItem.PathName), FIsFolder(aItem.IsFolder), FHasChildren(aItem.HasChildren),
          FParentFolder(std::move(aParentFolder))
    {
    }

    const std::string& PathName() const { return FPathName; }
    const std::string& DisplayName() const { return FDisplayName; }
    bool IsFolder() const { return FIsFolder; }
    // A folder not read yet may hold items unless the namespace knows it holds none.
    bool MayHaveChildren() const { return FIsFolder && FHasChildren != host::THasChildren::No; }
    host::IShellFolder* ParentShellFolder() const { return FParentFolder.Get(); }
    const host::TItemIDList& RelativeID() const { return FRelativeID; }
    const host::TItemIDList& AbsoluteID() const { return FAbsoluteID; }

private:
    host::TItemIDList FAbsoluteID;
    host::TItemIDList FRelativeID;
    std::string FDisplayName;
    std::string FPathName;
    bool FIsFolder;
    host::THasChildren FHasChildren;
    host::ComPtr<host::IShellFolder> FParentFolder;
};

} // namespace shellctrls
