#pragma once

#include "models/vorez_activity_type.h"

#include <functional>
#include <optional>
#include <QString>
#include <QWidget>

// The last look at a quick-start session: its length, end, apps and activity, and the warning that
// it cannot be left early. It starts nothing; a confirmation runs onConfirm after it closed.
class CommitmentDialog final : public QWidget
{
    Q_OBJECT

public:
    CommitmentDialog(int minutes, int blockedApps, VorezActivityType activity, std::optional<QString> learningTopic,
        std::function<void()> onConfirm, QWidget *parent = nullptr);

    // "Interactive Learning", the topic, "Brain Training" or "Deep Vorez".
    static QString activityText(VorezActivityType activity, const std::optional<QString> &learningTopic);
    // The end in the pattern "h:mm a", without a date.
    static QString unlocksAt(int minutes);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void confirm();

    std::function<void()> m_onConfirm;
    QWidget *m_content;
};
