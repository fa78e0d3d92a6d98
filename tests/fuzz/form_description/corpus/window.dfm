object frmExplorer: TfrmExplorer
  Left = 0
  Caption = 'Kavrin'
  ClientHeight = 331
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OnCreate = FormCreate
  object ToolBar2: TToolBar
    Images = ImageList1
    object edSearch: TEdit
      Anchors = [akLeft, akTop]
      OnChange = edSearchChange
    end
    object btSearch: TToolButton
      Hint = 'Search'#13#10'by name'
      DropdownMenu = mnSearchPopup
      Style = tbsDropDown
    end
  end
  object mnSearchPopup: TPopupMenu
    object mnSearch: TMenuItem
      Caption = 'Search'
      Checked = True
      GroupIndex = 1
    end
  end
  object ActionList1: TActionList
    Images = ImageList1
    object acUpOneLevel: TAction
      Caption = 'Up One Level'
      ImageIndex = 3
      OnExecute = acUpOneLevelExecute
    end
  end
  object ImageList1: TImageList
    Bitmap = {
      494C010102000400
      0A0B0C0D}
  end
end
