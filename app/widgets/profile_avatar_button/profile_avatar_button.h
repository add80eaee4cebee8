#pragma once

#include "widgets/profile_avatar_button/avatar_identity.h"

#include <optional>
#include <QAbstractButton>

class VorezController;

// The round account picture that opens the settings screen: the photo, else the Google logo for
// a Google account, else the initials on blue (a person without a name), in a thin ring.
class ProfileAvatarButton final : public QAbstractButton
{
    Q_OBJECT

public:
    ProfileAvatarButton(VorezController &controller, int size, QWidget *parent = nullptr);

    static QString initialsFor(const std::optional<QString> &name);

    const AvatarIdentity &identity() const { return m_identity; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void openSettings();

    VorezController &m_controller;
    int m_size;
    AvatarIdentity m_identity;
};
