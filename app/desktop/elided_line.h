#pragma once

#include <functional>
#include <QColor>
#include <QFont>
#include <QWidget>

// One line of plain text in a desk palette colour, cut with an ellipsis when narrow. Assistive
// tools read the whole text.
class ElidedLine final : public QWidget
{
    Q_OBJECT

public:
    ElidedLine(const QFont &font, std::function<QColor()> color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    std::function<QColor()> m_color;
};
