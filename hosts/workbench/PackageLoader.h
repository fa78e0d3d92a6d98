#pragma once
// Loads a package module into the workbench and takes it out again, in the order the package
// module fixes: load, unit start-up, Register; at unload the IDE's release of the package's
// wizards, unit shut-down, then the module is unloaded.
#include <QString>

#include <functional>

namespace workbench {

class PackageLoader {
public:
    PackageLoader() = default;
    ~PackageLoader();
    PackageLoader(const PackageLoader&) = delete;
    PackageLoader& operator=(const PackageLoader&) = delete;

    // The package in the workbench's plug-in folder (lib/kavrin beside the program's bin).
    static QString defaultPackagePath();

    // Loads and starts the package; false with the reason in error() when it cannot be loaded or
    // a step fails (a module whose start-up failed is shut down and unloaded again).
    bool load(const QString& fileName);
    // Releases the wizards (through releaseWizards), shuts the units down and unloads.
    void unload();

    bool loaded() const { return m_handle != nullptr; }
    QString fileName() const { return m_fileName; }
    QString description() const { return m_description; }
    QString error() const { return m_error; }

    // How the IDE lets go of the package's wizards before shut-down.
    std::function<void()> releaseWizards;

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    QString m_fileName;
    QString m_description;
    QString m_error;
};

} // namespace workbench
