/*
 * Checks fields as the user sees them, from rendered pixels and laid-out geometry instead of style
 * settings. The theme check samples a grabbed picture of the window, while the other two compare
 * positions inside the field. The widgets must be shown and laid out beforehand, or the
 * measurements mean nothing.
 */
#include "field_checks.h"

#include "ui/app_colors.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

QColor shownFieldFill(QWidget &window, const QWidget &field)
{
    const QImage shot = window.grab().toImage();
    // The sample sits half way across and 4 pixels below the top edge, to hit the fill and not the
    // border or text.
    const QPoint at = field.mapTo(&window, QPoint(field.width() / 2, 4));
    const qreal scale = shot.devicePixelRatio();
    // The picture is in device pixels. A field 200 wide at (10, 20) gives the point (110, 24),
    // which at a scale of 2 is pixel (220, 48).
    return shot.pixelColor(QPoint(int(at.x() * scale), int(at.y() * scale)));
}

void expectFieldInTheme(QWidget &window, const QWidget &field, const std::string &what)
{
    // A hidden field is not painted, so the sample would show what lies behind it.
    ASSERT_TRUE(field.isVisible()) << what;
    const QColor fill = shownFieldFill(window, field);
    // Lightness runs from 0 to 255, and values from 80 to 200 fail in both themes, so a
    // half-applied style is noticed.
    if (AppColors::isDark())
        EXPECT_LT(fill.lightness(), 80) << what << ": " << fill.name().toStdString() << " in the dark theme";
    else
        EXPECT_GT(fill.lightness(), 200) << what << ": " << fill.name().toStdString() << " in the light theme";
}

void expectSearchFieldParts(const QLineEdit &field, const QAbstractButton *clear)
{
    const auto *icon = field.findChild<const QWidget *>(QStringLiteral("search_field_icon"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_LT(icon->geometry().left(), 20) << "the search icon sits at the start";
    EXPECT_LT(icon->geometry().right(), field.textMargins().left()) << "the text starts after the icon";
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear search"));
    // The button has to be there even for an empty field, but hidden.
    EXPECT_EQ(clear->isVisible(), !field.text().isEmpty());
    EXPECT_GT(clear->geometry().left(), field.width() / 2) << "the clear button sits at the end";
}

int expectWholeTextShown(const QPlainTextEdit &field, const std::string &what)
{
    EXPECT_TRUE(field.isVisible()) << what;
    int lines = 0;
    // Wrapped lines count too: a paragraph broken over three lines and a short one give 4.
    for (QTextBlock block = field.document()->firstBlock(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    QTextCursor start(field.document());
    QTextCursor end(field.document());
    end.movePosition(QTextCursor::End);
    // Cursor rectangles are relative to the viewport, so a negative top means the text is scrolled
    // down.
    const QRect first = field.cursorRect(start);
    const QRect last = field.cursorRect(end);
    EXPECT_GE(first.top(), 0) << what << ": the first line is scrolled away";
    EXPECT_LE(last.bottom(), field.viewport()->height()) << what << ": the last line is cut off";
    if (const QWidget *holder = field.parentWidget()) {
        EXPECT_TRUE(holder->rect().contains(field.geometry())) << what << ": the field sticks out of what holds it";
    }
    return lines;
}
