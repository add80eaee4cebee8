#pragma once

#include "games/views/connections/connections_run.h"
#include "games/views/game_kit/game_params.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class GameFade;
class QLabel;
class QPushButton;
class QStackedLayout;
class VorezController;

// The daily word puzzle page: today's sixteen words, four groups to find with four mistakes to
// spare, and once finished the coloured groups and a result to share. A day's puzzle finishes
// once; a second visit that day shows the stored result.
class ConnectionsGame final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString lastPlayedKey = QStringLiteral("stellwick_connections_last_played");
    static inline const QString shareTextKey = QStringLiteral("stellwick_connections_share_text");
    static inline const QString copiedNotice = QStringLiteral("Result copied — paste it to your friends!");
    static constexpr int toastMs = 1400;
    static constexpr int toastFadeMs = 150;

    explicit ConnectionsGame(const GameParams &params, QWidget *parent = nullptr);

    const ConnectionsRun &run() const { return m_run; }
    bool isLoading() const { return m_loading; }
    bool isAlreadyPlayed() const { return m_alreadyPlayed; }
    // The finished view shows; the game itself is over from the finish's first step.
    bool isFinished() const { return m_finished; }
    // The toast line's opacity, which follows the toast in and out.
    const GameFade &toastFade() const { return *m_toastFade; }

private:
    QWidget *buildTitleBar();
    QWidget *buildPlayed();
    QWidget *buildBoard();
    // The share text and its copy button, keyed from the given name.
    QWidget *buildShare(QWidget *parent, const QString &key);
    void loadDailyState();
    void refresh();
    void tapWord(int tile);
    void submit();
    void showToast(const QString &text);
    void copyShareText();
    QCoro::Task<void> finish();

    VorezController &m_controller;
    ConnectionsRun m_run;
    bool m_loading = true;
    bool m_alreadyPlayed = false;
    bool m_finished = false;
    QString m_shareText;
    QString m_toast;
    qint64 m_startMs = 0;

    QStackedLayout *m_stack = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_playedPage = nullptr;
    QWidget *m_boardPage = nullptr;
    QLabel *m_playedShare = nullptr;
    QWidget *m_playedShareBox = nullptr;
    QLabel *m_heading = nullptr;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_rowNames;
    QList<QLabel *> m_rowWords;
    QList<QPushButton *> m_tiles;
    QLabel *m_toastLabel = nullptr;
    GameFade *m_toastFade = nullptr;
    QWidget *m_shareBox = nullptr;
    QLabel *m_share = nullptr;
    QWidget *m_controls = nullptr;
    QLabel *m_mistakes = nullptr;
    QPushButton *m_deselect = nullptr;
    QPushButton *m_submit = nullptr;
};
