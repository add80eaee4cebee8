#include "both_themes_check.h"

#include "text_contrast.h"
#include "ui/app_colors.h"
#include "ui/theme_fade.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString textKey(bool dark, const FaintText &text)
{
    return (dark ? u'd' : u'l') + text.where + u'\n' + text.text;
}

// What the tests of one suite measured: the texts that read in pictures drawn in their theme, and
// the faint texts found after a switch, judged when the suite ends (a suite's tests, or the
// instances of a test over the themes, may draw a view in each theme).
struct SuiteTexts
{
    QSet<QString> readInOwnTheme;
    struct Switched
    {
        bool dark;
        QString name;
        FaintText text;
    };
    QList<Switched> faintAfterSwitch;
};

SuiteTexts &suiteTexts()
{
    static SuiteTexts texts;
    return texts;
}

class SwitchedThemeReport final : public ::testing::EmptyTestEventListener
{
    void OnTestSuiteStart(const ::testing::TestSuite &) override { suiteTexts() = {}; }
    // Listeners hear a suite's end in reverse order, so the failures reach the result printer.
    void OnTestSuiteEnd(const ::testing::TestSuite &) override
    {
        const SuiteTexts texts = std::exchange(suiteTexts(), {});
        for (const SuiteTexts::Switched &found : texts.faintAfterSwitch)
            if (!texts.readInOwnTheme.contains(textKey(found.dark, found.text)))
                ADD_FAILURE() << faintTextMessage(found.name, found.text);
    }
};

void listenForSuiteEnds()
{
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new SwitchedThemeReport);
        return true;
    }();
    Q_UNUSED(listening);
}

// A fade of a theme change lays a picture of the old colours over the texts: while they are
// measured it is set aside, and shown again after.
class FadesSetAside final
{
    Q_DISABLE_COPY_MOVE(FadesSetAside)

public:
    explicit FadesSetAside(QWidget &widget)
    {
        for (ThemeFade *fade : widget.findChildren<ThemeFade *>()) {
            if (fade->isVisible()) {
                fade->hide();
                m_fades.append(fade);
            }
        }
    }
    ~FadesSetAside()
    {
        for (const QPointer<ThemeFade> &fade : std::as_const(m_fades))
            if (fade)
                fade->show();
    }
    bool any() const { return !m_fades.isEmpty(); }

private:
    QList<QPointer<ThemeFade>> m_fades;
};

// The application in the other theme while it lasts: the palette and every followed colour change
// at once, and what views post on the change (a refresh, a layout, a rebuilt part shown) is
// delivered before the picture. Timers do not run, so the test's clock and pending work stay put.
class OtherTheme final
{
    Q_DISABLE_COPY_MOVE(OtherTheme)

public:
    OtherTheme()
        : m_dark(AppColors::isDark())
    {
        switchTo(!m_dark);
    }
    ~OtherTheme() { switchTo(m_dark); }

private:
    static void switchTo(bool dark)
    {
        AppColors::setDark(dark);
        QCoreApplication::sendPostedEvents();
    }

    bool m_dark;
};

} // namespace

QList<FaintText> faintTextsInOtherTheme(QWidget &widget, QPixmap &picture)
{
    const FadesSetAside fades(widget);
    const OtherTheme other;
    picture = widget.grab();
    return faintTexts(widget, picture.toImage());
}

QPixmap checkTextsInBothThemes(QWidget &widget, const QPixmap &picture, const QString &name)
{
    listenForSuiteEnds();
    SuiteTexts &texts = suiteTexts();
    const bool dark = AppColors::isDark();
    {
        const FadesSetAside fades(widget);
        const QString ownName = name + (dark ? u" (dark)"_s : u" (light)"_s);
        for (const FaintText &text : measuredTexts(widget, fades.any() ? widget.grab().toImage() : picture.toImage())) {
            if (isFaint(text))
                ADD_FAILURE() << faintTextMessage(ownName, text);
            else
                texts.readInOwnTheme.insert(textKey(dark, text));
        }
    }
    QPixmap switched;
    // Judged when the suite ends, so the message names the test that drew it.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString switchedName = (test ? QString::fromUtf8(test->name()) + u": "_s : QString()) + name
        + (dark ? u" (switched to light)"_s : u" (switched to dark)"_s);
    for (const FaintText &text : faintTextsInOtherTheme(widget, switched))
        texts.faintAfterSwitch.append({!dark, switchedName, text});
    return switched;
}
