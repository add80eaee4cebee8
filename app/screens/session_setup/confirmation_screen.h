#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class CustomButton;
class QLabel;
class QVBoxLayout;
class ToggleSwitch;
class VorezController;

// The last page of the phone form's session setup: what will be blocked and for how long, strict
// or standard mode, and the start. A started session closes every page above the shell.
class ConfirmationScreen final : public QWidget
{
    Q_OBJECT

public:
    ConfirmationScreen(VorezController &controller, int minutes, QWidget *parent = nullptr);

    bool strict() const;
    bool starting() const { return m_starting; }
    QString goal() const { return m_goal; }
    // Starts the session with the blocked apps; a second call while one runs does nothing.
    QCoro::Task<void> startWithPermissions();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildSummary();
    void refresh();
    void setStarting(bool starting);

    VorezController &m_controller;
    int m_minutes;
    QString m_goal;
    bool m_starting = false;
    QLabel *m_blockedTitle = nullptr;
    QList<QWidget *> m_appRows;
    QStringList m_shownApps;
    QVBoxLayout *m_appColumn = nullptr;
    QLabel *m_more = nullptr;
    ToggleSwitch *m_strict = nullptr;
    CustomButton *m_start = nullptr;
    QLabel *m_footer = nullptr;
};
