#pragma once

#include "screens/session/running_session_rules.h"
#include "widgets/ring_painter.h"

#include <QHash>
#include <QWidget>

class DeskTextLabel;
class TabularLabel;

// The running-session screen's 220 x 220 ring: the share still ahead as an arc shrinking towards
// the top, the countdown and its label in the middle, and one dot per app that unlocks early.
// Dots are kept per package, so a refresh with the same apps makes no widgets.
class PhoneSessionRing final : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneSessionRing(QWidget *parent = nullptr);

    void set(double arcShare, const QString &countdown, const QString &label,
        const QList<RunningSessionRules::UnlockDot> &dots);

    const RingPainter &painter() const { return m_painter; }
    QString countdown() const;
    int countdownSize() const { return m_countdownSize; }
    QString label() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RingPainter m_painter;
    RingPicture m_picture;
    int m_countdownSize = 0;
    TabularLabel *m_countdown;
    DeskTextLabel *m_label;
    QHash<QString, QWidget *> m_dots;
};
