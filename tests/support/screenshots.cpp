/*
 * Saves a widget's picture in the current theme and in the other one. A failed save is reported
 * without ending the test.
 */
#include "screenshots.h"

#include "both_themes_check.h"
#include "ui/app_colors.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = QStringLiteral(APP_OUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QPixmap picture = widget.grab();
    EXPECT_TRUE(picture.save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    // Names the theme not in force now: while the app is dark, "home" gives "home.light".
    const QString otherName = name + (AppColors::isDark() ? QStringLiteral(".light") : QStringLiteral(".dark"));
    const QPixmap other = checkTextsInBothThemes(widget, picture, name);
    EXPECT_TRUE(other.save(folder + u'/' + otherName + QStringLiteral(".png"))) << otherName.toStdString();
}
