#pragma once
// A project read from a .dproj file (MSBuild XML, read and written with Qt's DOM classes): its
// main source, its personality (ProjectExtensions/Borland.Personality) and its files (the
// DCCReference items). Adding a file writes a DCCReference item whose path is relative to the
// project folder, with the backslash delimiters the format uses, and saves the file atomically.
#include "host/TNotifierList.h"
#include "host/IOTAModule.h"
#include "host/TInterfacedImpl.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace workbench {

class DprojProject : public host::TInterfacedImpl<host::IOTAProject> {
public:
    // Reads the project; raises rtl::Exception saying why when the file cannot be read or is
    // not a project.
    static host::ComPtr<DprojProject> load(const QString& fileName);

    int GetModuleFileCount() override { return 0; }
    host::ComPtr<host::IOTAEditor> GetModuleFileEditor(int) override { return nullptr; }
    int AddNotifier(host::IOTANotifier* aNotifier) override { return m_notifiers.Add(aNotifier); }
    void RemoveNotifier(int aIndex) override { m_notifiers.Remove(aIndex); }
    std::string GetFileName() override { return m_fileName.toStdString(); }
    std::string GetPersonality() override { return m_personality.toStdString(); }
    // Adds the file unless the project holds it already; raises rtl::Exception when the project
    // cannot be saved (it then stays as it was on disk and in memory).
    void AddFile(const std::string& aFileName, bool aIsUnitOrForm) override;
    // The reference to a file of the project follows it to its new name: the DCCReference item
    // names the new file (relative, as AddFile writes it) and keeps the rest of what it holds,
    // and the project is saved. False when the project holds no such file; raises rtl::Exception
    // when the project cannot be saved (it then stays as it was on disk and in memory).
    bool renameFile(const QString& oldName, const QString& newName);

    QString fileName() const { return m_fileName; }
    QString directory() const;
    QString personality() const { return m_personality; }
    // The main source (the .dpr) as a full path; empty when the project names none.
    QString mainSource() const;
    // The files of the DCCReference items as full paths, in the order of the project.
    QStringList files() const;
    // The project's name: its file name without folder and extension.
    QString name() const;

    // Told after the project's files changed.
    std::function<void()> onChanged;

private:
    DprojProject(QString fileName, QDomDocument document);
    QString absolutePath(const QString& include) const;
    QString relativeInclude(const QString& fileName) const;
    void save(const QDomDocument& document);

    QString m_fileName;
    QDomDocument m_document;
    QString m_personality;
    host::TNotifierList<host::IOTANotifier> m_notifiers;
};

} // namespace workbench
