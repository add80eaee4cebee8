#pragma once

#include <functional>
#include <QWidget>

class BlockScreenDesktop;
class VorezController;
enum class BlockAction;

// The screen the shell puts in front of everything when a blocked program was intercepted. Each
// choice is reported with its own action word; leaving goes through the opener's callbacks, which
// close the screen.
class BlockedInterceptorScreen final : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void()> onGoToLearn;
        std::function<void()> onGoToBrainTraining;
        std::function<void()> onReturnToVorez;
        std::function<void()> onWriteNote;
    };

    BlockedInterceptorScreen(QString appName, QString packageName, VorezController &controller, Callbacks callbacks,
        QWidget *parent = nullptr);

    // A further interception: the screen shows the new program and keeps its state.
    void setProgram(QString appName, QString packageName);
    bool passRequested() const { return m_passRequested; }
    QString appName() const { return m_appName; }

private:
    void rebuild();
    void onAction(BlockAction action);
    void leave(const QString &actionTaken, const std::function<void()> &callback);
    void startMicroChallenge();
    void requestEmergencyPass();

    QString m_appName;
    QString m_packageName;
    VorezController &m_controller;
    Callbacks m_callbacks;
    BlockScreenDesktop *m_view = nullptr;
    bool m_passRequested = false;
};
