#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class AppRow;
class DeskChoice;
class DeskPrimaryButton;
class FilteredRows;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QSlider;
class QStackedLayout;
class VorezController;

// Adds programs to the running session, each with its own block time, in two steps: pick them,
// then choose how long. It does not follow the controller: its candidates and clock texts are
// worked out again on each interaction.
class BlockMoreAppsSheet final : public QWidget
{
    Q_OBJECT

public:
    explicit BlockMoreAppsSheet(VorezController &controller, QWidget *parent = nullptr);

    // Completes when the sheet closes; a success shows a snack bar.
    static QCoro::Task<void> show(QWidget *context, VorezController &controller);

    const QStringList &selected() const { return m_selected; }
    bool onTimeStep() const { return m_onTimeStep; }
    std::optional<int> chosenMinutes() const;
    QString summary() const;
    QString untilEndDetail() const;
    bool noAppsShown() const;
    QStringList shownPackages() const;

    // Awaited by show; public so a test can hold the sheet and its confirmation together.
    QCoro::Task<void> confirm();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildPickStep();
    QWidget *buildTimeStep();
    void toggle(const QString &package);
    void setStep(bool timeStep);
    void choosePreset(int minutes);
    void refresh();
    int sessionMinutesLeft() const;
    QString names() const;
    QString nameOf(const QString &package) const;
    void rebuildChips();

    VorezController &m_controller;
    QStringList m_selected;
    bool m_onTimeStep = false;
    std::optional<int> m_presetMinutes; // -1: until every app unlocks
    bool m_custom = false;
    int m_customMinutes = 90;
    bool m_busy = false;

    QStackedLayout *m_steps = nullptr;
    QLineEdit *m_search = nullptr;
    FilteredRows *m_rows = nullptr;
    QList<AppRow *> m_appRows;
    DeskPrimaryButton *m_next = nullptr;
    QHBoxLayout *m_chips = nullptr;
    QList<std::pair<int, DeskChoice *>> m_presets;
    DeskChoice *m_customChoice = nullptr;
    QWidget *m_customRow = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_customText = nullptr;
    DeskChoice *m_untilEnd = nullptr;
    QLabel *m_summary = nullptr;
    DeskPrimaryButton *m_confirm = nullptr;
};
