#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ElidedLine;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class Route;
class SettingsGroup;
class SettingsTile;
class SettingsUserAvatar;
class TextActionButton;
class ToggleSwitch;
class VorezController;

// The one settings page: the account card, the rewards row, the protection rows, dark mode and
// the way back to the setup questions, the account actions and the legal links. It refreshes in
// place whenever the state object notifies, so the typed site and the focus survive.
class SettingsScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsScreen(VorezController &controller, QWidget *parent = nullptr);

    bool signingOut() const { return m_signingOut; }
    // The side margin of the list at the current width.
    int sideMargin() const;

    // The account actions (settings_account_actions.cpp).
    QCoro::Task<void> showEditProfileDialog();
    QCoro::Task<void> logOut();
    QCoro::Task<void> confirmDeleteAccount();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildAccountCard();
    QWidget *buildDeleteButton();
    SettingsTile *linkTile(char16_t icon, QRgb color, const QString &title, const QString &address, const QString &key);
    void refresh();
    void openSignIn();
    void placeColumn();
    bool isShown() const;
    QCoro::Task<void> askAdPrivacy();

    VorezController &m_controller;
    bool m_signingOut = false;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    SettingsUserAvatar *m_avatar = nullptr;
    ElidedLine *m_name = nullptr;
    ElidedLine *m_accountLine = nullptr;
    TextActionButton *m_editButton = nullptr;
    SettingsGroup *m_planGroup = nullptr;
    SettingsTile *m_rewards = nullptr;
    SettingsTile *m_darkMode = nullptr;
    ToggleSwitch *m_darkSwitch = nullptr;
    SettingsTile *m_editName = nullptr;
    SettingsTile *m_logOut = nullptr;
    SettingsTile *m_signIn = nullptr;
    QWidget *m_deleteBlock = nullptr;
    SettingsTile *m_adPrivacy = nullptr;
};
