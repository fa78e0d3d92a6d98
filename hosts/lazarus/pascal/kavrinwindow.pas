{ The IDE windows of Kavrin's dockable forms: one window creator per form class (so the IDE's
  layout saves and restores the window by its name), a View menu command for each, and the
  window itself, whose client panel hands its Qt widget to the adapter library, which renders the
  form into it. The panel tells the library before its widget goes and after it is made again (the
  IDE's docking re-creates it), the window tells it when it is shown, hidden and activated, and
  keys that reach the window unhandled go to the IDE's shortcuts. }
unit KavrinWindow;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Controls, Forms, ExtCtrls, LCLType, IDEWindowIntf, MenuIntf, IDECommands,
  LazIDEIntf, qt5, qtwidgets, KavrinBridge;

type
  TKavrinPanel = class(TCustomPanel)
  protected
    procedure InitializeWnd; override;
    procedure DestroyWnd; override;
  public
    FormName: string;
    procedure Adopt;
  end;

  TKavrinWindow = class(TForm)
  private
    FPanel: TKavrinPanel;
    procedure WindowActivate(Sender: TObject);
    procedure WindowShow(Sender: TObject);
    procedure WindowHide(Sender: TObject);
    procedure WindowKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
  public
    constructor Create(TheOwner: TComponent); override;
    destructor Destroy; override;
    procedure SetFormName(const AName: string);
  end;

procedure RegisterKavrinWindow(const FormName, Caption: string);
procedure ShowKavrinWindow(const FormName: string; BringToFront: Boolean);
procedure HideKavrinWindow(const FormName: string);
procedure SetKavrinWindowCaption(const FormName, Caption: string);
{ The IDE is about to save its layout: each window shown on its own takes its place from the
  screen first. }
procedure KeepKavrinWindowPlaces;
{ The library is going: the windows let go of it. }
procedure ReleaseKavrinWindows;

implementation

type
  TWindowEntry = class
    FormName: string;
    Caption: string;
    ViewCommand: TIDEMenuCommand;
    procedure ViewClick(Sender: TObject);
  end;

var
  Entries: TList = nil;

function FindEntry(const FormName: string): TWindowEntry;
var
  I: Integer;
begin
  Result := nil;
  if Entries = nil then
    Exit;
  for I := 0 to Entries.Count - 1 do
    if SameText(TWindowEntry(Entries[I]).FormName, FormName) then
      Exit(TWindowEntry(Entries[I]));
end;

function FindWindow(const FormName: string): TKavrinWindow;
var
  Form: TCustomForm;
begin
  Result := nil;
  if IDEWindowCreators = nil then
    Exit;
  Form := IDEWindowCreators.GetForm(FormName, False);
  if Form is TKavrinWindow then
    Result := TKavrinWindow(Form);
end;

procedure TWindowEntry.ViewClick(Sender: TObject);
begin
  try
    IDEWindowCreators.ShowForm(FormName, True);
  except
    on E: Exception do
      KavrinReport('View ' + FormName, E);
  end;
end;

procedure CreateKavrinWindow(Sender: TObject; aFormName: string; var AForm: TCustomForm;
  DoDisableAutoSizing: boolean);
var
  Entry: TWindowEntry;
begin
  Entry := FindEntry(aFormName);
  IDEWindowCreators.CreateForm(AForm, TKavrinWindow, DoDisableAutoSizing, LazarusIDE.OwningComponent);
  AForm.Name := aFormName;
  if Entry <> nil then
    AForm.Caption := Entry.Caption;
  TKavrinWindow(AForm).SetFormName(aFormName);
end;

{ TKavrinPanel }

procedure TKavrinPanel.Adopt;
begin
  if not HandleAllocated or not KavrinLoaded then
    Exit;
  try
    Kavrin.WindowAdopt(PChar(FormName), TQtWidget(Handle).GetContainerWidget);
  except
    on E: Exception do
      KavrinReport('Adopt ' + FormName, E);
  end;
end;

procedure TKavrinPanel.InitializeWnd;
begin
  inherited InitializeWnd;
  if FormName <> '' then
    Adopt;
end;

procedure TKavrinPanel.DestroyWnd;
begin
  // Before the widget goes (the LCL deletes it later): the rendered form leaves it now.
  if (FormName <> '') and KavrinLoaded then
    try
      Kavrin.WindowRelease(PChar(FormName));
    except
      on E: Exception do
        KavrinReport('Release ' + FormName, E);
    end;
  inherited DestroyWnd;
end;

{ TKavrinWindow }

constructor TKavrinWindow.Create(TheOwner: TComponent);
begin
  inherited CreateNew(TheOwner);
  Width := 300;
  Height := 500;
  KeyPreview := False;
  FPanel := TKavrinPanel.Create(Self);
  FPanel.BevelOuter := bvNone;
  FPanel.Align := alClient;
  FPanel.Parent := Self;
  OnActivate := @WindowActivate;
  OnShow := @WindowShow;
  OnHide := @WindowHide;
  OnKeyDown := @WindowKeyDown;
end;

destructor TKavrinWindow.Destroy;
begin
  // The rendered form is the library's: it leaves before the LCL's widgets are deleted.
  if (FPanel <> nil) and (FPanel.FormName <> '') and KavrinLoaded then
    try
      Kavrin.WindowRelease(PChar(FPanel.FormName));
    except
      on E: Exception do
        KavrinReport('Release ' + FPanel.FormName, E);
    end;
  inherited Destroy;
end;

procedure TKavrinWindow.SetFormName(const AName: string);
begin
  FPanel.FormName := AName;
  FPanel.Adopt;
end;

procedure TKavrinWindow.WindowActivate(Sender: TObject);
begin
  if KavrinLoaded then
    try
      Kavrin.WindowActivated(PChar(FPanel.FormName));
    except
      on E: Exception do
        KavrinReport('Activate ' + FPanel.FormName, E);
    end;
end;

procedure TKavrinWindow.WindowShow(Sender: TObject);
begin
  if KavrinLoaded then
    try
      FPanel.Adopt;
      Kavrin.WindowShown(PChar(FPanel.FormName), 1);
    except
      on E: Exception do
        KavrinReport('Show ' + FPanel.FormName, E);
    end;
end;

procedure TKavrinWindow.WindowHide(Sender: TObject);
begin
  if KavrinLoaded and not (csDestroying in ComponentState) then
    try
      Kavrin.WindowShown(PChar(FPanel.FormName), 0);
    except
      on E: Exception do
        KavrinReport('Hide ' + FPanel.FormName, E);
    end;
end;

procedure TKavrinWindow.WindowKeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  ExecuteIDEShortCut(Self, Key, Shift, nil);
end;

{ The services }

procedure RegisterKavrinWindow(const FormName, Caption: string);
var
  Entry: TWindowEntry;
begin
  Entry := FindEntry(FormName);
  if Entry = nil then
  begin
    Entry := TWindowEntry.Create;
    Entry.FormName := FormName;
    if Entries = nil then
      Entries := TList.Create;
    Entries.Add(Entry);
    // Floating, a window of its own; where the IDE docks its windows, beside the source editor (the
    // IDE's first source editor window, SourceNotebook) at its first showing; the IDE's layout
    // keeps where the user put it since.
    if IDEWindowCreators.FindWithName(FormName) = nil then
      IDEWindowCreators.Add(FormName, @CreateKavrinWindow, nil, '100', '100', '+300', '+500',
        'SourceNotebook', alRight);
  end;
  Entry.Caption := Caption;
  if Entry.ViewCommand = nil then
    Entry.ViewCommand := RegisterIDEMenuCommand(itmViewMainWindows, 'Kavrin' + FormName, Caption,
      @Entry.ViewClick)
  else
    Entry.ViewCommand.Caption := Caption;
end;

procedure ShowKavrinWindow(const FormName: string; BringToFront: Boolean);
begin
  IDEWindowCreators.ShowForm(FormName, BringToFront);
end;

procedure HideKavrinWindow(const FormName: string);
var
  Window: TKavrinWindow;
begin
  Window := FindWindow(FormName);
  if (Window <> nil) and Window.Visible then
    Window.Hide;
end;

procedure SetKavrinWindowCaption(const FormName, Caption: string);
var
  Entry: TWindowEntry;
  Window: TKavrinWindow;
begin
  Entry := FindEntry(FormName);
  if Entry <> nil then
  begin
    Entry.Caption := Caption;
    if Entry.ViewCommand <> nil then
      Entry.ViewCommand.Caption := Caption;
  end;
  Window := FindWindow(FormName);
  if Window <> nil then
    Window.Caption := Caption;
end;

procedure KeepKavrinWindowPlaces;
var
  I: Integer;
  Window: TKavrinWindow;
  Outer: TCustomForm;
  R: TRect;
begin
  if Entries = nil then
    Exit;
  for I := 0 to Entries.Count - 1 do
  begin
    Window := FindWindow(TWindowEntry(Entries[I]).FormName);
    if Window = nil then
      Continue;
    // The window itself, or the dock site that holds it when it is undocked; docked in the IDE's
    // main window, the IDE's layout knows its place.
    Outer := GetParentForm(Window);
    if (Outer = nil) or (Outer = Application.MainForm) or not Outer.HandleAllocated or
       not Outer.IsVisible or (Outer.WindowState <> wsNormal) then
      Continue;
    // The LCL takes no move of a window the window manager has not framed (no window manager,
    // or one that frames none), so a window moved there would come back at its old place.
    R := TQtWidget(Outer.Handle).getFrameGeometry;
    if (R.Left <> Outer.Left) or (R.Top <> Outer.Top) then
      Outer.SetBounds(R.Left, R.Top, Outer.Width, Outer.Height);
  end;
end;

procedure ReleaseKavrinWindows;
var
  I: Integer;
  Window: TKavrinWindow;
begin
  if Entries = nil then
    Exit;
  for I := 0 to Entries.Count - 1 do
  begin
    Window := FindWindow(TWindowEntry(Entries[I]).FormName);
    if (Window <> nil) and KavrinLoaded then
      Kavrin.WindowRelease(PChar(TWindowEntry(Entries[I]).FormName));
  end;
end;

finalization
  if Entries <> nil then
  begin
    while Entries.Count > 0 do
    begin
      TWindowEntry(Entries[Entries.Count - 1]).Free;
      Entries.Delete(Entries.Count - 1);
    end;
    FreeAndNil(Entries);
  end;
end.
