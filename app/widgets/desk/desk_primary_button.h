#pragma once

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QColor>

// The filled accent button: white content on the given colour, or the sunken fill with muted
// content while it has no action. The key hint shows only while it is enabled.
class DeskPrimaryButton final : public QAbstractButton
{
    Q_OBJECT

public:
    DeskPrimaryButton(const QString &label, char16_t icon, std::function<void()> onPressed,
        std::optional<QString> keyHint, int height, QColor color, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // An empty action disables the button.
    void setOnPressed(std::function<void()> onPressed);
    bool keyHintShown() const { return isEnabled() && m_keyHint.has_value(); }
    QColor fillColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct DeskButtonContent content() const;

    char16_t m_icon;
    std::function<void()> m_onPressed;
    std::optional<QString> m_keyHint;
    int m_height;
    QColor m_color;
};
