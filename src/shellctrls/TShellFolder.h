#pragma once
// One shell item of the tree: its path, whether it is a folder, the COM folder of its parent and
// its ID lists, relative to that parent and absolute. A node makes its item when first asked
// (TTreeNode::Data) and keeps it; arrays of the selection share it, so an array kept past a
// refresh still reads the items it was filled with.
#include "host/ComPtr.h"
#include "host/IShellFolder.h"
#include "host/IShellNamespace.h"
#include "host/TItemIDList.h"

#include <string>
#include <string_view>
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
    TShellFolder(const TShellFolder&) = delete;
    TShellFolder& operator=(const TShellFolder&) = delete;

    const std::string& PathName() const { return FPathName; }
    const std::string& DisplayName() const { return FDisplayName; }
    bool IsFolder() const { return FIsFolder; }
    // A folder not read yet may hold items unless the namespace knows it holds none.
    bool MayHaveChildren() const { return FIsFolder && FHasChildren != host::THasChildren::No; }
    host::IShellFolder* ParentShellFolder() const { return FParentFolder.Get(); }
    const host::TItemIDList& RelativeID() const
    {
        MakeIDs();
        return FRelativeID;
    }
    const host::TItemIDList& AbsoluteID() const
    {
        MakeIDs();
        return FAbsoluteID;
    }

private:
    friend class TShellTreeView;

    // The tree's stand-in for the items of a folder being filled, offered to OnAddFolder one
    // after another: Offer describes the next item, reusing the strings, and the ID lists are
    // made only if the handler asks for them. aFolderID and aParentFolder must outlive the
    // offers.
    TShellFolder() = default;
    void BeginOffers(std::string_view aPrefix, const host::TItemIDList& aFolderID,
                     host::ComPtr<host::IShellFolder> aParentFolder)
    {
        FPathName.assign(aPrefix);
        FPrefixLength = aPrefix.size();
        FFolderID = &aFolderID;
        FParentFolder = std::move(aParentFolder);
    }
    void Offer(std::string_view aName, bool aIsFolder, host::THasChildren aHasChildren)
    {
        FPathName.resize(FPrefixLength);
        FPathName.append(aName);
        FDisplayName.assign(aName);
        FIsFolder = aIsFolder;
        FHasChildren = aHasChildren;
        FIDsMade = false;
    }
    void MakeIDs() const
    {
        if (FIDsMade)
            return;
        FRelativeID = host::TItemIDList({FDisplayName});
        FAbsoluteID = FFolderID->Append(FRelativeID);
        FIDsMade = true;
    }

    mutable host::TItemIDList FAbsoluteID;
    mutable host::TItemIDList FRelativeID;
    std::string FDisplayName;
    std::string FPathName;
    bool FIsFolder = false;
    host::THasChildren FHasChildren = host::THasChildren::No;
    host::ComPtr<host::IShellFolder> FParentFolder;
    // Only for the stand-in: where the item's name starts in FPathName, and the folder's list
    // from which the item's lists are made when first asked for.
    std::size_t FPrefixLength = 0;
    const host::TItemIDList* FFolderID = nullptr;
    mutable bool FIDsMade = true;
};

} // namespace shellctrls
