#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// Explains why websites are not blocked, with the website blocker's reason as it stands when the
// dialog opens; completes when it closes. Without a navigator around the context it does nothing.
QCoro::Task<void> showWebsitesUnavailable(QWidget *context);

// The dialog's body: the reason, an empty line, and that programs are still blocked.
QString websitesUnavailableText(const QString &reason);
