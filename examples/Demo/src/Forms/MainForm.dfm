object frmMain: TfrmMain
  Left = 200
  Top = 120
  Caption = 'Kavrin Demo'
  ClientHeight = 360
  ClientWidth = 520
  OnCreate = FormCreate
  object lbStatus: TLabel
    Left = 8
    Top = 336
    Width = 60
    Height = 13
    Caption = 'No customers'
  end
  object lvCustomers: TListView
    Left = 8
    Top = 8
    Width = 504
    Height = 320
    ViewStyle = vsReport
  end
  object btnRefresh: TButton
    Left = 437
    Top = 331
    Width = 75
    Height = 25
    Caption = '&Refresh'
    OnClick = btnRefreshClick
  end
end
