#pragma once

#include <functional>
#include <QAbstractButton>

// A 36-pixel square button of the mini timer: one icon on the control fill, its tooltip also
// its spoken name.
class MiniIconButton final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int side = 36;

    MiniIconButton(char16_t icon, const QString &tooltip, std::function<void()> action, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
};
