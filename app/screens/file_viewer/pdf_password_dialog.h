#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>

class AuthObscureToggle;
class QLineEdit;

// Asks for a document's password; answers the text exactly as typed, or none when cancelled.
// The text lives only in the field and leaves with the dialog: nothing stores or logs it.
class PdfPasswordDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit PdfPasswordDialog(bool retry, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QString>> show(QWidget *context, bool retry);

    QLineEdit *field() const { return m_field; }
    void submit();

private:
    void setObscured(bool hidden);

    QLineEdit *m_field;
    AuthObscureToggle *m_toggle;
    bool m_hidden = true;
};
