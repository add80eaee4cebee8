#include "both_themes_check.h"
#include "ui/app_colors.h"
#include "ui/app_theme.h"
#include "ui/theme_fade.h"
#include "ui/themed_color.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

class BothThemesCheckTest : public ::testing::Test
{
protected:
    void TearDown() override { AppColors::setDark(true); }

    // A page with one label on the theme's page colour.
    QLabel *page(QWidget &window, const QString &text)
    {
        window.resize(320, 120);
        auto *label = new QLabel(text);
        label->setObjectName(u"label"_s);
        (new QVBoxLayout(&window))->addWidget(label);
        window.show();
        return label;
    }
};

// The texts are measured as they look in the other theme, and the page is back in its own theme
// after: a colour that follows the theme reads in both, one fixed for a theme fades out in the other.
TEST_F(BothThemesCheckTest, MeasuresTheOtherThemeAndComesBack)
{
    struct Case
    {
        const char *name;
        bool dark;
        bool follows;
        QRgb fixed;
        bool faintInOther;
    };
    const Case cases[] = {
        {"following, from dark", true, true, 0, false},
        {"following, from light", false, true, 0, false},
        {"white, from dark", true, false, 0xFFFFFFFF, true},
        {"near-black, from light", false, false, 0xFF0F172A, true},
        {"the green accent, from dark", true, false, 0xFF10B981, true},
        {"a dark blue, from dark", true, false, 0xFF2563EB, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppColors::setDark(c.dark);
        QWidget window;
        QLabel *label = page(window, u"Readable in its own theme"_s);
        if (c.follows)
            ThemedColor::follow(label, QPalette::WindowText, [] { return AppColors::pick(0xFFFFFFFF, 0xFF0F172A); });
        else
            ThemedColor::fix(label, QPalette::WindowText, QColor::fromRgba(c.fixed));
        const QColor own = label->palette().color(QPalette::WindowText);

        QPixmap picture;
        const QList<FaintText> faint = faintTextsInOtherTheme(window, picture);
        ASSERT_EQ(faint.size(), c.faintInOther ? 1 : 0);
        if (c.faintInOther) {
            EXPECT_EQ(faint.first().text, label->text());
            EXPECT_LT(faint.first().ratio, 3.0);
        }
        const QRgb otherPage = (c.dark ? AppTheme::lightTheme() : AppTheme::darkTheme()).pageBackground;
        EXPECT_EQ(picture.toImage().pixel(1, 1) | 0xFF000000, otherPage) << "the picture shows the other theme";
        EXPECT_EQ(AppColors::isDark(), c.dark);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), own);
        EXPECT_TRUE(faintTexts(window).isEmpty());
    }
}

// A fade of a theme change shows the old picture over the page: the texts under it are measured,
// and the fade is shown again after.
TEST_F(BothThemesCheckTest, AFadeOverThePageIsSetAside)
{
    QWidget window;
    QLabel *label = page(window, u"Under a fade"_s);
    ThemedColor::follow(label, QPalette::WindowText, [] { return AppColors::pick(0xFFFFFFFF, 0xFF0F172A); });
    // The fade's picture shows the page without its text, so a measure through it finds no strokes.
    label->hide();
    ThemeFade *fade = ThemeFade::over(&window);
    label->show();
    ASSERT_FALSE(faintTexts(window).isEmpty());

    QPixmap picture;
    EXPECT_TRUE(faintTextsInOtherTheme(window, picture).isEmpty());
    EXPECT_TRUE(fade->isVisible());
}

} // namespace
