#pragma once

#include "widgets/dialog_surface.h"

#include <QCoro/QCoroTask>

class AuthTextField;
class VorezController;
struct AvatarIdentity;

// The edit-name dialog: the account picture, the name field and "Save Changes". A blank name
// closes it without a change; a failed update leaves it open.
class EditProfileDialog final : public DialogSurface
{
    Q_OBJECT

public:
    EditProfileDialog(
        VorezController &controller, const AvatarIdentity &identity, const QString &name, QWidget *parent = nullptr);

    AuthTextField *field() const { return m_field; }

private:
    QCoro::Task<void> save();

    VorezController &m_controller;
    AuthTextField *m_field;
    bool m_saving = false;
};

// The question before a deletion: closes with true on "Confirm & Delete".
class DeleteAccountConfirmDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit DeleteAccountConfirmDialog(QWidget *parent = nullptr);
};

// What covers the screen while the account is deleted.
class DeletingAccountDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit DeletingAccountDialog(QWidget *parent = nullptr);
};
