#pragma once

#include <QWidget>

// The app's mark and name at the top of the account screens; taps do nothing.
class AuthBrandRow final : public QWidget
{
    Q_OBJECT

public:
    explicit AuthBrandRow(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
