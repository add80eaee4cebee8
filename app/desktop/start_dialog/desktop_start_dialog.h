#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QStringList>

class QWidget;

// The confirmation before a session starts: length and end time, what will be blocked and whether
// the session can be ended early. It changes nothing; it closes with true (start) or false
// (cancel), or without a value when dismissed.
class DesktopStartDialog final : public DialogSurface
{
    Q_OBJECT

public:
    DesktopStartDialog(int minutes, QStringList programs, QStringList sites, bool strict, QWidget *parent = nullptr);

    // Opens it over the navigator that holds the context, with the keyboard focus.
    static QCoro::Task<std::optional<bool>> show(
        QWidget *context, int minutes, QStringList programs, QStringList sites, bool strict);

    // "None", "P", "P and Q", "P, Q and 2 more".
    static QString namesLabel(const QStringList &names);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(bool start);
};
