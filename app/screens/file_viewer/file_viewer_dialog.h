#pragma once

#include "widgets/dialog_surface.h"

#include <QList>

class QScrollArea;

// The viewers' dialogs: a title, a body that scrolls when the window is too short for it, and
// the buttons right-aligned below.
class FileViewerDialog final : public DialogSurface
{
    Q_OBJECT

public:
    FileViewerDialog(const QString &title, QWidget *body, QWidget *parent = nullptr);

    // Once, after construction, so the buttons' actions can reach the dialog.
    void setButtons(const QList<QWidget *> &buttons);

    QSize sizeHint() const override;

private:
    QWidget *m_heading;
    QWidget *m_body;
    QScrollArea *m_scroll;
    QWidget *m_buttons;
};
