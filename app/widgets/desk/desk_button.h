#pragma once

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QColor>

// The outlined desk button. Its key hint shows whenever one is given, also while disabled.
class DeskButton final : public QAbstractButton
{
    Q_OBJECT

public:
    DeskButton(const QString &label, std::optional<char16_t> icon, std::function<void()> onPressed,
        std::optional<QColor> foreground, std::optional<QString> keyHint, int height, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // An empty action disables the button.
    void setOnPressed(std::function<void()> onPressed);
    bool keyHintShown() const { return m_keyHint.has_value(); }
    QColor contentColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct DeskButtonContent content() const;

    std::optional<char16_t> m_icon;
    std::function<void()> m_onPressed;
    std::optional<QColor> m_foreground;
    std::optional<QString> m_keyHint;
    int m_height;
};
