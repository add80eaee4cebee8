#include "ui/fonts.h"
#include "widgets/spaced_plain_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QFont>
#include <QTextDocument>
#include <tuple>

namespace {

// Every line is the font's size times the factor, wrapped lines too, at whatever width is asked.
TEST(SpacedPlainText, LinesAreTheFontSizeTimesTheFactor)
{
    const QList<std::tuple<double, double>> faces{{15, 1.45}, {14, 1.4}, {13.5, 1.45}};
    for (const auto &[size, factor] : faces) {
        const QFont font = Fonts::text(size);
        const double line = factor * font.pixelSize();
        SpacedPlainText text(u"one\ntwo\n<b>three</b>"_qs, font, factor, Qt::AlignLeft, true);
        EXPECT_EQ(text.text(), u"one\ntwo\n<b>three</b>"_qs);
        EXPECT_NEAR(text.heightForWidth(600), 3 * line, 1.0) << size;
        SpacedPlainText wrapped(QString(u"word "_qs).repeated(40), font, factor, Qt::AlignLeft, false);
        const int rows = qRound(wrapped.heightForWidth(200) / line);
        EXPECT_GT(rows, 3) << size;
        EXPECT_NEAR(wrapped.heightForWidth(200), rows * line, 1.0) << size;
        // Shown at a width, it paints the height it answered; asking about another leaves it.
        wrapped.resize(600, wrapped.heightForWidth(600));
        wrapped.show();
        wrapped.heightForWidth(200);
        EXPECT_EQ(wrapped.document()->textWidth(), 600);
        EXPECT_EQ(std::ceil(wrapped.document()->size().height()), wrapped.height());
    }
}

} // namespace
