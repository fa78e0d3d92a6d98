{ Kavrin in the Lazarus IDE: Register loads the adapter library, which loads the Kavrin package
  module and renders its windows, and hands it the IDE's services; from then on the IDE's events
  (editors created, activated, renamed and destroyed, projects opened and closed, the IDE closing)
  go to the library. Everything the library calls back is fenced: an exception is reported and
  the call answers as failed. }
unit KavrinReg;

{$mode objfpc}{$H+}

interface

uses
  Classes, SysUtils, Controls, Forms, Dialogs, LCLType, LazLoggerBase, LazIDEIntf, SrcEditorIntf,
  ProjectIntf, IDECommands, IDEMsgIntf, IDEExternToolIntf, KavrinBridge, KavrinWindow, KavrinMenus;

procedure Register;

implementation

type
  { The IDE's events, as methods the IDE's handler lists take. }
  TKavrinEvents = class
  private
    // The file of each source editor, to tell which file a destroyed editor had.
    FEditors: TStringList;
    function FileOf(Editor: TSourceEditorInterface): string;
  public
    constructor Create;
    destructor Destroy; override;
    procedure EditorCreated(Sender: TObject);
    procedure EditorActivated(Sender: TObject);
    procedure EditorDestroyed(Sender: TObject);
    function EditorSaved(Sender: TObject; aFile: TLazProjectFile; SaveStep: TSaveEditorFileStep;
      TargetFilename: string): TModalResult;
    function ProjectOpened(Sender: TObject; AProject: TLazProject): TModalResult;
    function ProjectClosing(Sender: TObject; AProject: TLazProject): TModalResult;
    procedure IDEClosing(Sender: TObject);
    procedure Stop;
  end;

var
  Events: TKavrinEvents = nil;
  Services: TKavrinIDE;

function EditorKey(Editor: TSourceEditorInterface): string;
begin
  Result := IntToHex(PtrUInt(Editor), 16);
end;

{ TKavrinEvents }

constructor TKavrinEvents.Create;
begin
  FEditors := TStringList.Create;
end;

destructor TKavrinEvents.Destroy;
begin
  FEditors.Free;
  inherited Destroy;
end;

function TKavrinEvents.FileOf(Editor: TSourceEditorInterface): string;
var
  I: Integer;
begin
  I := FEditors.IndexOfName(EditorKey(Editor));
  if I < 0 then
    Result := ''
  else
    Result := FEditors.ValueFromIndex[I];
end;

procedure TKavrinEvents.EditorCreated(Sender: TObject);
var
  Editor: TSourceEditorInterface;
begin
  if not KavrinLoaded or not (Sender is TSourceEditorInterface) then
    Exit;
  try
    Editor := TSourceEditorInterface(Sender);
    if FileOf(Editor) <> '' then
      Exit;
    FEditors.Values[EditorKey(Editor)] := Editor.FileName;
    Kavrin.EditorOpened(PChar(Editor.FileName));
  except
    on E: Exception do
      KavrinReport('Editor created', E);
  end;
end;

procedure TKavrinEvents.EditorActivated(Sender: TObject);
var
  Editor: TSourceEditorInterface;
  Known: string;
begin
  if not KavrinLoaded then
    Exit;
  try
    Editor := SourceEditorManagerIntf.ActiveEditor;
    if Editor = nil then
      Exit;
    Known := FileOf(Editor);
    if Known = '' then
      EditorCreated(Editor)
    else if Known <> Editor.FileName then
    begin
      // Renamed since (saved under a name the IDE chose, or one the user gave).
      FEditors.Values[EditorKey(Editor)] := Editor.FileName;
      Kavrin.EditorRenamed(PChar(Known), PChar(Editor.FileName));
    end;
    Kavrin.EditorActivated(PChar(Editor.FileName));
  except
    on E: Exception do
      KavrinReport('Editor activated', E);
  end;
end;

procedure TKavrinEvents.EditorDestroyed(Sender: TObject);
var
  Known: string;
  I: Integer;
begin
  if not KavrinLoaded or not (Sender is TSourceEditorInterface) then
    Exit;
  try
    Known := FileOf(TSourceEditorInterface(Sender));
    I := FEditors.IndexOfName(EditorKey(TSourceEditorInterface(Sender)));
    if I >= 0 then
      FEditors.Delete(I);
    if Known <> '' then
      Kavrin.EditorClosed(PChar(Known));
  except
    on E: Exception do
      KavrinReport('Editor destroyed', E);
  end;
end;

function TKavrinEvents.EditorSaved(Sender: TObject; aFile: TLazProjectFile; SaveStep: TSaveEditorFileStep;
  TargetFilename: string): TModalResult;
var
  I: Integer;
  Editor: TSourceEditorInterface;
begin
  Result := mrOk;
  // After a save under another name the editor's file is aFile.Filename, its old one TargetFilename.
  if not KavrinLoaded or (SaveStep <> sefsSavedAs) or (aFile = nil) then
    Exit;
  try
    for I := 0 to SourceEditorManagerIntf.SourceEditorCount - 1 do
    begin
      Editor := SourceEditorManagerIntf.SourceEditors[I];
      if (FileOf(Editor) = TargetFilename) and (Editor.FileName <> TargetFilename) then
        FEditors.Values[EditorKey(Editor)] := Editor.FileName;
    end;
    if TargetFilename <> aFile.Filename then
      Kavrin.EditorRenamed(PChar(TargetFilename), PChar(aFile.Filename));
  except
    on E: Exception do
      KavrinReport('Editor saved', E);
  end;
end;

function TKavrinEvents.ProjectOpened(Sender: TObject; AProject: TLazProject): TModalResult;
begin
  Result := mrOk;
  if KavrinLoaded and (AProject <> nil) then
    try
      Kavrin.ProjectOpened(PChar(AProject.ProjectInfoFile));
    except
      on E: Exception do
        KavrinReport('Project opened', E);
    end;
end;

function TKavrinEvents.ProjectClosing(Sender: TObject; AProject: TLazProject): TModalResult;
begin
  Result := mrOk;
  if KavrinLoaded then
    try
      Kavrin.ProjectClosed();
    except
      on E: Exception do
        KavrinReport('Project closed', E);
    end;
end;

procedure TKavrinEvents.IDEClosing(Sender: TObject);
begin
  // The IDE saves its layout after this.
  try
    KeepKavrinWindowPlaces;
  except
    on E: Exception do
      KavrinReport('Window places', E);
  end;
  Stop;
end;

procedure TKavrinEvents.Stop;
begin
  if not KavrinLoaded then
    Exit;
  try
    ReleaseKavrinWindows;
    Kavrin.Stop();
  except
    on E: Exception do
      KavrinReport('Stop', E);
  end;
  // The library stays mapped: Qt may still hold things of it until the process ends.
  Kavrin.Handle := NilHandle;
end;

{ The services the library calls }

function DoOpenFile(FileName: PChar): LongInt; cdecl;
begin
  Result := 0;
  try
    if LazarusIDE.DoOpenEditorFile(string(FileName), -1, -1, [ofAddToRecent, ofRegularFile]) = mrOk then
      Result := 1;
  except
    on E: Exception do
      KavrinReport('OpenFile', E);
  end;
end;

function DoProjectFile: PChar; cdecl;
begin
  Result := KavrinAnswer('');
  try
    if LazarusIDE.ActiveProject <> nil then
      Result := KavrinAnswer(LazarusIDE.ActiveProject.ProjectInfoFile);
  except
    on E: Exception do
      KavrinReport('ProjectFile', E);
  end;
end;

function DoProjectMainFile: PChar; cdecl;
begin
  Result := KavrinAnswer('');
  try
    if (LazarusIDE.ActiveProject <> nil) and (LazarusIDE.ActiveProject.MainFile <> nil) then
      Result := KavrinAnswer(LazarusIDE.ActiveProject.MainFile.Filename);
  except
    on E: Exception do
      KavrinReport('ProjectMainFile', E);
  end;
end;

function DoAddFileToProject(FileName: PChar): LongInt; cdecl;
var
  Project: TLazProject;
  ProjectFile: TLazProjectFile;
begin
  Result := 0;
  try
    Project := LazarusIDE.ActiveProject;
    if Project = nil then
      Exit;
    ProjectFile := Project.FindFile(string(FileName), [pfsfOnlyEditorFiles]);
    if ProjectFile = nil then
      ProjectFile := Project.FindFile(string(FileName), []);
    if ProjectFile = nil then
      ProjectFile := Project.CreateProjectFile(string(FileName));
    if not ProjectFile.IsPartOfProject then
    begin
      ProjectFile.IsPartOfProject := True;
      Project.AddFile(ProjectFile, False);
      Project.Modified := True;
    end;
    if LazarusIDE.DoSaveProject([sfQuietUnitCheck]) = mrOk then
      Result := 1;
  except
    on E: Exception do
      KavrinReport('AddFileToProject', E);
  end;
end;

procedure DoRegisterWindow(FormName, Caption: PChar); cdecl;
begin
  try
    RegisterKavrinWindow(string(FormName), string(Caption));
  except
    on E: Exception do
      KavrinReport('RegisterWindow', E);
  end;
end;

procedure DoShowWindow(FormName: PChar; BringToFront: LongInt); cdecl;
begin
  try
    ShowKavrinWindow(string(FormName), BringToFront <> 0);
  except
    on E: Exception do
      KavrinReport('ShowWindow', E);
  end;
end;

procedure DoHideWindow(FormName: PChar); cdecl;
begin
  try
    HideKavrinWindow(string(FormName));
  except
    on E: Exception do
      KavrinReport('HideWindow', E);
  end;
end;

procedure DoSetWindowCaption(FormName, Caption: PChar); cdecl;
begin
  try
    SetKavrinWindowCaption(string(FormName), string(Caption));
  except
    on E: Exception do
      KavrinReport('SetWindowCaption', E);
  end;
end;

function DoMenuAdd(Parent: Pointer; Index: LongInt; Name, Caption: PChar; IsSubmenu: LongInt;
  Tag: PtrInt): Pointer; cdecl;
begin
  Result := nil;
  try
    Result := KavrinMenuAdd(Parent, Index, string(Name), string(Caption), IsSubmenu <> 0, Tag);
  except
    on E: Exception do
      KavrinReport('MenuAdd', E);
  end;
end;

procedure DoMenuSet(Item: Pointer; Caption: PChar; Enabled, Checked, Visible: LongInt); cdecl;
begin
  try
    if Item <> nil then
      KavrinMenuSet(Item, string(Caption), Enabled <> 0, Checked <> 0, Visible <> 0);
  except
    on E: Exception do
      KavrinReport('MenuSet', E);
  end;
end;

procedure DoMenuRemove(Item: Pointer); cdecl;
begin
  try
    if Item <> nil then
      KavrinMenuRemove(Item);
  except
    on E: Exception do
      KavrinReport('MenuRemove', E);
  end;
end;

function DoExecuteShortCut(Key: Word; Shift: LongInt): LongInt; cdecl;
var
  State: TShiftState;
begin
  Result := 0;
  try
    State := [];
    if Shift and KavrinShift <> 0 then
      Include(State, ssShift);
    if Shift and KavrinAlt <> 0 then
      Include(State, ssAlt);
    if Shift and KavrinCtrl <> 0 then
      Include(State, ssCtrl);
    ExecuteIDEShortCut(nil, Key, State, nil);
    // The IDE clears the key when a command took it.
    if Key = VK_UNKNOWN then
      Result := 1;
  except
    on E: Exception do
      KavrinReport('ExecuteShortCut', E);
  end;
end;

procedure DoQuit; cdecl;
begin
  try
    ExecuteIDECommand(nil, ecQuit);
  except
    on E: Exception do
      KavrinReport('Quit', E);
  end;
end;

procedure DoIdle; cdecl;
begin
  try
    // What the IDE's loop does between events: its queued calls, then its idle handlers.
    Application.ProcessMessages;
    Application.Idle(False);
  except
    on E: Exception do
      KavrinReport('Idle', E);
  end;
end;

procedure Register;
var
  Reason: string;
begin
  if not LoadKavrinLibrary(Reason) then
  begin
    DebugLn(['Kavrin: ', Reason]);
    if IDEMessagesWindow <> nil then
      IDEMessagesWindow.AddCustomMessage(mluError, 'Kavrin: ' + Reason);
    Exit;
  end;
  Events := TKavrinEvents.Create;
  Services := Default(TKavrinIDE);
  Services.Size := SizeOf(TKavrinIDE);
  Services.OpenFile := @DoOpenFile;
  Services.ProjectFile := @DoProjectFile;
  Services.ProjectMainFile := @DoProjectMainFile;
  Services.AddFileToProject := @DoAddFileToProject;
  Services.RegisterWindow := @DoRegisterWindow;
  Services.ShowWindow := @DoShowWindow;
  Services.HideWindow := @DoHideWindow;
  Services.SetWindowCaption := @DoSetWindowCaption;
  Services.MenuAdd := @DoMenuAdd;
  Services.MenuSet := @DoMenuSet;
  Services.MenuRemove := @DoMenuRemove;
  Services.ExecuteShortCut := @DoExecuteShortCut;
  Services.Quit := @DoQuit;
  Services.Idle := @DoIdle;
  SourceEditorManagerIntf.RegisterChangeEvent(semEditorCreate, @Events.EditorCreated);
  SourceEditorManagerIntf.RegisterChangeEvent(semEditorActivate, @Events.EditorActivated);
  SourceEditorManagerIntf.RegisterChangeEvent(semEditorDestroy, @Events.EditorDestroyed);
  LazarusIDE.AddHandlerOnSaveEditorFile(@Events.EditorSaved);
  LazarusIDE.AddHandlerOnProjectOpened(@Events.ProjectOpened);
  LazarusIDE.AddHandlerOnProjectClose(@Events.ProjectClosing);
  LazarusIDE.AddHandlerOnIDEClose(@Events.IDEClosing);
  try
    if Kavrin.Start(@Services) = 0 then
    begin
      Reason := string(Kavrin.Error());
      DebugLn(['Kavrin: ', Reason]);
      if IDEMessagesWindow <> nil then
        IDEMessagesWindow.AddCustomMessage(mluError, 'Kavrin: ' + Reason);
      Events.Stop;
    end;
  except
    on E: Exception do
      KavrinReport('Start', E);
  end;
end;

finalization
  // Without the IDE's close (a package unloaded some other way), the library is still told.
  if Events <> nil then
    Events.Stop;
  FreeAndNil(Events);
end.
