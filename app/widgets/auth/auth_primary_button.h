#pragma once

#include <functional>
#include <QAbstractButton>
#include <QVariantAnimation>

class QGraphicsDropShadowEffect;

// The wide blue button pinned to the foot of every account screen. Without an action it is
// grey; while loading it keeps the blue, shows a ring and ignores taps.
class AuthPrimaryButton final : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look { enabled, loading, disabled };

    AuthPrimaryButton(const QString &label, char16_t icon = 0, QWidget *parent = nullptr);

    // An empty action disables the button.
    void setOnPressed(std::function<void()> onPressed);
    void setLoading(bool loading);
    void setLabel(const QString &label);

    Look look() const;
    bool hasGlow() const;
    QColor fillColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshLook();

    std::function<void()> m_onPressed;
    char16_t m_icon;
    bool m_loading = false;
    QGraphicsDropShadowEffect *m_glow;
    QVariantAnimation m_turn;
};
