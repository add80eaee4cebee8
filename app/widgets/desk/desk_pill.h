#pragma once

#include <optional>
#include <QColor>
#include <QWidget>

// A small status pill: an optional dot, an optional icon and a label with tabular figures.
class DeskPill final : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        std::optional<QColor> dotColor;
        std::optional<char16_t> icon;
        std::optional<QColor> iconColor;
        std::optional<QColor> background;
        std::optional<QColor> textColor;
    };

    DeskPill(const QString &label, Style style, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    QColor labelColor() const;
    QColor iconPaintColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    Style m_style;
};
