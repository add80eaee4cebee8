#pragma once

#include "models/vorez_session.h"

#include <functional>
#include <QWidget>

class NotesService;

// The summary of a vorez session that ran to its end, with the reflection card, the two ways on
// and, in the phone form, the bonus claim. It changes no other state; the opener's callbacks
// close it (onReflection: to review the thoughts parked during the session).
class CompletionScreen final : public QWidget
{
    Q_OBJECT

public:
    CompletionScreen(VorezSession session, NotesService &notes, std::function<void()> onStartAnother,
        std::function<void()> onViewProgress, std::function<void()> onReflection, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *summaryCard() const;

    VorezSession m_session;
};
