#pragma once

#include <functional>
#include <QPushButton>

// A text link of the account screens, in the kit's link colour unless told otherwise.
class AuthLinkButton final : public QPushButton
{
    Q_OBJECT

public:
    AuthLinkButton(const QString &text, std::function<void()> onPressed, double fontSize = 14, int weight = 600,
        QWidget *parent = nullptr);

    void setUnderlined(bool underlined);
    void setColor(const QColor &color);
};
