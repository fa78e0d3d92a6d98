#include "DprojProject.h"

#include "rtl/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace workbench {

namespace {

const QString DefaultPersonality = QStringLiteral("Delphi.Personality");

// The direct children of aParent named aName.
QList<QDomElement> childElements(const QDomNode& parent, const QString& name)
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        result.push_back(e);
    return result;
}

QList<QDomElement> references(const QDomDocument& document)
{
    QList<QDomElement> result;
    for (const QDomElement& group : childElements(document.documentElement(), QStringLiteral("ItemGroup")))
        result += childElements(group, QStringLiteral("DCCReference"));
    return result;
}

QString fromInclude(QString include)
{
    return include.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

DprojProject::DprojProject(QString fileName, QDomDocument document)
    : m_fileName(std::move(fileName)), m_document(std::move(document))
{
    const QDomElement extensions = m_document.documentElement().firstChildElement(QStringLiteral("ProjectExtensions"));
    const QDomElement personality = extensions.firstChildElement(QStringLiteral("Borland.Personality"));
    m_personality = personality.isNull() ? DefaultPersonality : personality.text().trimmed();
}

host::ComPtr<DprojProject> DprojProject::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception("Cannot open the project " + fileName.toStdString() + ": " +
                             file.errorString().toStdString());
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(file.readAll(), false, &error, &line, &column))
        throw rtl::Exception("The project " + fileName.toStdString() + " is not valid XML (line " +
                             std::to_string(line) + "): " + error.toStdString());
    if (document.documentElement().tagName() != QLatin1String("Project"))
        throw rtl::Exception("The file " + fileName.toStdString() + " is not a project.");
    return host::ComPtr<DprojProject>(new DprojProject(QFileInfo(fileName).absoluteFilePath(), std::move(document)));
}

QString DprojProject::directory() const
{
    return QFileInfo(m_fileName).absolutePath();
}

QString DprojProject::name() const
{
    return QFileInfo(m_fileName).completeBaseName();
}

QString DprojProject::absolutePath(const QString& include) const
{
    return QDir::cleanPath(QDir(directory()).absoluteFilePath(fromInclude(include)));
}

QString DprojProject::relativeInclude(const QString& fileName) const
{
    QString relative = QDir(directory()).relativeFilePath(QFileInfo(fileName).absoluteFilePath());
    return relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString DprojProject::mainSource() const
{
    const QDomElement root = m_document.documentElement();
    for (const QDomElement& group : childElements(root, QStringLiteral("PropertyGroup"))) {
        const QDomElement main = group.firstChildElement(QStringLiteral("MainSource"));
        if (!main.isNull() && !main.text().trimmed().isEmpty())
            return absolutePath(main.text().trimmed());
    }
    return {};
}

QStringList DprojProject::files() const
{
    QStringList result;
    for (const QDomElement& reference : references(m_document))
        result << absolutePath(reference.attribute(QStringLiteral("Include")));
    return result;
}

void DprojProject::AddFile(const std::string& aFileName, bool aIsUnitOrForm)
{
    static_cast<void>(aIsUnitOrForm);
    const QString path = QDir::cleanPath(QFileInfo(QString::fromStdString(aFileName)).absoluteFilePath());
    if (files().contains(path))
        return;

    // Changed on a copy, which replaces the document only once it is on disk.
    QDomDocument document = m_document.cloneNode(true).toDocument();
    QDomElement root = document.documentElement();
    QList<QDomElement> existing = references(document);
    QDomElement reference = document.createElement(QStringLiteral("DCCReference"));
    reference.setAttribute(QStringLiteral("Include"), relativeInclude(path));
    if (!existing.isEmpty()) {
        existing.back().parentNode().insertAfter(reference, existing.back());
    } else {
        QDomElement group;
        for (QDomElement g : childElements(root, QStringLiteral("ItemGroup")))
            if (!g.firstChildElement(QStringLiteral("DelphiCompile")).isNull())
                group = g;
        if (group.isNull()) {
            group = document.createElement(QStringLiteral("ItemGroup"));
            QDomElement after = childElements(root, QStringLiteral("PropertyGroup")).value(0);
            if (after.isNull())
                root.insertBefore(group, root.firstChild());
            else
                root.insertAfter(group, after);
        }
        group.appendChild(reference);
    }
    save(document);
    m_document = document;
    if (onChanged)
        onChanged();
}

bool DprojProject::renameFile(const QString& oldName, const QString& newName)
{
    const QString oldPath = QDir::cleanPath(QFileInfo(oldName).absoluteFilePath());
    QDomDocument document = m_document.cloneNode(true).toDocument();
    bool found = false;
    for (QDomElement reference : references(document))
        if (absolutePath(reference.attribute(QStringLiteral("Include"))) == oldPath) {
            reference.setAttribute(QStringLiteral("Include"), relativeInclude(newName));
            found = true;
        }
    if (!found)
        return false;
    save(document);
    m_document = document;
    if (onChanged)
        onChanged();
    return true;
}

void DprojProject::save(const QDomDocument& document)
{
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw rtl::Exception("Cannot save the project " + m_fileName.toStdString() + ": " +
                             file.errorString().toStdString());
    QByteArray text = document.toByteArray(2);
    if (!text.startsWith("<?xml"))
        text.prepend("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    file.write(text);
    if (!file.commit())
        throw rtl::Exception("Cannot save the project " + m_fileName.toStdString() + ": " +
                             file.errorString().toStdString());
}

} // namespace workbench
