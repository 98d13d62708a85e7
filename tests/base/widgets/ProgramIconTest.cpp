#include "base/widgets/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Restores the icon theme settings of the process after a test.
class ThemeScope
{
public:
    ThemeScope()
        : m_paths(QIcon::themeSearchPaths())
        , m_name(QIcon::themeName())
        , m_fallback(QIcon::fallbackThemeName())
    {
    }
    ~ThemeScope()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setFallbackThemeName(m_fallback);
        QIcon::setThemeName(m_name);
    }
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;

private:
    QStringList m_paths;
    QString m_name;
    QString m_fallback;
};

TEST(ProgramIconTest, theInstalledThemeIconIsUsedAndTheDrawingElsewhere)
{
    const ThemeScope scope;
    // A theme folder as a desktop has it: the theme's index (which the
    // desktop's hicolor package brings) and the file the package installs,
    // as the build exported it.
    const QTemporaryDir icons;
    const QDir theme(icons.filePath(u"hicolor"_s));
    ASSERT_TRUE(theme.mkpath(u"48x48/apps"_s));
    QFile index(theme.filePath(u"index.theme"_s));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    const QString fileName = u"/48x48/apps/"_s + ProgramIcon::themeName() + u".png"_s;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TAVRIN_BINARY_DIR "/packaging/icons/hicolor") + fileName, theme.path() + fileName));
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setFallbackThemeName(u"hicolor"_s);
    QIcon::setThemeName(u"hicolor"_s);
    const QIcon installed = ProgramIcon::icon();
    EXPECT_EQ(installed.name(), ProgramIcon::themeName());
    EXPECT_FALSE(installed.pixmap(48, 48).isNull());

    const QTemporaryDir empty;
    QIcon::setThemeSearchPaths({empty.path()});
    QIcon::setThemeName(u"hicolor"_s);
    const QIcon drawn = ProgramIcon::icon();
    EXPECT_TRUE(drawn.name().isEmpty());
    EXPECT_EQ(drawn.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              ProgramIcon::draw(48));
}

TEST(ProgramIconTest, theScalableIconIsTheSameDrawing)
{
    const QByteArray svg = ProgramIcon::scalable();
    EXPECT_TRUE(svg.startsWith("<?xml"));
    // The bubble's colour at the centre of the drawing and in the file.
    const QImage image = ProgramIcon::draw(64);
    EXPECT_TRUE(svg.contains(QColor(image.pixel(32, 16)).name().toLatin1())) << svg.toStdString();
    EXPECT_EQ(image.pixelColor(29, 26), QColor(Qt::white)); // the middle dot
    EXPECT_EQ(svg.count("<circle"), 3);
    EXPECT_TRUE(svg.contains("cx=\"115.20\" cy=\"102.40\"")) << svg.toStdString(); // the middle dot at 256 units
}

} // namespace
