#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// Hands the address to the default browser; when nothing takes it and the page is still shown,
// says so in a snack bar. Never fails beyond that message.
QCoro::Task<void> openLegalUrl(QWidget *context, QString address);
// The back end's root address followed by the path ("/terms", "/privacy").
QString legalAddress(const QString &path);
