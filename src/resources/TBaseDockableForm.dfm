object BaseDockableForm: TBaseDockableForm
  Left = 420
  Top = 392
  Width = 401
  Height = 278
  Caption = 'Base Dock Form'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
end
