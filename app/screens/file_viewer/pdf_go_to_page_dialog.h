#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>

class DeskTextLabel;
class QLineEdit;

// Asks for a page number from 1 to the count; answers it, or none when cancelled.
class PdfGoToPageDialog final : public DialogSurface
{
    Q_OBJECT

public:
    PdfGoToPageDialog(int current, int count, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<int>> show(QWidget *context, int current, int count);

    QLineEdit *field() const { return m_input; }
    void submit();

private:
    int m_count;
    QLineEdit *m_input;
    DeskTextLabel *m_error;
};
