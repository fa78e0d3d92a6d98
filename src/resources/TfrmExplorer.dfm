inherited frmExplorer: TfrmExplorer
  Left = 0
  Top = 0
  Caption = 'Kavrin'
  ClientHeight = 331
  ClientWidth = 423
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OldCreateOrder = False
  OnDeactivate = FormDeactivate
  PixelsPerInch = 96
  TextHeight = 13
  object ToolBar2: TToolBar
    AlignWithMargins = True
    Left = 3
    Top = 3
    Width = 417
    Height = 22
    Align = alTop
    AutoSize = True
    Images = ImageList1
    ShowCaptions = False
    TabOrder = 2
    object edSearch: TEdit
      AlignWithMargins = True
      Left = 0
      Top = 0
      Width = 71
      Height = 22
      Align = alLeft
      AutoSize = False
      ParentShowHint = False
      ShowHint = True
      TabOrder = 0
    end
    object btSearch: TToolButton
      Left = 74
      Top = 0
      Hint = 'Search'
      Caption = 'Search'
      DropdownMenu = mnSearchPopup
      ImageIndex = 0
      ParentShowHint = False
      ShowHint = True
      Style = tbsDropDown
    end
    object ToolButton2: TToolButton
      Left = 112
      Top = 0
      Width = 11
      Style = tbsSeparator
    end
    object ToolButton5: TToolButton
      Left = 123
      Top = 0
      Action = acUpOneLevel
    end
    object ToolButton1: TToolButton
      Left = 146
      Top = 0
      DropdownMenu = mnToolsPopUp
      ImageIndex = 2
      ParentShowHint = False
      ShowHint = True
      Style = tbsDropDown
      OnClick = ToolButton1Click
    end
    object tbSeparator: TToolButton
      Left = 184
      Top = 0
      Width = 11
      Style = tbsSeparator
    end
    object tbReboBrowser: TToolButton
      Left = 195
      Top = 0
      Action = acSVNReboBrowser
      ParentShowHint = False
      ShowHint = True
    end
    object tbCheckOut: TToolButton
      Left = 218
      Top = 0
      Action = acSVNCheckout
      ParentShowHint = False
      ShowHint = True
    end
    object tbUpdate: TToolButton
      Left = 241
      Top = 0
      Action = acSVNUpdate
      ParentShowHint = False
      ShowHint = True
    end
    object tbCommit: TToolButton
      Left = 264
      Top = 0
      Action = acSVNCommit
      ParentShowHint = False
      ShowHint = True
    end
    object tbDiff: TToolButton
      Left = 287
      Top = 0
      Action = acSVNDiff
      ParentShowHint = False
      ShowHint = True
    end
    object tbLog: TToolButton
      Left = 310
      Top = 0
      Action = acSVNLog
      ParentShowHint = False
      ShowHint = True
    end
  end
  object ShellTreeView1: TShellTreeView
    Left = 0
    Top = 28
    Width = 423
    Height = 303
    ObjectTypes = [otFolders, otNonFolders]
    Root = 'rfDesktop'
    UseShellImages = True
    Align = alClient
    AutoRefresh = False
    HideSelection = False
    Indent = 19
    ParentColor = False
    ParentShowHint = False
    RightClickSelect = True
    ShowHint = True
    ShowRoot = False
    MultiSelect = True
    MultiSelectStyle = [msControlSelect, msShiftSelect, msSiblingOnly]
    TabOrder = 0
    OnChange = ShellTreeView1Change
  end
  object ShellComboBox1: TShellComboBox
    Left = 0
    Top = 0
    Width = 145
    Height = 22
    Root = 'rfDesktop'
    UseShellImages = True
    Visible = False
    TabOrder = 1
  end
  object ImageList1: TImageList
    ColorDepth = cd32Bit
    Masked = True
    ResourceNames.Strings = (
      'EXPLSEARCH'
      'EXPLFILTER'
      'EXPLTOOLS'
      'EXPLUPONELEVEL'
      'EXPLREPOSITORY'
      'EXPLCHECKOUT'
      'EXPLCOMMIT'
      'EXPLUPDATE'
      'EXPLDIFF'
      'EXPLLOG')
  end
  object ActionList1: TActionList
    Images = ImageList1
    object acCommandPrompt: TAction
      Caption = 'Command Prompt'
      OnExecute = acCommandPromptExecute
    end
    object acDefaultRoot: TAction
      Caption = 'Default Root'
      OnExecute = acDefaultRootExecute
      OnUpdate = acDefaultRootUpdate
    end
    object acCopyPath: TAction
      Caption = 'Copy Path'
      OnExecute = acCopyPathExecute
    end
    object acUpOneLevel: TAction
      Caption = 'Up One Level'
      Hint = 'Up'
      ImageIndex = 3
      OnExecute = acUpOneLevelExecute
      OnUpdate = acUpOneLevelUpdate
    end
    object acAbout: TAction
      Caption = 'About'
      OnExecute = acAboutExecute
    end
    object acNewFolder: TAction
      Caption = 'New Folder'
      OnExecute = acNewFolderExecute
    end
    object acExplorer: TAction
      Caption = 'Windows Explorer'
      OnExecute = acExplorerExecute
    end
    object acRefresh: TAction
      Caption = 'Refresh'
      OnExecute = acRefreshExecute
    end
    object acFilters: TAction
      Caption = 'Filters...'
    end
    object acLocked: TAction
      Caption = 'Locked'
      OnExecute = acLockedExecute
      OnUpdate = acLockedUpdate
    end
    object acSVNReboBrowser: TAction
      Category = 'SVN'
      Caption = 'Repo-browser'
      ImageIndex = 4
    end
    object acSVNCheckout: TAction
      Category = 'SVN'
      Caption = 'SVN Checkout...'
      ImageIndex = 5
    end
    object acSVNCommit: TAction
      Category = 'SVN'
      Caption = 'Commit...'
      ImageIndex = 6
    end
    object acSVNUpdate: TAction
      Category = 'SVN'
      Caption = 'Update...'
      ImageIndex = 7
    end
    object acSVNDiff: TAction
      Category = 'SVN'
      Caption = 'Diff'
      ImageIndex = 8
    end
    object acSVNLog: TAction
      Category = 'SVN'
      Caption = 'Show log'
      ImageIndex = 9
    end
  end
  object mnSearchPopup: TPopupMenu
    object mnSearch: TMenuItem
      Caption = 'Search'
      Checked = True
      GroupIndex = 1
      RadioItem = True
    end
    object mnFilter: TMenuItem
      Caption = 'Filter'
      GroupIndex = 1
      RadioItem = True
    end
    object N4: TMenuItem
      Caption = '-'
      GroupIndex = 1
      RadioItem = True
    end
    object mnPreFilters: TMenuItem
      Caption = '(Pre)Filters'
      GroupIndex = 1
      RadioItem = True
    end
  end
  object mnToolsPopUp: TPopupMenu
    object acDefaultRoot1: TMenuItem
      Action = acDefaultRoot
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
    object NewFolder1: TMenuItem
      Action = acNewFolder
    end
    object N3: TMenuItem
      Caption = '-'
    end
    object Explorer1: TMenuItem
      Action = acExplorer
    end
    object CommandPrompt1: TMenuItem
      Action = acCommandPrompt
    end
    object CopyPath1: TMenuItem
      Action = acCopyPath
    end
    object N2: TMenuItem
      Caption = '-'
    end
    object About1: TMenuItem
      Action = acAbout
    end
  end
end
