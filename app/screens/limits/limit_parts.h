#pragma once

#include "screens/limits/daily_limit_texts.h"
#include "widgets/share_bar.h"

#include <functional>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// Pieces the daily limit and pause screens share.

// A full page: a title bar with a back arrow that closes the page (and an optional action at its
// end), over a scrolling column.
class LimitPage final : public QWidget
{
    Q_OBJECT

public:
    explicit LimitPage(const QString &title, QWidget *action = nullptr, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }
    void setTitle(const QString &title);
    QString title() const;

private:
    QLabel *m_title;
    QVBoxLayout *m_column;
};

// A card on a gradient with white text: a header glyph and caption above its content.
class GradientCard final : public QWidget
{
    Q_OBJECT

public:
    GradientCard(QRgb from, QRgb to, QWidget *content, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb m_from;
    QRgb m_to;
};

// One bar per day of the history, oldest at the left, each with its weekday's initial under it
// and its minutes as a tooltip.
class WeekChart final : public QWidget
{
    Q_OBJECT

public:
    explicit WeekChart(QWidget *parent = nullptr);

    void setBars(QList<DailyLimitTexts::Bar> bars);
    const QList<DailyLimitTexts::Bar> &bars() const { return m_bars; }

    QSize sizeHint() const override { return {280, 128}; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int barAt(const QPoint &point) const;

    QList<DailyLimitTexts::Bar> m_bars;
};

// A label for plain outside or fixed text in a colour that follows the theme.
QLabel *limitLabel(const QString &text, const QFont &font, std::function<QColor()> color, bool wrap = false);
// A small spaced-capitals heading.
QLabel *limitHeading(const QString &text);
