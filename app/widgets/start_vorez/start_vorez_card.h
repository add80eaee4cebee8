#pragma once

#include <array>
#include <functional>
#include <QCoro/QCoroTask>
#include <QWidget>

class CustomButton;
class DashedBox;
class QLabel;
class StartInsetRow;
class StartLengthChip;
class TextActionButton;
class VorezController;

// The phone home's card that starts a session with one tap: the apps to block (or, where the
// platform offers it, every app but the essential ones), the length and the start. It reads the
// state object at each of its notifications and keeps nothing of its own but the one start in
// progress.
class StartVorezCard final : public QWidget
{
    Q_OBJECT

public:
    enum class Flavour { empty, apps, phoneOnly };

    StartVorezCard(VorezController &controller, std::function<void()> onOpenSetup, QWidget *parent = nullptr);

    static QString chipLabel(int minutes);
    // Shared by every card for the life of the process: a second tap never starts a second session.
    static bool starting() { return s_starting; }

    Flavour flavour() const { return m_flavour; }
    int minutes() const;
    void refresh();

    // The main button's two starts; each catches its own failure.
    QCoro::Task<void> startApps();
    QCoro::Task<void> startPhoneOnly();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildEmptyBox();
    QWidget *buildLengthChips();
    void refreshAppsRow();
    void refreshPhoneOnlyRow();
    void refreshChips();
    void pressMain();
    void setMinutes(int minutes);
    void pickCustom();
    void openAllowedApps();

    static inline bool s_starting = false;

    VorezController &m_controller;
    std::function<void()> m_onOpenSetup;
    Flavour m_flavour = Flavour::empty;
    QWidget *m_empty = nullptr;
    StartInsetRow *m_appsRow = nullptr;
    StartInsetRow *m_phoneOnlyRow = nullptr;
    QWidget *m_strictNote = nullptr;
    QWidget *m_lengthBox = nullptr;
    std::array<StartLengthChip *, 4> m_chips{};
    CustomButton *m_main = nullptr;
    TextActionButton *m_moreOptions = nullptr;
};
