#pragma once

#include "desk_action_button.h"

#include <optional>
#include <QColor>

// The filled accent button: white content on the given colour, or the sunken fill with muted
// content while it has no action. The key hint shows only while it is enabled.
class DeskPrimaryButton final : public DeskActionButton
{
    Q_OBJECT

public:
    DeskPrimaryButton(const QString &label, char16_t icon, std::function<void()> onPressed,
        std::optional<QString> keyHint, int height, QColor color, QWidget *parent = nullptr);

    bool keyHintShown() const { return isEnabled() && m_keyHint.has_value(); }
    // A label that does not fit breaks between words onto up to this many lines, the button
    // growing to hold them; with 1 (the default) it is cut with an ellipsis.
    void setMaxLines(int lines);
    // The label's lines as drawn at the button's width.
    QStringList shownLines() const;
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    DeskButtonContent content() const override;

private:
    char16_t m_icon;
    std::optional<QString> m_keyHint;
    QColor m_color;
    int m_maxLines = 1;
};
