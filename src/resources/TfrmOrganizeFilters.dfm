object frmOrganizeFilters: TfrmOrganizeFilters
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Filters'
  ClientHeight = 229
  ClientWidth = 352
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object grdFilters: TStringGrid
    Left = 8
    Top = 8
    Width = 336
    Height = 185
    Hint = 'Filters'
    ColCount = 2
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 12
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing]
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    OnGetEditText = grdFiltersGetEditText
    OnKeyDown = grdFiltersKeyDown
    OnSetEditText = grdFiltersSetEditText
    ColWidths = (
      108
      187)
  end
  object btnCancel: TButton
    Left = 269
    Top = 199
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 1
    OnClick = btnCancelClick
  end
  object btnOk: TButton
    Left = 188
    Top = 199
    Width = 75
    Height = 25
    Caption = 'Ok'
    TabOrder = 2
    OnClick = btnOkClick
  end
end
