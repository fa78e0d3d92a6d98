/* The narrow interface between the Lazarus IDE package (Object Pascal, pascal/kavrinbridge.pas)
 * and the Kavrin adapter library (libkavrin-lazarus.so): plain C functions and structs, cdecl,
 * UTF-8 strings. Only the IDE's GUI thread calls across, in either direction, and no exception
 * crosses: each side catches its own. Strings handed across stay valid until the call returns;
 * a string a service answers stays valid until the next call of a service.
 *
 * The IDE package fills a TKavrinLazarusIDE with its services and starts the adapter with it;
 * from then on it tells the adapter of the IDE's events through the kavrin_lazarus_* functions. */
#ifndef KAVRIN_LAZARUS_H
#define KAVRIN_LAZARUS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever either side changes; the IDE package refuses an adapter of another version. */
#define KAVRIN_LAZARUS_INTERFACE_VERSION 1

/* Shift state bits, as the IDE's key events give them. */
#define KAVRIN_LAZARUS_SHIFT 1
#define KAVRIN_LAZARUS_ALT 2
#define KAVRIN_LAZARUS_CTRL 4

typedef struct TKavrinLazarusIDE {
    /* sizeof(TKavrinLazarusIDE) as the IDE package knows it. */
    int32_t Size;

    /* Editors and the project. */
    int32_t (*OpenFile)(const char* fileName);          /* 1 when an editor shows it */
    const char* (*ProjectFile)(void);                   /* the active project's .lpi; "" when none */
    const char* (*ProjectMainFile)(void);               /* its main source; "" when none */
    int32_t (*AddFileToProject)(const char* fileName);  /* 1 when the project holds it and is saved */

    /* One IDE window per dockable form class, made by the IDE's window creators. */
    void (*RegisterWindow)(const char* formName, const char* caption);
    void (*ShowWindow)(const char* formName, int32_t bringToFront);
    void (*HideWindow)(const char* formName);
    void (*SetWindowCaption)(const char* formName, const char* caption);

    /* The main menu: items the package adds, mirrored as IDE menu items. A parent of null is the
     * main menu itself, where the index counts from the end (1 is before the last entry, Help);
     * under a submenu it counts from the start. A submenu answers a handle that parents further
     * items. Each item carries the tag it was added with back in clicks and openings. */
    void* (*MenuAdd)(void* parent, int32_t index, const char* name, const char* caption, int32_t isSubmenu,
                     intptr_t tag);
    void (*MenuSet)(void* item, const char* caption, int32_t enabled, int32_t checked, int32_t visible);
    void (*MenuRemove)(void* item);

    /* A key the adapter's widgets did not take: the IDE's shortcut, if any, runs. 1 when it did. */
    int32_t (*ExecuteShortCut)(uint16_t key, int32_t shift);

    /* Ends the IDE as its Quit command does, and runs the IDE's idle handlers once (for the tests'
     * probe, whose waits run inside the IDE's loop, where the IDE's own idle step does not). */
    void (*Quit)(void);
    void (*Idle)(void);
} TKavrinLazarusIDE;

/* The adapter's functions, as the IDE package finds them in the library. */
int32_t kavrin_lazarus_interface_version(void);
/* Loads the Kavrin package module beside the adapter and starts it; 0 when it failed, the reason
 * in kavrin_lazarus_error. The services are copied. */
int32_t kavrin_lazarus_start(const TKavrinLazarusIDE* ide);
const char* kavrin_lazarus_error(void);
/* The IDE closes: the package is shut down and unloaded, every view it showed is gone. */
void kavrin_lazarus_stop(void);

void kavrin_lazarus_editor_opened(const char* fileName);
void kavrin_lazarus_editor_activated(const char* fileName);
void kavrin_lazarus_editor_renamed(const char* oldName, const char* newName);
void kavrin_lazarus_editor_closed(const char* fileName);
void kavrin_lazarus_project_opened(const char* fileName);
void kavrin_lazarus_project_closed(void);

void kavrin_lazarus_menu_click(intptr_t tag);
/* A submenu is about to open: its items are brought up to date first. */
void kavrin_lazarus_menu_opening(intptr_t tag);

/* The IDE window of a form: its panel's widget (a QWidget*) is there, first or again after the
 * IDE re-created it; the widget is about to go; the window was shown or hidden; it became the
 * active window. */
void kavrin_lazarus_window_adopt(const char* formName, void* widget);
void kavrin_lazarus_window_release(const char* formName);
void kavrin_lazarus_window_shown(const char* formName, int32_t shown);
void kavrin_lazarus_window_activated(const char* formName);

#ifdef __cplusplus
}
#endif

#endif
