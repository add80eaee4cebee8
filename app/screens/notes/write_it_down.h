#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;
class VorezController;

// "Write it down instead" on the blocked-program screen: the quick note for the thought that led
// to the program, linked to the controller's session whatever its state.
QCoro::Task<void> writeItDownInstead(QWidget *context, VorezController &controller, QString program);
