// Projects read from .dproj files: personality, main source and files; adding a file writes a
// DCCReference relative to the project and saves atomically, a file renamed keeps its reference;
// unreadable projects are errors.
#include "QtPrinters.h"
#include "DprojProject.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace workbench::test {
namespace {

const char* const Project = R"(<?xml version="1.0" encoding="utf-8"?>
<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <MainSource>App.dpr</MainSource>
  </PropertyGroup>
  <ItemGroup>
    <DelphiCompile Include="App.dpr"><MainSource>MainSource</MainSource></DelphiCompile>
    <DCCReference Include="src\Main.pas"><Form>frmMain</Form></DCCReference>
    <BuildConfiguration Include="Base"/>
  </ItemGroup>
  <ProjectExtensions>
    <Borland.Personality>Delphi.Personality</Borland.Personality>
  </ProjectExtensions>
</Project>
)";

class DprojProjectTest : public testing::Test {
protected:
    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    }
    QStringList includes(const QString& fileName)
    {
        QFile file(fileName);
        file.open(QIODevice::ReadOnly);
        QDomDocument document;
        document.setContent(file.readAll());
        QStringList result;
        const QDomNodeList references = document.elementsByTagName(QStringLiteral("DCCReference"));
        for (int i = 0; i < references.size(); ++i)
            result << references.at(i).toElement().attribute(QStringLiteral("Include"));
        return result;
    }
    QTemporaryDir dir;
};

// What the package reads of a project: its file, personality, main source and files.
TEST_F(DprojProjectTest, ReadsPersonalityMainSourceAndFiles)
{
    const QString file = write(QStringLiteral("App.dproj"), Project);
    host::ComPtr<DprojProject> project = DprojProject::load(file);
    EXPECT_EQ(project->GetFileName(), file.toStdString());
    EXPECT_EQ(project->GetPersonality(), "Delphi.Personality");
    EXPECT_EQ(project->mainSource(), dir.filePath(QStringLiteral("App.dpr")));
    EXPECT_EQ(project->files(), QStringList{dir.filePath(QStringLiteral("src/Main.pas"))});
    EXPECT_TRUE(host::Supports<host::IOTAProject>(project.Get()));
}

// A file added is written after the last reference, relative to the project with backslashes,
// once; the project on disk is complete XML that reads back the same.
TEST_F(DprojProjectTest, AddFileWritesARelativeReferenceOnce)
{
    const QString file = write(QStringLiteral("App.dproj"), Project);
    host::ComPtr<DprojProject> project = DprojProject::load(file);
    int changes = 0;
    project->onChanged = [&] { ++changes; };
    QDir(dir.path()).mkpath(QStringLiteral("lib/deep"));
    const struct {
        QString path;
        QString include;
    } cases[] = {
        {dir.filePath(QStringLiteral("lib/deep/Unit2.pas")), QStringLiteral("lib\\deep\\Unit2.pas")},
        {dir.filePath(QStringLiteral("Unit3.pas")), QStringLiteral("Unit3.pas")},
        {QDir::cleanPath(dir.path() + QStringLiteral("/../Shared.pas")), QStringLiteral("..\\Shared.pas")},
    };
    QStringList expected{QStringLiteral("src\\Main.pas")};
    for (const auto& c : cases) {
        project->AddFile(c.path.toStdString(), true);
        expected << c.include;
        EXPECT_EQ(includes(file), expected) << c.path.toStdString();
    }
    project->AddFile(cases[0].path.toStdString(), true);
    EXPECT_EQ(includes(file), expected);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(DprojProject::load(file)->files().size(), 4);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".tmp")));
}

// A file of the project renamed keeps its reference, which names the new file relative to the
// project and keeps what it holds (its form); a file the project does not hold changes nothing.
TEST_F(DprojProjectTest, RenamedFileKeepsItsReference)
{
    const QString file = write(QStringLiteral("App.dproj"), Project);
    host::ComPtr<DprojProject> project = DprojProject::load(file);
    int changes = 0;
    project->onChanged = [&] { ++changes; };
    const struct {
        QString from;
        QString to;
        QString include;
    } cases[] = {
        {dir.filePath(QStringLiteral("src/Main.pas")), dir.filePath(QStringLiteral("src/Start.pas")), QStringLiteral("src\\Start.pas")},
        {dir.filePath(QStringLiteral("src/Start.pas")), QDir::cleanPath(dir.path() + QStringLiteral("/../units/Start.pas")),
         QStringLiteral("..\\units\\Start.pas")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(project->renameFile(c.from, c.to)) << c.to.toStdString();
        EXPECT_EQ(includes(file), QStringList{c.include});
        EXPECT_EQ(project->files(), QStringList{c.to});
    }
    EXPECT_EQ(changes, 2);
    QFile saved(file);
    saved.open(QIODevice::ReadOnly);
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("<Form>frmMain</Form>")) << text.constData();
    EXPECT_FALSE(project->renameFile(dir.filePath(QStringLiteral("src/Main.pas")), dir.filePath(QStringLiteral("X.pas"))));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(DprojProject::load(file)->files(), QStringList{cases[1].to});
}

// A project without references gets them in the group of its main source.
TEST_F(DprojProjectTest, FirstReferenceJoinsTheMainSourceGroup)
{
    QByteArray text(Project);
    text.replace(R"(<DCCReference Include="src\Main.pas"><Form>frmMain</Form></DCCReference>)", "");
    const QString file = write(QStringLiteral("App.dproj"), text);
    DprojProject::load(file)->AddFile(dir.filePath(QStringLiteral("A.pas")).toStdString(), true);
    QFile saved(file);
    saved.open(QIODevice::ReadOnly);
    QDomDocument document;
    document.setContent(saved.readAll());
    const QDomElement reference = document.elementsByTagName(QStringLiteral("DCCReference")).at(0).toElement();
    EXPECT_FALSE(reference.parentNode().firstChildElement(QStringLiteral("DelphiCompile")).isNull());
}

// Files that are not projects are errors that say so, never a half-read project.
TEST_F(DprojProjectTest, UnreadableProjectsAreErrors)
{
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {{"missing.dproj", {}}, {"broken.dproj", "<Project><ItemGroup>"}, {"other.dproj", "<Other/>"}};
    for (const auto& c : cases) {
        const QString file = c.text.isEmpty() ? dir.filePath(QString::fromLatin1(c.name))
                                              : write(QString::fromLatin1(c.name), c.text);
        EXPECT_THROW(DprojProject::load(file), rtl::Exception) << c.name;
    }
}

// A project that cannot be saved (its folder is gone) raises and keeps its files in memory.
TEST_F(DprojProjectTest, FailedSaveChangesNothing)
{
    QTemporaryDir gone;
    QFile source(gone.filePath(QStringLiteral("App.dproj")));
    source.open(QIODevice::WriteOnly);
    source.write(Project);
    source.close();
    host::ComPtr<DprojProject> project = DprojProject::load(source.fileName());
    gone.remove();
    int changes = 0;
    project->onChanged = [&] { ++changes; };
    EXPECT_THROW(project->AddFile(dir.filePath(QStringLiteral("B.pas")).toStdString(), true), rtl::Exception);
    const QString main = gone.filePath(QStringLiteral("src/Main.pas"));
    EXPECT_THROW(project->renameFile(main, gone.filePath(QStringLiteral("src/C.pas"))), rtl::Exception);
    EXPECT_EQ(project->files(), QStringList{main});
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace workbench::test
