#include "screenshots.h"

#include "text_contrast.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = QStringLiteral(APP_OUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    expectReadableTexts(widget, name);
}
