#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class ProtectionStatus;
class QLabel;
class VorezController;
struct AppInfo;
struct VorezSession;

// Whether blocking counts as paused during a session. Neither form can lose a permission while
// running, so it never does.
bool isBlockingPaused(const VorezController &controller, const ProtectionStatus &status);

// The session's apps that are still locked, as pausedAppsText names them.
QString sessionPausedAppsText(const VorezController &controller);
QString sessionPausedAppsText(const VorezSession *session, const QList<AppInfo> &apps);

// The permission sheet in its paused wording for the session's apps, then a protection refresh.
QCoro::Task<void> showBlockingPaused(QWidget *context, VorezController &controller);

// The running-session pages' warning that blocking is paused: a red card with a "Fix" button that
// opens the paused permission sheet. It re-evaluates whenever the protection status notifies;
// while blocking is not paused it is hidden and takes no space.
class BlockingPausedBanner final : public QWidget
{
    Q_OBJECT

public:
    explicit BlockingPausedBanner(VorezController &controller, QWidget *parent = nullptr);

private:
    void refresh();
    void restyle();

    VorezController &m_controller;
    QWidget *m_card;
    QList<QLabel *> m_texts;
};
