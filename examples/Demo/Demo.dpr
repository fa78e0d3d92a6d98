program Demo;

uses
  Forms,
  MainForm in 'src\Forms\MainForm.pas' {frmMain},
  AboutForm in 'src\Forms\AboutForm.pas' {frmAbout},
  Customers in 'src\Model\Customers.pas',
  Orders in 'src\Model\Orders.pas';

{$R *.res}

begin
  Application.Initialize;
  Application.Title := 'Kavrin Demo';
  Application.CreateForm(TfrmMain, frmMain);
  Application.Run;
end.
