#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class QWidget;

// The application's start-up: the error hook, the state object and its account-removal reaction,
// the desktop services, then the root view in the host's window. Never throws.
QCoro::Task<void> buildAppRoot(QWidget *window, QStringList arguments);
