#pragma once

#include "completion.h"
#include "snack_bar.h"

#include <deque>
#include <memory>
#include <QTimer>
#include <QWidget>

class QLabel;

// Shows queued snack bars one at a time at the bottom of its parent, above everything.
class SnackBarHost final : public QWidget
{
    Q_OBJECT

public:
    explicit SnackBarHost(QWidget *parent);
    ~SnackBarHost() override;

    std::shared_ptr<Completion> enqueue(const SnackBar &bar);
    // Closes the one shown; the next queued bar shows.
    void hideCurrent();
    // The text shown, empty when none.
    QString currentText() const;

    void place();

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

    std::deque<Entry> m_queue;
    QLabel *m_label;
    QTimer m_timer;
};
