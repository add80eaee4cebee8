/*
 * Checks the app icon widget together with the icon service, and the mapping from category names
 * to glyphs. The fixture swaps the icon source for a coroutine that notes which programs were
 * asked for and answers with a red PNG, and it counts the service's change signals as batches.
 * Tests build an icon, wait for a batch and then see whether the image is shown. The service is
 * one shared instance, so it is reset around each test.
 */
#include "await.h"
#include "platform/platform_caps.h"
#include "services/app_icon_service.h"
#include "test_environment.h"
#include "ui/material_icons.h"
#include "widgets/app_icon.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

// Encodes in memory through a QBuffer. The picture is 16 by 8 on purpose useful: a square icon
// must not take over its shape.
QByteArray png(QColor colour)
{
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class AppIconTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        PlatformCaps::forceFormForTests(DesktopOs::linux);
        AppIconService::resetForTests();
        AppIconService::instance().setIconSource(
            [this](QStringList programs) -> QCoro::Task<QMap<QString, QByteArray>> {
                asked.append(programs);
                QMap<QString, QByteArray> answer;
                for (const QString &program : programs) {
                    // This program is left out of the answer altogether, which is how the source
                    // reports that it has no icon.
                    if (program != u"plain"_s)
                        answer.insert(program, png(Qt::red));
                }
                co_return answer;
            });
        QObject::connect(
            &AppIconService::instance(), &AppIconService::changed, &AppIconService::instance(), [this] { ++batches; });
    }
    void TearDown() override
    {
        AppIconService::resetForTests();
        TestEnvironment::TearDown();
    }

    QStringList asked;
    int batches = 0;
};

TEST_F(AppIconTest, CornersDefaultToTwentyTwoHundredthsOfTheSize)
{
    // 32 times 0.22 gives 7.04; an explicit radius, as in the next check, replaces that default.
    EXPECT_DOUBLE_EQ(AppIcon({.size = 32}).cornerRadius(), 7.04);
    EXPECT_DOUBLE_EQ(AppIcon({.size = 28, .radius = 7}).cornerRadius(), 7);
}

TEST_F(AppIconTest, AsksOncePerPackageAndShowsTheImageWhenItArrives)
{
    AppIcon icon({.package = u"firefox"_s, .emoji = u"🚫"_s, .fallbackIcon = MaterialIcons::block, .size = 52});
    EXPECT_EQ(icon.size(), QSize(52, 52));
    // The answer comes asynchronously, so a new icon starts with its fallback.
    EXPECT_FALSE(icon.showsImage());
    ASSERT_TRUE(waitUntil([&] { return batches == 1; }));
    EXPECT_EQ(asked, QStringList{u"firefox"_s});
    EXPECT_TRUE(icon.showsImage());
    EXPECT_EQ(icon.size(), QSize(52, 52)) << "the square keeps its size";

    // Asking for the same package again must not reach the source, which is why firefox appears
    // once in the list below.
    icon.setDescription({.package = u"firefox"_s, .size = 52});
    icon.setDescription({.package = u"plain"_s, .size = 52});
    // A batch is announced even when the answer holds no icon for the program, so waiting on the
    // count works here too.
    ASSERT_TRUE(waitUntil([&] { return batches == 2; }));
    EXPECT_EQ(asked, (QStringList{u"firefox"_s, u"plain"_s}));
    EXPECT_FALSE(icon.showsImage()) << "a program without an icon keeps its fallback";
}

TEST_F(AppIconTest, EmptyPackageAsksNothing)
{
    AppIcon icon({.emoji = u"🔒"_s, .size = 18});
    // Gives a queued request the chance to run; without it the empty list would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(icon.showsImage());
}

TEST_F(AppIconTest, CategoryGlyphsTakeTheFirstMatchWithoutCase)
{
    // The first entry matches both social and video and must give the forum glyph, so the order of
    // the checks matters. An empty or unknown category ends at the general apps glyph.
    const QList<std::pair<QString, char16_t>> cases{
        {u"Social Video"_s, MaterialIcons::forum},
        {u"VIDEO"_s, MaterialIcons::playCircle},
        {u"Entertainment"_s, MaterialIcons::playCircle},
        {u"Games"_s, MaterialIcons::sportsEsports},
        {u"Shopping"_s, MaterialIcons::shoppingBag},
        {u"News"_s, MaterialIcons::newspaper},
        {u"Browser"_s, MaterialIcons::publicGlobe},
        {u"web"_s, MaterialIcons::publicGlobe},
        {u"Music & Audio"_s, MaterialIcons::musicNote},
        {u"Messaging"_s, MaterialIcons::chatBubble},
        {u"Chat"_s, MaterialIcons::chatBubble},
        {QString(), MaterialIcons::apps},
        {u"Productivity"_s, MaterialIcons::apps},
    };
    for (const auto &[category, glyph] : cases)
        EXPECT_EQ(appCategoryIcon(category), glyph) << category.toStdString();
}

} // namespace
