#pragma once

#include <functional>
#include <QAbstractButton>

// The square back button of the account screens.
class AuthBackButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AuthBackButton(std::function<void()> onPressed, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(44, 44); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
