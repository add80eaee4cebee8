/*
 * Checks where the scroll bar's parts lie, how a live bar answers the mouse, and how strongly an
 * empty check box stands out from its background. The geometry cases need no widget, as partRect
 * takes a filled style option. The live bar and the boxes are drawn with the application's style,
 * so their results depend on it.
 */
#include "text_contrast.h"
#include "ui/app_colors.h"
#include "ui/scroll_bar_look.h"

#include <climits>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The thumb's expected length follows from length * page / (maximum - minimum + page), and its
// offset from position over the range.
QStyleOptionSlider verticalBar(int minimum, int maximum, int page, int position, int length = 200)
{
    QStyleOptionSlider bar;
    bar.orientation = Qt::Vertical;
    bar.rect = QRect(0, 0, ScrollBarLook::thickness, length);
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.pageStep = page;
    bar.sliderPosition = position;
    return bar;
}

TEST(ScrollBarLook, TheThumbTakesItsShareOfTheWholeBarAndTheArrowsNone)
{
    struct Case
    {
        const char *name;
        QStyleOptionSlider bar;
        QRect thumb;
    };
    // Half a page: 200 * 100 / (100 + 100) gives a thumb of 100. The long list would get less than
    // a pixel, so the shortest thumb of 32 applies. INT_MAX - INT_MIN does not fit an int, yet the
    // thumb must still end at 168 + 32 = 200. A bar of 20 is filled whole instead of holding a
    // thumb of 32.
    const Case cases[] = {
        {"half a page at the top", verticalBar(0, 100, 100, 0), {0, 0, 10, 100}},
        {"half a page at the bottom", verticalBar(0, 100, 100, 100), {0, 100, 10, 100}},
        {"a long list keeps a thumb one can grab", verticalBar(0, 100000, 10, 0), {0, 0, 10, 32}},
        {"the widest range overflows nothing", verticalBar(INT_MIN, INT_MAX, 1, INT_MAX), {0, 168, 10, 32}},
        {"nothing to scroll", verticalBar(0, 0, 10, 0), {0, 0, 10, 200}},
        {"a bar shorter than the shortest thumb", verticalBar(0, 100, 1, 0, 20), {0, 0, 10, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScrollBarLook::partRect(c.bar, QStyle::SC_ScrollBarSlider), c.thumb);
        EXPECT_TRUE(ScrollBarLook::partRect(c.bar, QStyle::SC_ScrollBarAddLine).isEmpty());
        EXPECT_TRUE(ScrollBarLook::partRect(c.bar, QStyle::SC_ScrollBarSubLine).isEmpty());
        EXPECT_EQ(ScrollBarLook::partRect(c.bar, QStyle::SC_ScrollBarGroove), c.bar.rect);
    }
}

TEST(ScrollBarLook, ClicksBesideTheThumbPageAndDraggingItScrolls)
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 300);
    bar.setPageStep(100);
    bar.resize(bar.sizeHint().width(), 200);
    bar.show();
    // A width other than the look's own means another style laid out the bar, and the pixel
    // positions below would mean nothing.
    ASSERT_EQ(bar.width(), ScrollBarLook::thickness);

    // Where the arrow button stood, a click pages like any click below the thumb.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 195));
    EXPECT_EQ(bar.value(), 100);

    // The thumb is 200 * 100 / 400 = 50 long, leaving 150 to travel. At value 100 it starts at 50,
    // so its middle is 75. Dragging 50 pixels moves the value by 50 * 300 / 150 = 100.
    const QPoint thumb(5, 200 * 100 / 400 + 25);
    QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(&bar, thumb + QPoint(0, 50));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb + QPoint(0, 50));
    EXPECT_EQ(bar.value(), 200);
}

TEST(AppStyle, CheckBoxesShowOnEitherThemesSurfaces)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppColors::setDark(dark);
        for (const QRgb surface : {dark ? 0xFF080D1Au : 0xFFF8FAFCu, dark ? 0xFF131D33u : 0xFFFFFFFFu}) {
            QWidget page;
            page.setAutoFillBackground(true);
            QPalette palette = page.palette();
            palette.setColor(QPalette::Window, QColor::fromRgba(surface));
            page.setPalette(palette);
            auto *box = new QCheckBox(&page);
            box->move(10, 10);
            box->resize(box->sizeHint());
            page.resize(60, 40);
            const QImage picture = page.grab().toImage();
            // 1 is the ratio of two equal colours, so a box that cannot be seen leaves it there.
            double strongest = 1;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    strongest = std::max(strongest, contrastRatio(picture.pixel(x, y) | 0xFF000000u, surface));
            }
            EXPECT_GE(strongest, 3.0) << "the empty box hardly shows on " << std::hex << surface;
        }
    }
    // The flag is shared by the whole process and would carry over to later tests.
    AppColors::setDark(false);
}

} // namespace
