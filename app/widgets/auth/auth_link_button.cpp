/*
 * Makes a flat push button look like text and calls the given function on a click; an empty
 * function is allowed and does nothing.
 */
#include "auth_link_button.h"

#include "auth_style.h"
#include "ui/fonts.h"

AuthLinkButton::AuthLinkButton(
    const QString &text, std::function<void()> onPressed, double fontSize, int weight, QWidget *parent)
    : QPushButton(text, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(Fonts::text(fontSize, weight));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setColor(AuthColors::link());
    connect(this, &QPushButton::clicked, this, [onPressed = std::move(onPressed)]() {
        if (onPressed)
            onPressed();
    });
}

void AuthLinkButton::setUnderlined(bool underlined)
{
    // Changes a copy of the current font, so size and weight stay as they were.
    QFont shown = font();
    shown.setUnderline(underlined);
    setFont(shown);
}

void AuthLinkButton::setColor(const QColor &color)
{
    // Replaces the whole style sheet, so the border and padding rules are repeated with each
    // colour. The colour's name has no alpha, so a translucent colour is shown opaque.
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }").arg(color.name()));
}
