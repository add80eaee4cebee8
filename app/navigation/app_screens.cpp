#include "navigation/app_screens.h"

#include <QWidget>

namespace AppScreens {

namespace {
QWidget *place(const QString &key)
{
    auto *widget = new QWidget;
    widget->setObjectName(key);
    return widget;
}
} // namespace

QWidget *auth(AuthForm form, std::function<void()> onDone)
{
    Q_UNUSED(onDone);
    return place(form == AuthForm::signIn ? QStringLiteral("auth_sign_in") : QStringLiteral("auth_sign_up"));
}

QWidget *onboarding(VorezController &controller)
{
    Q_UNUSED(controller);
    return place(QStringLiteral("onboarding_screen"));
}

} // namespace AppScreens
