inherited frmTestDock: TTestDockForm
  Caption = 'Test dock'
end
