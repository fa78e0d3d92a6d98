// The window icon's lookup: the icon theme's icon when the theme has it, else the theme's files
// in the program's own prefix (a tree installed outside the folders the desktop looks in), else
// none.
#include "ApplicationIcon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace workbench::test {
namespace {

class ApplicationIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_prefix = QDir(m_dir.path()).canonicalPath();
        ASSERT_TRUE(QDir(m_prefix).mkpath(QStringLiteral("bin")));
    }
    QString bin() const { return m_prefix + QStringLiteral("/bin"); }
    void writeIcon(const QString& size, const QString& name, int pixels) const
    {
        const QString folder = m_prefix + QStringLiteral("/share/icons/hicolor/%1/apps").arg(size);
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage image(pixels, pixels, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir m_dir;
    QString m_prefix;
};

TEST_F(ApplicationIconTest, APrefixOutsideTheThemesFoldersGivesItsOwnIcons)
{
    // Ensures a name the theme lacks is found in share/icons/hicolor beside the program's bin/,
    // with every size there, and that other names' files are not taken.
    const QString name = QStringLiteral("org.kavrin.IconTest");
    writeIcon(QStringLiteral("16x16"), name, 16);
    writeIcon(QStringLiteral("48x48"), name, 48);
    writeIcon(QStringLiteral("32x32"), QStringLiteral("other"), 32);
    ASSERT_FALSE(QIcon::hasThemeIcon(name));

    const ApplicationIcon icon = ApplicationIcon::find(name, bin());
    EXPECT_EQ(icon.origin, m_prefix + QStringLiteral("/share/icons/hicolor"));
    EXPECT_EQ(icon.icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
}

TEST_F(ApplicationIconTest, WithoutIconsThereIsNone)
{
    // Ensures a build tree (no share/ beside bin/) and a prefix holding other names' icons give
    // no icon, so that the window keeps Qt's.
    const QString name = QStringLiteral("org.kavrin.IconTest");
    EXPECT_TRUE(ApplicationIcon::find(name, bin()).origin.isEmpty());
    writeIcon(QStringLiteral("16x16"), QStringLiteral("other"), 16);
    const ApplicationIcon icon = ApplicationIcon::find(name, bin());
    EXPECT_TRUE(icon.origin.isEmpty());
    EXPECT_TRUE(icon.icon.isNull());
}

} // namespace
} // namespace workbench::test
