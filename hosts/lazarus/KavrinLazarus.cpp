// The adapter's entry points (KavrinLazarus.h). Each is a fence: whatever the package or Qt
// throws is caught here and reported on standard error, and the IDE carries on.
#include "KavrinLazarus.h"

#include "LazarusDesktop.h"
#include "LazarusHost.h"
#include "LazarusIDE.h"
#include "LazarusMenus.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <dlfcn.h>

namespace {

std::unique_ptr<lazarus::LazarusHost> Host;
std::string Error;

template <class F>
void Fenced(const char* where, F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Kavrin: %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "Kavrin: %s: unknown error\n", where);
    }
}

std::string Text(const char* text)
{
    return text ? text : "";
}

// The tests' probe ($KAVRIN_LAZARUS_PROBE, a library linked with this one) starts once the IDE's
// event loop runs; it drives the IDE from inside and ends it.
void StartProbe()
{
    const QByteArray path = qgetenv("KAVRIN_LAZARUS_PROBE");
    if (path.isEmpty())
        return;
    void* probe = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    auto run = probe ? reinterpret_cast<void (*)(lazarus::LazarusHost*)>(dlsym(probe, "kavrin_lazarus_probe")) : nullptr;
    if (!run) {
        const char* reason = dlerror();
        std::fprintf(stderr, "Kavrin: cannot start the probe %s: %s\n", path.constData(), reason ? reason : "no entry");
        // The session was for the probe alone: it ends.
        QTimer::singleShot(0, qApp, [] {
            if (Host && Host->services().Quit)
                Host->services().Quit();
        });
        return;
    }
    QTimer::singleShot(0, qApp, [run] {
        if (Host)
            run(Host.get());
    });
}

} // namespace

extern "C" {

int32_t kavrin_lazarus_interface_version(void)
{
    return KAVRIN_LAZARUS_INTERFACE_VERSION;
}

int32_t kavrin_lazarus_start(const TKavrinLazarusIDE* ide)
{
    int32_t result = 0;
    Error.clear();
    Fenced("start", [&] {
        if (Host) {
            result = 1;
            return;
        }
        if (!ide || ide->Size != static_cast<int32_t>(sizeof(TKavrinLazarusIDE))) {
            Error = "The IDE package and the Kavrin library do not agree on the interface (services of " +
                    std::to_string(ide ? ide->Size : 0) + " bytes, " + std::to_string(sizeof(TKavrinLazarusIDE)) +
                    " expected): rebuild the IDE with the package that came with the library.";
            return;
        }
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            Error = "Kavrin needs the IDE built with the Qt 5 widgetset (lazbuild --ws=qt5).";
            return;
        }
        auto host = std::make_unique<lazarus::LazarusHost>(*ide);
        if (!host->start()) {
            Error = host->error().toStdString();
            return;
        }
        Host = std::move(host);
        StartProbe();
        result = 1;
    });
    if (!result && Error.empty())
        Error = "The Kavrin library could not start.";
    return result;
}

const char* kavrin_lazarus_error(void)
{
    return Error.c_str();
}

void kavrin_lazarus_stop(void)
{
    Fenced("stop", [] {
        if (Host)
            Host->stop();
        Host.reset();
    });
}

void kavrin_lazarus_editor_opened(const char* fileName)
{
    Fenced("editor opened", [&] {
        if (Host)
            Host->ide().editorOpened(Text(fileName));
    });
}

void kavrin_lazarus_editor_activated(const char* fileName)
{
    Fenced("editor activated", [&] {
        if (Host)
            Host->ide().editorActivated(Text(fileName));
    });
}

void kavrin_lazarus_editor_renamed(const char* oldName, const char* newName)
{
    Fenced("editor renamed", [&] {
        if (Host)
            Host->ide().editorRenamed(Text(oldName), Text(newName));
    });
}

void kavrin_lazarus_editor_closed(const char* fileName)
{
    Fenced("editor closed", [&] {
        if (Host)
            Host->ide().editorClosed(Text(fileName));
    });
}

void kavrin_lazarus_project_opened(const char*)
{
    Fenced("project opened", [] {
        if (Host)
            Host->ide().projectOpened();
    });
}

void kavrin_lazarus_project_closed(void)
{
    Fenced("project closed", [] {
        if (Host)
            Host->ide().projectClosed();
    });
}

void kavrin_lazarus_menu_click(intptr_t tag)
{
    Fenced("menu click", [&] {
        if (Host)
            Host->menus().click(tag);
    });
}

void kavrin_lazarus_menu_opening(intptr_t tag)
{
    Fenced("menu opening", [&] {
        if (Host)
            Host->menus().opening(tag);
    });
}

void kavrin_lazarus_window_adopt(const char* formName, void* widget)
{
    Fenced("window adopt", [&] {
        if (Host)
            Host->desktop().adopt(Text(formName), static_cast<QWidget*>(widget));
    });
}

void kavrin_lazarus_window_release(const char* formName)
{
    Fenced("window release", [&] {
        if (Host)
            Host->desktop().release(Text(formName));
    });
}

void kavrin_lazarus_window_shown(const char* formName, int32_t shown)
{
    Fenced("window shown", [&] {
        if (Host)
            Host->desktop().shown(Text(formName), shown != 0);
    });
}

void kavrin_lazarus_window_activated(const char* formName)
{
    Fenced("window activated", [&] {
        if (Host)
            Host->desktop().activated(Text(formName));
    });
}

} // extern "C"
