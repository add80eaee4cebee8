#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

// Asks for one website to block. It closes only with a domain that normalises; otherwise it
// shows an example and stays open.
class AddSiteDialog final : public DialogSurface
{
    Q_OBJECT

public:
    static inline const QString exampleDomain = QStringLiteral("youtube.com");

    explicit AddSiteDialog(QWidget *parent = nullptr);

    // The bare domain entered, or none when cancelled or dismissed.
    static QCoro::Task<std::optional<QString>> show(QWidget *context);

    QLineEdit *field() const { return m_field; }
    bool errorShown() const;
    void submit();

private:
    QLineEdit *m_field;
    QLabel *m_error;
};
