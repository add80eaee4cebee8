#include "ui/fonts.h"
#include "ui/tabular_figures.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Every digit takes the widest digit's place; other text keeps its own advance, a lone character
// the advance of its glyph.
double plainTabularWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    double cell = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        cell = qMax(cell, metrics.horizontalAdvance(QChar(digit)));
    const auto otherAdvance = [&](const QString &other) {
        return other.size() == 1 ? metrics.horizontalAdvance(other.front()) : metrics.horizontalAdvance(other);
    };
    double total = 0;
    QString other;
    for (const QChar character : text) {
        if (!character.isDigit()) {
            other += character;
            continue;
        }
        total += otherAdvance(other) + cell;
        other.clear();
    }
    return total + otherAdvance(other);
}

} // namespace

// Measurements are kept per font, so fonts that differ only in size or weight must not share them,
// and a second asking or another thread must get the same answer.
TEST(TabularFigures, EachFontMeasuresItsOwnFiguresOnEveryThread)
{
    const QFont fonts[] = {Fonts::text(12), Fonts::text(28, 800), Fonts::text(28, 400), Fonts::text(28, 800, -1.5)};
    const QString texts[] = {u"12:34"_s, u"1:00:00"_s, u"ends 10m"_s, u"7"_s, QString()};
    for (const QFont &font : fonts) {
        for (const QString &text : texts) {
            const double expected = plainTabularWidth(font, text);
            EXPECT_NEAR(TabularFigures::width(font, text), expected, 1e-9) << text.toStdString();
            EXPECT_NEAR(TabularFigures::width(font, text), expected, 1e-9) << text.toStdString();
            double elsewhere = -1;
            std::thread([&] { elsewhere = TabularFigures::width(font, text); }).join();
            EXPECT_NEAR(elsewhere, expected, 1e-9) << text.toStdString();
        }
    }
    EXPECT_LT(TabularFigures::digitCell(fonts[0]), TabularFigures::digitCell(fonts[1]));
}
