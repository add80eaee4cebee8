#pragma once

#include "widgets/dialog_surface.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;

// Asks for a folder's name; the check runs as the user types and blocks saving a refused name.
class FolderNameDialog final : public DialogSurface
{
    Q_OBJECT

public:
    using Check = std::function<std::optional<QString>(const QString &name)>;

    FolderNameDialog(const QString &title, const QString &name, Check check, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString title, QString name, Check check);

private:
    void submit();

    Check m_check;
    QLineEdit *m_name;
    QLabel *m_problem;
};
