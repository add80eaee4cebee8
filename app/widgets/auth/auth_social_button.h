#pragma once

#include <QAbstractButton>

class AuthProgressRing;

// One of the sign-in alternatives above the e-mail form: the Google button (white in both modes)
// or the phone button (outlined). While busy it is disabled and a blue ring replaces its content.
class AuthSocialButton final : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look { white, outlined };

    AuthSocialButton(
        Look look, char16_t icon, const QString &label, const QString &accessibleName, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool busy() const { return m_busy; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Look m_look;
    char16_t m_icon;
    bool m_busy = false;
    AuthProgressRing *m_ring;
};
