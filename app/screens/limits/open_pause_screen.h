#pragma once

#include "models/gate_stats.h"
#include "models/gated_app.h"

#include <functional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QWidget>

class AppIcon;
class DeskButton;
class DeskTextLabel;
class ElidedLine;
class GatedAppTile;
class GlyphButton;
class LimitPage;
class QLabel;
class QVBoxLayout;
class VorezController;

// The programs paused before they open, each with an optional daily open limit and time limit,
// and today's opens and skips. The list is read from the controller at every refresh; today's
// counts are loaded at opening, on resume and after a time limit changes.
class OpenPauseScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit OpenPauseScreen(VorezController &controller, QWidget *parent = nullptr);

    static QString statusLine(const GatedApp &app, int opened, int skipped, std::optional<int> used);
    static QString openLimitLabel(std::optional<int> limit);
    static QString timeLimitLabel(std::optional<int> limit);
    static QString skipsCaption(int skips);
    static QString opensCaption(int opens);

    QList<GatedAppTile *> tiles() const { return m_tiles; }

private:
    void refresh();
    void run(QCoro::Task<void> task);
    QCoro::Task<void> loadStats();
    QCoro::Task<void> pickApp();
    QCoro::Task<void> chooseOpenLimit(QString package, QWidget *anchor);
    QCoro::Task<void> chooseTimeLimit(QString package, QWidget *anchor);
    // Shows the menu of one of the two limits and saves the choice; true when a choice was saved.
    QCoro::Task<bool> chooseLimit(QString package, QWidget *anchor, std::optional<int> GatedApp::*limit);
    std::optional<GatedApp> current(const QString &package) const;

    VorezController &m_controller;
    GateStats m_stats;
    QMap<QString, int> m_minutes;
    LimitPage *m_page;
    QWidget *m_todayCard = nullptr;
    QLabel *m_skips = nullptr;
    QLabel *m_skipsCaption = nullptr;
    QLabel *m_opens = nullptr;
    QLabel *m_opensCaption = nullptr;
    QVBoxLayout *m_tileColumn = nullptr;
    QList<GatedAppTile *> m_tiles; // in list order, kept per program
};

// One gated program: its icon and name, today's line, the two limit menus and the ×.
class GatedAppTile final : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(const QString &package, QWidget *anchor)> openLimit;
        std::function<void(const QString &package, QWidget *anchor)> timeLimit;
        std::function<void(const QString &package)> remove;
    };

    GatedAppTile(const QString &package, const Actions &actions, QWidget *parent = nullptr);

    const QString &package() const { return m_package; }
    void set(const GatedApp &app, const QString &emoji, const QString &status, bool usedUp);
    QString status() const;
    bool statusWarns() const { return m_warns; }

private:
    struct Shown
    {
        QString name;
        std::optional<int> openLimit;
        std::optional<int> minutesLimit;
        QString emoji;
        QString status;
        bool usedUp = false;

        bool operator==(const Shown &) const = default;
    };

    QString m_package;
    std::optional<Shown> m_shown;
    bool m_warns = false;
    AppIcon *m_icon;
    ElidedLine *m_name;
    DeskTextLabel *m_status;
    DeskButton *m_openLimit;
    DeskButton *m_timeLimit;
    GlyphButton *m_remove;
};
