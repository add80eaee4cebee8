#pragma once

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QColor>

// A card that is one tap target as a whole: a rounded surface with a border, holding any layout.
class HubCard final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit HubCard(std::function<void()> onTap, QWidget *parent = nullptr);
    // A 40 px square card round one icon in the text colour: the screens' back and close buttons.
    static HubCard *iconButton(const QString &key, char16_t icon, double iconSize, std::function<void()> onTap);

    // A gradient from the colour at 22% to 6% instead of the plain surface.
    void setTint(std::optional<QColor> tint);
    // A solid fill (alpha included) instead of the plain surface.
    void setFill(std::optional<QColor> fill);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_tint;
    std::optional<QColor> m_fill;
};
