{ The Kavrin adapter library as the IDE package sees it: the C interface of KavrinLazarus.h
  (cdecl, UTF-8 strings), finding and loading the library with a check of its interface version,
  and the fence every call from the library passes through, so that no exception of the IDE goes
  back into it. }
unit KavrinBridge;

{$mode objfpc}{$H+}
{$PACKRECORDS C}

interface

uses
  Classes, SysUtils, dynlibs, LazLoggerBase;

const
  KavrinInterfaceVersion = 1;
  KavrinShift = 1;
  KavrinAlt = 2;
  KavrinCtrl = 4;
  KavrinLibraryName = 'libkavrin-lazarus.so';
  {$I kavrinlibrary.inc}

type
  TKavrinIDE = record
    Size: LongInt;
    OpenFile: function(FileName: PChar): LongInt; cdecl;
    ProjectFile: function: PChar; cdecl;
    ProjectMainFile: function: PChar; cdecl;
    AddFileToProject: function(FileName: PChar): LongInt; cdecl;
    RegisterWindow: procedure(FormName, Caption: PChar); cdecl;
    ShowWindow: procedure(FormName: PChar; BringToFront: LongInt); cdecl;
    HideWindow: procedure(FormName: PChar); cdecl;
    SetWindowCaption: procedure(FormName, Caption: PChar); cdecl;
    MenuAdd: function(Parent: Pointer; Index: LongInt; Name, Caption: PChar; IsSubmenu: LongInt;
      Tag: PtrInt): Pointer; cdecl;
    MenuSet: procedure(Item: Pointer; Caption: PChar; Enabled, Checked, Visible: LongInt); cdecl;
    MenuRemove: procedure(Item: Pointer); cdecl;
    ExecuteShortCut: function(Key: Word; Shift: LongInt): LongInt; cdecl;
    Quit: procedure; cdecl;
    Idle: procedure; cdecl;
  end;

  PKavrinIDE = ^TKavrinIDE;

  TKavrinLibrary = record
    Handle: TLibHandle;
    InterfaceVersion: function: LongInt; cdecl;
    Start: function(IDE: PKavrinIDE): LongInt; cdecl;
    Error: function: PChar; cdecl;
    Stop: procedure; cdecl;
    EditorOpened: procedure(FileName: PChar); cdecl;
    EditorActivated: procedure(FileName: PChar); cdecl;
    EditorRenamed: procedure(OldName, NewName: PChar); cdecl;
    EditorClosed: procedure(FileName: PChar); cdecl;
    ProjectOpened: procedure(FileName: PChar); cdecl;
    ProjectClosed: procedure; cdecl;
    MenuClick: procedure(Tag: PtrInt); cdecl;
    MenuOpening: procedure(Tag: PtrInt); cdecl;
    WindowAdopt: procedure(FormName: PChar; Widget: Pointer); cdecl;
    WindowRelease: procedure(FormName: PChar); cdecl;
    WindowShown: procedure(FormName: PChar; Shown: LongInt); cdecl;
    WindowActivated: procedure(FormName: PChar); cdecl;
  end;

var
  Kavrin: TKavrinLibrary;

{ The places looked at for the library, first that exists wins: $KAVRIN_LAZARUS_LIBRARY, the
  path this package was built with, then the install folders. }
function KavrinLibraryCandidates: TStringArray;
{ Loads the library and checks its version; false with the reason when it cannot be used. }
function LoadKavrinLibrary(out Reason: string): Boolean;
procedure UnloadKavrinLibrary;
function KavrinLoaded: Boolean;
{ Reports an exception caught at the boundary; the IDE carries on. }
procedure KavrinReport(const Where: string; E: Exception);
{ A string the IDE answers to the library, kept until the next answer. }
function KavrinAnswer(const S: string): PChar;

implementation

var
  Answer: string;

function KavrinLibraryCandidates: TStringArray;
var
  Home: string;
begin
  Result := nil;
  if GetEnvironmentVariable('KAVRIN_LAZARUS_LIBRARY') <> '' then
  begin
    Result := [GetEnvironmentVariable('KAVRIN_LAZARUS_LIBRARY')];
    Exit;
  end;
  if KavrinLibraryPath <> '' then
    Result := [KavrinLibraryPath];
  Home := GetEnvironmentVariable('HOME');
  if Home <> '' then
    Result := Concat(Result, [IncludeTrailingPathDelimiter(Home) + '.local/lib/kavrin/' + KavrinLibraryName]);
  Result := Concat(Result, ['/usr/local/lib/kavrin/' + KavrinLibraryName, '/usr/lib/kavrin/' + KavrinLibraryName]);
end;

function KavrinLoaded: Boolean;
begin
  Result := Kavrin.Handle <> NilHandle;
end;

function LoadKavrinLibrary(out Reason: string): Boolean;
var
  Candidate, FileName: string;

  function Entry(const Name: string): Pointer;
  begin
    Result := GetProcedureAddress(Kavrin.Handle, Name);
    if Result = nil then
      raise Exception.CreateFmt('%s lacks %s', [FileName, Name]);
  end;

begin
  Result := False;
  Reason := '';
  if KavrinLoaded then
    Exit(True);
  FileName := '';
  for Candidate in KavrinLibraryCandidates do
    if FileExists(Candidate) then
    begin
      FileName := Candidate;
      Break;
    end;
  if FileName = '' then
  begin
    Reason := 'The Kavrin library ' + KavrinLibraryName + ' is not installed (looked at: ' +
      string.Join(', ', KavrinLibraryCandidates) + ').';
    Exit;
  end;
  Kavrin.Handle := LoadLibrary(FileName);
  if Kavrin.Handle = NilHandle then
  begin
    Reason := 'Cannot load ' + FileName + ': ' + GetLoadErrorStr;
    Exit;
  end;
  try
    Pointer(Kavrin.InterfaceVersion) := Entry('kavrin_lazarus_interface_version');
    if Kavrin.InterfaceVersion() <> KavrinInterfaceVersion then
      raise Exception.CreateFmt('%s speaks interface version %d; this package speaks %d. Rebuild the IDE with the package that came with the library.',
        [FileName, Kavrin.InterfaceVersion(), KavrinInterfaceVersion]);
    Pointer(Kavrin.Start) := Entry('kavrin_lazarus_start');
    Pointer(Kavrin.Error) := Entry('kavrin_lazarus_error');
    Pointer(Kavrin.Stop) := Entry('kavrin_lazarus_stop');
    Pointer(Kavrin.EditorOpened) := Entry('kavrin_lazarus_editor_opened');
    Pointer(Kavrin.EditorActivated) := Entry('kavrin_lazarus_editor_activated');
    Pointer(Kavrin.EditorRenamed) := Entry('kavrin_lazarus_editor_renamed');
    Pointer(Kavrin.EditorClosed) := Entry('kavrin_lazarus_editor_closed');
    Pointer(Kavrin.ProjectOpened) := Entry('kavrin_lazarus_project_opened');
    Pointer(Kavrin.ProjectClosed) := Entry('kavrin_lazarus_project_closed');
    Pointer(Kavrin.MenuClick) := Entry('kavrin_lazarus_menu_click');
    Pointer(Kavrin.MenuOpening) := Entry('kavrin_lazarus_menu_opening');
    Pointer(Kavrin.WindowAdopt) := Entry('kavrin_lazarus_window_adopt');
    Pointer(Kavrin.WindowRelease) := Entry('kavrin_lazarus_window_release');
    Pointer(Kavrin.WindowShown) := Entry('kavrin_lazarus_window_shown');
    Pointer(Kavrin.WindowActivated) := Entry('kavrin_lazarus_window_activated');
  except
    on E: Exception do
    begin
      Reason := E.Message;
      UnloadKavrinLibrary;
      Exit;
    end;
  end;
  Result := True;
end;

procedure UnloadKavrinLibrary;
begin
  if Kavrin.Handle <> NilHandle then
    UnloadLibrary(Kavrin.Handle);
  Kavrin := Default(TKavrinLibrary);
end;

procedure KavrinReport(const Where: string; E: Exception);
begin
  DebugLn(['Kavrin: ', Where, ': ', E.ClassName, ': ', E.Message]);
end;

function KavrinAnswer(const S: string): PChar;
begin
  Answer := S;
  Result := PChar(Answer);
end;

end.
