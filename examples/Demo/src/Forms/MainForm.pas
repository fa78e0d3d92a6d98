unit MainForm;

interface

uses
  Windows, SysUtils, Classes, Controls, Forms, StdCtrls, ComCtrls, Customers, Orders;

type
  TfrmMain = class(TForm)
    lvCustomers: TListView;
    btnRefresh: TButton;
    lbStatus: TLabel;
    procedure FormCreate(Sender: TObject);
    procedure btnRefreshClick(Sender: TObject);
  private
    FCustomers: TCustomerList;
    procedure ShowCustomers;
  end;

var
  frmMain: TfrmMain;

implementation

{$R *.dfm}

uses
  AboutForm;

procedure TfrmMain.FormCreate(Sender: TObject);
begin
  FCustomers := TCustomerList.Create;
  FCustomers.LoadSamples;
  ShowCustomers;
end;

procedure TfrmMain.btnRefreshClick(Sender: TObject);
begin
  ShowCustomers;
end;

procedure TfrmMain.ShowCustomers;
var
  i: Integer;
  Item: TListItem;
begin
  lvCustomers.Items.BeginUpdate;
  try
    lvCustomers.Items.Clear;
    for i := 0 to FCustomers.Count - 1 do
    begin
      Item := lvCustomers.Items.Add;
      Item.Caption := FCustomers[i].Name;
      Item.SubItems.Add(Format('%d orders', [FCustomers[i].OrderCount]));
    end;
  finally
    lvCustomers.Items.EndUpdate;
  end;
  lbStatus.Caption := Format('%d customers', [FCustomers.Count]);
end;

end.
