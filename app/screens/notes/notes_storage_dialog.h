#pragma once

#include <QCoro/QCoroTask>

#include "widgets/dialog_surface.h"

class NotesService;
class QLabel;

// "Storage used": how much room the notes take, worked out while the dialog shows.
class NotesStorageDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit NotesStorageDialog(QWidget *parent = nullptr);

    static QCoro::Task<void> show(QWidget *context, NotesService &notes);
    void setSummary(const QString &summary);

private:
    QLabel *m_text;
};
