unit AboutForm;

interface

uses
  Classes, Controls, Forms, StdCtrls;

type
  TfrmAbout = class(TForm)
    lbTitle: TLabel;
    btnOk: TButton;
  end;

var
  frmAbout: TfrmAbout;

implementation

{$R *.dfm}

end.
