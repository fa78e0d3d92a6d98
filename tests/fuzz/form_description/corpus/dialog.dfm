inherited frmOrganizeFilters: TfrmOrganizeFilters [0]
  Caption = 'Filters'
  Font.Height = -11
  Scale = 1.5
  Ratio = -2.0E3
  Mask = $00FF00
  object grdFilters: TStringGrid
    ColCount = 2
    ColWidths = (
      108
      187)
    Options = [goFixedVertLine, goFixedHorzLine, goEditing]
    Hint =
      'Filters ' +
      #$D83D#$DE00 + 'caf'#233
  end
  object lvItems: TListView
    Columns = <
      item
        Caption = 'Name'
        Width = 120
      end
      item
        Caption = 'It''s'
        Items.Strings = (
          'a'
          1
          clRed)
      end>
  end
end
