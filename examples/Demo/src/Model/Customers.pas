unit Customers;

interface

uses
  Classes, Contnrs;

type
  TCustomer = class
  private
    FName: string;
    FOrderCount: Integer;
  public
    constructor Create(const aName: string; aOrderCount: Integer);
    property Name: string read FName;
    property OrderCount: Integer read FOrderCount;
  end;

  TCustomerList = class(TObjectList)
  private
    function GetCustomer(aIndex: Integer): TCustomer;
  public
    procedure LoadSamples;
    property Customers[aIndex: Integer]: TCustomer read GetCustomer; default;
  end;

implementation

constructor TCustomer.Create(const aName: string; aOrderCount: Integer);
begin
  inherited Create;
  FName := aName;
  FOrderCount := aOrderCount;
end;

function TCustomerList.GetCustomer(aIndex: Integer): TCustomer;
begin
  Result := TCustomer(Items[aIndex]);
end;

procedure TCustomerList.LoadSamples;
begin
  Add(TCustomer.Create('Ada Lovelace', 3));
  Add(TCustomer.Create('Niklaus Wirth', 7));
  Add(TCustomer.Create('Anders Hejlsberg', 12));
end;

end.
