#pragma once

#include "widgets/dialog_surface.h"

#include <QCoro/QCoroTask>

// The question before a notes step that loses something: a plain button that answers no and a
// red one that answers yes. Closing it any other way answers no.
class NotesConfirmDialog final : public DialogSurface
{
    Q_OBJECT

public:
    NotesConfirmDialog(const QString &title, const QString &message, const QString &cancelLabel,
        const QString &confirmLabel, QWidget *parent = nullptr);

    static QCoro::Task<bool> show(QWidget *context, QString title, QString message, QString confirmLabel,
        QString cancelLabel = QStringLiteral("Cancel"));
};
