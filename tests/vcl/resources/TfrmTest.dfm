object frmTest: TfrmTest
  Left = 0
  Top = 0
  Caption = 'Test'
  ClientHeight = 200
  ClientWidth = 300
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  OnDeactivate = FormDeactivate
  PixelsPerInch = 96
  TextHeight = 13
  object ToolBar1: TToolBar
    AlignWithMargins = True
    Left = 3
    Top = 3
    Width = 294
    Height = 22
    AutoSize = True
    ButtonHeight = 22
    Caption = 'ToolBar1'
    Images = ImageList1
    TabOrder = 0
    object edSearch: TEdit
      AlignWithMargins = True
      Left = 0
      Top = 0
      Width = 71
      Height = 22
      Align = alLeft
      AutoSize = False
      ShowHint = True
      TabOrder = 0
      OnChange = edSearchChange
      OnKeyDown = edSearchKeyDown
    end
    object btSearch: TToolButton
      Left = 71
      Top = 0
      Hint = 'Search'
      Caption = 'Search'
      DropdownMenu = mnSearchPopup
      ImageIndex = 0
      ParentShowHint = False
      ShowHint = True
      Style = tbsDropDown
      OnClick = btSearchClick
    end
    object ToolButton2: TToolButton
      Left = 109
      Top = 0
      Width = 11
      Style = tbsSeparator
    end
    object tbRefresh: TToolButton
      Left = 120
      Top = 0
      Action = acRefresh
    end
  end
  object lbLink: TLabel
    Left = 8
    Top = 40
    Width = 60
    Height = 13
    Cursor = crHandPoint
    Caption = 'a link'
    Font.Color = clBlue
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = lbLinkClick
  end
  object grdItems: TStringGrid
    Left = 8
    Top = 60
    Width = 284
    Height = 100
    ColCount = 2
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 4
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing]
    TabOrder = 1
    OnSetEditText = grdItemsSetEditText
    ColWidths = (
      108
      187)
  end
  object btnCancel: TButton
    Left = 217
    Top = 170
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 2
    OnClick = btnCancelClick
  end
  object btnOk: TButton
    Left = 136
    Top = 170
    Width = 75
    Height = 25
    Caption = 'Ok'
    ModalResult = 1
    TabOrder = 3
  end
  object ImageList1: TImageList
    ColorDepth = cd32Bit
    ResourceNames.Strings = (
      'SEARCH'
      'FUNNEL')
    Left = 40
    Top = 80
  end
  object ActionList1: TActionList
    Images = ImageList1
    Left = 80
    Top = 80
    object acRefresh: TAction
      Caption = 'Refresh'
      Hint = 'Refresh the list'
      ImageIndex = 1
      OnExecute = acRefreshExecute
      OnUpdate = acRefreshUpdate
    end
    object acLocked: TAction
      Caption = 'Locked'
      OnExecute = acLockedExecute
      OnUpdate = acLockedUpdate
    end
  end
  object mnSearchPopup: TPopupMenu
    Left = 120
    Top = 80
    object mnSearch: TMenuItem
      Caption = 'Search'
      Checked = True
      GroupIndex = 1
      RadioItem = True
      OnClick = mnSearchClick
    end
    object mnFilter: TMenuItem
      Caption = 'Filter'
      GroupIndex = 1
      RadioItem = True
      OnClick = mnFilterClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object Refresh1: TMenuItem
      Action = acRefresh
      Default = True
    end
    object Locked1: TMenuItem
      Action = acLocked
    end
  end
  object Timer1: TTimer
    Interval = 200
    OnTimer = Timer1Timer
    Left = 160
    Top = 80
  end
end
