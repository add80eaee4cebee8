#pragma once

#include "widgets/profile_avatar_button/avatar_identity.h"

#include <QWidget>

// The larger account picture of the settings screen: the photo, the Google logo or the initials
// on a cyan-to-blue circle, with a Google badge at the bottom right for Google accounts.
class SettingsUserAvatar final : public QWidget
{
    Q_OBJECT

public:
    SettingsUserAvatar(const AvatarIdentity &identity, int size, QWidget *parent = nullptr);

    void setIdentity(const AvatarIdentity &identity);
    const AvatarIdentity &identity() const { return m_identity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AvatarIdentity m_identity;
    int m_size;
};
