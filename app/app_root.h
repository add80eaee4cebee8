#pragma once

#include <QStringList>

class QWidget;

// Builds the application's root view into the host's window.
void buildAppRoot(QWidget *window, const QStringList &arguments);
