{ The Kavrin entries of the IDE's main menu. The adapter library keeps the package's menu items
  and mirrors them here as IDE menu items: top-level entries among the IDE's own (Kavrin goes
  before Help), commands, separators ("-") and submenus, with their captions and their enabled,
  checked and visible state. A click and the opening of a submenu go back to the library with the
  item's tag. }
unit KavrinMenus;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, MenuIntf, KavrinBridge;

function KavrinMenuAdd(Parent: Pointer; Index: LongInt; const Name, Caption: string; IsSubmenu: Boolean;
  Tag: PtrInt): Pointer;
procedure KavrinMenuSet(Item: Pointer; const Caption: string; Enabled, Checked, Visible: Boolean);
procedure KavrinMenuRemove(Item: Pointer);

implementation

type
  TMenuHandler = class
    procedure Click(Sender: TObject);
    procedure Opening(Sender: TObject);
  end;

var
  Handler: TMenuHandler = nil;

procedure TMenuHandler.Click(Sender: TObject);
begin
  if KavrinLoaded then
    try
      Kavrin.MenuClick(PtrInt(TIDEMenuItem(Sender).UserTag));
    except
      on E: Exception do
        KavrinReport('Menu click', E);
    end;
end;

procedure TMenuHandler.Opening(Sender: TObject);
begin
  if KavrinLoaded then
    try
      Kavrin.MenuOpening(PtrInt(TIDEMenuItem(Sender).UserTag));
    except
      on E: Exception do
        KavrinReport('Menu opening', E);
    end;
end;

function KavrinMenuAdd(Parent: Pointer; Index: LongInt; const Name, Caption: string; IsSubmenu: Boolean;
  Tag: PtrInt): Pointer;
var
  Section: TIDEMenuSection;
  Item: TIDEMenuItem;
begin
  if Handler = nil then
    Handler := TMenuHandler.Create;
  if Parent = nil then
  begin
    // Top-level entries are placed counting from the last one (the IDE has entries of its own).
    Section := mnuMain;
    Index := Section.Count - Index;
  end
  else
    Section := TIDEMenuSection(Parent);
  if IsSubmenu then
  begin
    Item := TIDEMenuSection.Create(Name);
    TIDEMenuSection(Item).ChildrenAsSubMenu := True;
    Item.OnClick := @Handler.Opening;
  end
  else
  begin
    Item := TIDEMenuCommand.Create(Name);
    Item.OnClick := @Handler.Click;
  end;
  Item.Caption := Caption;
  Item.UserTag := PtrUInt(Tag);
  if Index < 0 then
    Index := 0;
  if Index > Section.Count then
    Index := Section.Count;
  Section.Insert(Index, Item);
  Result := Item;
end;

procedure KavrinMenuSet(Item: Pointer; const Caption: string; Enabled, Checked, Visible: Boolean);
var
  MenuItem: TIDEMenuItem;
begin
  MenuItem := TIDEMenuItem(Item);
  if MenuItem.Caption <> Caption then
    MenuItem.Caption := Caption;
  if MenuItem.Enabled <> Enabled then
    MenuItem.Enabled := Enabled;
  if MenuItem.Checked <> Checked then
    MenuItem.Checked := Checked;
  if MenuItem.Visible <> Visible then
    MenuItem.Visible := Visible;
end;

procedure KavrinMenuRemove(Item: Pointer);
var
  MenuItem: TIDEMenuItem;
begin
  MenuItem := TIDEMenuItem(Item);
  if MenuItem.Section <> nil then
    MenuItem.Section.Remove(MenuItem);
  MenuItem.Free;
end;

finalization
  FreeAndNil(Handler);
end.
