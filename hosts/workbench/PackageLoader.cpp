#include "PackageLoader.h"

#include "package/PackageEntryPoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace workbench {

PackageLoader::~PackageLoader()
{
    unload();
}

QString PackageLoader::defaultPackagePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/kavrin/") +
                           QStringLiteral(KAVRIN_PACKAGE_FILE_NAME));
}

void* PackageLoader::symbol(const char* name)
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

bool PackageLoader::load(const QString& fileName)
{
    if (m_handle) {
        m_error = QStringLiteral("A package is loaded already.");
        return false;
    }
    m_error.clear();
    m_fileName = fileName;
    m_handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        m_error = QStringLiteral("Cannot load %1: %2").arg(fileName, QString::fromLocal8Bit(reason ? reason : "unknown error"));
        return false;
    }
    auto initialize = reinterpret_cast<TKavrinPackageStep>(symbol(KAVRIN_PACKAGE_INITIALIZE));
    auto registerPackage = reinterpret_cast<TKavrinPackageStep>(symbol(KAVRIN_PACKAGE_REGISTER));
    auto finalize = reinterpret_cast<TKavrinPackageStep>(symbol(KAVRIN_PACKAGE_FINALIZE));
    if (!initialize || !registerPackage || !finalize) {
        m_error = QStringLiteral("%1 is not a package: it lacks its entry points.").arg(fileName);
        dlclose(m_handle);
        m_handle = nullptr;
        return false;
    }
    if (auto description = reinterpret_cast<TKavrinPackageDescription>(symbol(KAVRIN_PACKAGE_DESCRIPTION)))
        if (const char* text = description())
            m_description = QString::fromUtf8(text);
    if (!initialize()) {
        m_error = QStringLiteral("The start-up of %1 failed.").arg(fileName);
        finalize();
        dlclose(m_handle);
        m_handle = nullptr;
        return false;
    }
    if (!registerPackage()) {
        m_error = QStringLiteral("%1 could not register.").arg(fileName);
        unload();
        return false;
    }
    return true;
}

void PackageLoader::unload()
{
    if (!m_handle)
        return;
    if (releaseWizards)
        releaseWizards();
    if (auto finalize = reinterpret_cast<TKavrinPackageStep>(symbol(KAVRIN_PACKAGE_FINALIZE)))
        finalize();
    dlclose(m_handle);
    m_handle = nullptr;
}

} // namespace workbench
