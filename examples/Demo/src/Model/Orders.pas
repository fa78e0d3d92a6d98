unit Orders;

interface

type
  TOrderState = (osNew, osPaid, osShipped);

  TOrder = record
    Number: Integer;
    Customer: string;
    Amount: Currency;
    State: TOrderState;
  end;

function OrderStateName(aState: TOrderState): string;

implementation

function OrderStateName(aState: TOrderState): string;
const
  NAMES: array[TOrderState] of string = ('New', 'Paid', 'Shipped');
begin
  Result := NAMES[aState];
end;

end.
