#pragma once

#include <functional>
#include <QWidget>

class QAbstractButton;

// The welcome screen for a visitor without an account: the app, its promise and the two ways
// in. It does nothing itself; both actions are the shell's callbacks.
class SplashScreen final : public QWidget
{
    Q_OBJECT

public:
    SplashScreen(std::function<void()> onCreateAccount, std::function<void()> onSignIn, QWidget *parent = nullptr);

    QAbstractButton *createAccountButton() const { return m_createAccount; }
    QAbstractButton *signInButton() const { return m_signIn; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_createAccount;
    QAbstractButton *m_signIn;
};
