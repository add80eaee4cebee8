#pragma once

#include "models/notes/duplicate_choice.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include "widgets/dialog_surface.h"

class ClockTimer;
class NotesService;
class QLabel;
class QProgressBar;
struct VaultFile;

// The whole import: the platform's picker, the store's import, one summary message. Never throws.
QCoro::Task<void> importFilesFlow(QWidget *context, NotesService &notes, std::optional<QString> folderId);

// Asks whether a file that is already stored should be saved again.
class DuplicateFileDialog final : public DialogSurface
{
    Q_OBJECT

public:
    DuplicateFileDialog(const VaultFile &stored, const QString &incomingName, QWidget *parent = nullptr);

    // Any way of closing it other than "Keep both" answers skip.
    static QCoro::Task<DuplicateChoice> show(QWidget *context, VaultFile stored, QString incomingName);
};

// The banner's small turning arc. It follows the engine's clock and ticks only while shown, so a
// test moves the clock to turn it.
class ImportProgressSpinner final : public QWidget
{
    Q_OBJECT

public:
    explicit ImportProgressSpinner(QWidget *parent = nullptr);

    int angle() const; // degrees, read from the clock
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ClockTimer *m_ticker;
    qint64 m_startMs = 0;
};

// The progress of a running import ("Saving files 1 of 3"); takes no space otherwise.
class ImportProgressBanner final : public QWidget
{
    Q_OBJECT

public:
    explicit ImportProgressBanner(NotesService &notes, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    NotesService &m_notes;
    QLabel *m_title;
    QLabel *m_name;
    QProgressBar *m_bar;
};
