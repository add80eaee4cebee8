#pragma once

#include <functional>
#include <QWidget>

class DeskButton;
class DeskPrimaryButton;
class MicroChallengeRun;
class QBoxLayout;
class QLabel;

// The finished run: headline, score, summary, the unlock hint, the insight and the two buttons.
class MicroChallengeResultView final : public QWidget
{
    Q_OBJECT

public:
    MicroChallengeResultView(MicroChallengeRun *run, int requiredCorrect, QString label, std::function<void()> onReplay,
        std::function<void()> onClose, QWidget *parent = nullptr);

    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Side by side while each label fits its half of the row, else one above the other: a long
    // caller's label such as "End Session (-50 XP)" is never cut on a narrow phone.
    void placeButtons();

    MicroChallengeRun *m_run;
    int m_requiredCorrect;
    QString m_label;
    QLabel *m_bolt;
    QLabel *m_headline;
    QLabel *m_score;
    QLabel *m_summary;
    QLabel *m_hint;
    QLabel *m_insight;
    DeskButton *m_replay;
    DeskPrimaryButton *m_close;
    QBoxLayout *m_buttons;
};
