#pragma once

#include "models/vorez_session.h"

#include <functional>
#include <QWidget>

// The summary of a vorez session that ran to its end, with the two ways on and, in the phone form,
// the bonus claim. It changes no other state; the opener's callbacks close it.
class CompletionScreen final : public QWidget
{
    Q_OBJECT

public:
    CompletionScreen(VorezSession session, std::function<void()> onStartAnother, std::function<void()> onViewProgress,
        QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *summaryCard() const;

    VorezSession m_session;
};
