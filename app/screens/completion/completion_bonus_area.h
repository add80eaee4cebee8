#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class VorezController;

// The phone form's bonus on the completion screen: a card that trades a watched video for this
// session's XP once more, then the line saying what was added. One claim runs at a time; a
// watched video is claimed even when the screen closes first, and then changes nothing on it.
class CompletionBonusArea final : public QWidget
{
    Q_OBJECT

public:
    explicit CompletionBonusArea(VorezController &controller, QWidget *parent = nullptr);

    bool claiming() const { return m_claiming; }
    bool claimed() const { return m_claimed; }
    void claim();

private:
    // Asks for the bonus once the video was watched, then shows the answer if the area is still shown.
    static QCoro::Task<void> claimBonus(VorezController &controller, QPointer<CompletionBonusArea> self);
    void showGrant(std::optional<int> granted);
    void refresh();
    void notice(const QString &text, bool success);
    bool isShown() const;

    VorezController &m_controller;
    bool m_claiming = false;
    bool m_claimed = false;
    int m_bonusXp = 0;
    QAbstractButton *m_card;
    QLabel *m_done;
};
