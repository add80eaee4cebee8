#pragma once

#include "completion.h"
#include "snack_bar.h"

#include "clock_timer.h"
#include <deque>
#include <memory>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// Shows queued snack bars one at a time at the bottom of its parent, above everything, floating
// with a shadow and lifted above the shown footers (SnackBarClearance), so a bar never covers
// their texts.
class SnackBarHost final : public QWidget
{
    Q_OBJECT

public:
    explicit SnackBarHost(QWidget *parent);
    ~SnackBarHost() override;

    std::shared_ptr<Completion> enqueue(const SnackBar &bar);
    // Close the one shown (with hidden or removed); the next queued bar shows.
    void hideCurrent();
    void removeCurrent();
    // The text shown, empty when none.
    QString currentText() const;

    void place();
    // The lowest bottom edge a bar may have: above the shown footers that lie under it.
    int floor(int left, int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Entry
    {
        SnackBar bar;
        std::shared_ptr<Completion> completion;
    };
    void showNext();
    void closeCurrent(SnackBarClosedReason reason);
    void applyColours();

    std::deque<Entry> m_queue;
    QLabel *m_label;
    QPushButton *m_action;
    // Where a keyboard user was before tabbing to the action; focus goes back there.
    QPointer<QWidget> m_focusBefore;
    // Follows the engine's clock, so a test moves time instead of waiting; closing a bar stops it.
    ClockTimer m_timer;
};
