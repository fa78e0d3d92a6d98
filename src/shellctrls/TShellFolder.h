#pragma once
// One shell item of the tree: its path, whether it is a folder, the COM folder of its parent and
// its ID lists, relative to that parent and absolute. A node makes its item when asked
// (TTreeNode::Data); arrays of the selection share it, so an array kept past a refresh still
// reads the items it was filled with.
#include "host/ComPtr.h"
#include "host/IShellFolder.h"
#include "host/IShellNamespace.h"
#include "host/TItemIDList.h"
#include "host/TOSServices.h"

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

    const std::string& PathName() const
    {
        if (!FPathMade) {
            FPathName.resize(FPrefixLength);
            FPathName.append(FOffered);
            FPathMade = true;
        }
        return FPathName;
    }
    const std::string& DisplayName() const
    {
        if (!FNameMade) {
            FDisplayName.assign(FOffered);
            FNameMade = true;
        }
        return FDisplayName;
    }
    bool IsFolder() const { return FIsFolder; }
    // A folder not read yet may hold items unless the namespace knows it holds none.
    bool MayHaveChildren() const { return FIsFolder && FHasChildren != host::THasChildren::No; }
    host::IShellFolder* ParentShellFolder() const
    {
        if (FBindPending) {
            FBindPending = false;
            if (host::IShellNamespace* shell = host::OS().Namespace)
                FParentFolder = shell->BindToFolder(*FFolderID);
        }
        return FParentFolder.Get();
    }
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
    // made only if the handler asks for them, the folder's COM folder (none: bound when the
    // handler asks for it) as well. aFolderID must outlive the offers.
    TShellFolder() = default;
    void BeginOffers(std::string_view aPrefix, const host::TItemIDList& aFolderID,
                     host::ComPtr<host::IShellFolder> aParentFolder)
    {
        FPathName.assign(aPrefix);
        FPrefixLength = aPrefix.size();
        FFolderID = &aFolderID;
        FParentFolder = std::move(aParentFolder);
        FBindPending = !FParentFolder;
    }
    // The COM folder the offers were given or bound when asked for; none when neither.
    const host::ComPtr<host::IShellFolder>& OfferedFolder() const { return FParentFolder; }
    // The name's path and text are put together when the handler first asks for them; aName
    // must last until the next offer.
    void Offer(std::string_view aName, bool aIsFolder, host::THasChildren aHasChildren)
    {
        FOffered = aName;
        FPathMade = false;
        FNameMade = false;
        FIsFolder = aIsFolder;
        FHasChildren = aHasChildren;
        FIDsMade = false;
    }
    void MakeIDs() const
    {
        if (FIDsMade)
            return;
        FRelativeID = host::TItemIDList({DisplayName()});
        FAbsoluteID = FFolderID->Append(FRelativeID);
        FIDsMade = true;
    }

    mutable host::TItemIDList FAbsoluteID;
    mutable host::TItemIDList FRelativeID;
    mutable std::string FDisplayName;
    mutable std::string FPathName;
    bool FIsFolder = false;
    host::THasChildren FHasChildren = host::THasChildren::No;
    mutable host::ComPtr<host::IShellFolder> FParentFolder;
    // Only for the stand-in: where the item's name starts in FPathName, and the folder's list
    // from which the item's lists are made when first asked for.
    std::size_t FPrefixLength = 0;
    std::string_view FOffered;
    mutable bool FPathMade = true;
    mutable bool FNameMade = true;
    const host::TItemIDList* FFolderID = nullptr;
    mutable bool FIDsMade = true;
    mutable bool FBindPending = false;
};

} // namespace shellctrls
