#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class NotesService;
class QLineEdit;
class QAbstractButton;
class QVBoxLayout;
class DeskTextLabel;
class VorezController;

// The "Park a thought" card: a field that saves a note linked to the running session without
// leaving the page, and the session's parked notes. It follows the notes service on its own.
class ParkThoughtCard final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int listedNotes = 5;

    ParkThoughtCard(NotesService &notes, VorezController &controller, QWidget *parent = nullptr);

    void focusField();
    // Field and button enablement, the hint and the parked notes of the controller's session.
    void refresh();
    // Saves the field's text as a note of the session; the text stays when saving fails.
    QCoro::Task<void> park();
    bool saving() const { return m_saving; }

private:
    void refreshField();
    void refreshParked();
    void refreshColors();

    NotesService &m_notes;
    VorezController &m_controller;
    QLineEdit *m_field;
    QAbstractButton *m_parkButton;
    QVBoxLayout *m_parkedLayout;
    DeskTextLabel *m_more;
    QList<QWidget *> m_parkedRows;
    QList<std::pair<QString, QString>> m_parkedShown; // id and text of each listed note
    bool m_saving = false;
};
