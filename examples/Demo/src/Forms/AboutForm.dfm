object frmAbout: TfrmAbout
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'About Kavrin Demo'
  ClientHeight = 120
  ClientWidth = 280
  Position = poScreenCenter
  object lbTitle: TLabel
    Left = 16
    Top = 16
    Width = 120
    Height = 13
    Caption = 'Kavrin Demo 1.0'
  end
  object btnOk: TButton
    Left = 100
    Top = 80
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
end
