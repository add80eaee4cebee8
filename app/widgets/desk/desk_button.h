#pragma once

#include "desk_action_button.h"

#include <optional>
#include <QColor>

// The outlined desk button. Its key hint shows whenever one is given, also while disabled.
class DeskButton final : public DeskActionButton
{
    Q_OBJECT

public:
    DeskButton(const QString &label, std::optional<char16_t> icon, std::function<void()> onPressed,
        std::optional<QColor> foreground, std::optional<QString> keyHint, int height, QWidget *parent = nullptr);

    bool keyHintShown() const { return m_keyHint.has_value(); }
    QColor contentColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    DeskButtonContent content() const override;

private:
    std::optional<char16_t> m_icon;
    std::optional<QColor> m_foreground;
    std::optional<QString> m_keyHint;
};
