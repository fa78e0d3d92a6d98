object frmTestExplorer: TTestExplorer
  Left = 0
  Top = 0
  Caption = 'Test Explorer'
  ClientHeight = 331
  ClientWidth = 423
  object ToolBar1: TToolBar
    Left = 0
    Top = 0
    Width = 423
    Height = 22
    Align = alTop
    AlignWithMargins = True
    ShowCaptions = True
    object edSearch: TEdit
      Left = 0
      Top = 0
      Width = 71
      Height = 22
      OnChange = edSearchChange
      OnKeyDown = edSearchKeyDown
    end
    object btRun: TToolButton
      Left = 71
      Top = 0
      Action = acRun
    end
    object ToolButton2: TToolButton
      Left = 94
      Top = 0
      Width = 11
      Style = tbsSeparator
    end
    object btMenu: TToolButton
      Left = 105
      Top = 0
      Caption = 'Menu'
      Style = tbsDropDown
      DropdownMenu = mnPopup
    end
    object btFail: TToolButton
      Left = 140
      Top = 0
      Action = acFail
    end
  end
  object ShellTreeView1: TShellTreeView
    Left = 0
    Top = 28
    Width = 423
    Height = 303
    Align = alClient
    ObjectTypes = [otFolders, otNonFolders]
    Root = 'rfDesktop'
    ShowRoot = False
    OnDblClick = ShellTreeView1DblClick
  end
  object ActionList1: TActionList
    object acRun: TAction
      Caption = 'Run'
      Hint = 'Run it'
      OnExecute = acRunExecute
    end
    object acFail: TAction
      Caption = 'Fail'
      OnExecute = acFailExecute
    end
  end
  object mnPopup: TPopupMenu
    object mnFirst: TMenuItem
      Caption = 'First'
    end
  end
end
