#pragma once

#include <functional>
#include <QList>
#include <QString>
#include <QWidget>

class AppIcon;
class DeskButton;
class ElidedLine;
class QLabel;
class QVBoxLayout;
class SessionAppRow;
class ShareBar;
class QGraphicsOpacityEffect;
class TextActionButton;
class VorezController;

// "Blocked Apps" of the running session: one row per app, with its own unlock time and countdown
// when the apps' times differ, four at first; a button that adds apps. A session of every app
// says which stay usable instead and offers their list through onViewAllowed. The embedding
// screen calls refresh on each controller notification; rows stay with their app.
class SessionAppsCard final : public QWidget
{
    Q_OBJECT

public:
    SessionAppsCard(VorezController &controller, std::function<void()> onViewAllowed, QWidget *parent = nullptr);

    void refresh();

    QString lockedCount() const;
    QList<SessionAppRow *> shownRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VorezController &m_controller;
    bool m_expanded = false;
    // The session the rows were last shown for: a new one starts collapsed.
    QString m_sessionId;
    QLabel *m_count;
    QWidget *m_allRow;
    QLabel *m_allText;
    QVBoxLayout *m_rowColumn;
    QList<SessionAppRow *> m_rows;
    TextActionButton *m_more;
    DeskButton *m_blockMore;
};

// One app of the session: locked with a lock glyph, or, when the apps' times differ, with its
// unlock time, its countdown and a bar of the time left.
class SessionAppRow final : public QWidget
{
    Q_OBJECT

public:
    explicit SessionAppRow(const QString &package, QWidget *parent = nullptr);

    const QString &package() const { return m_package; }
    bool timed() const { return m_timed; }
    QString name() const;
    QString unlockLine() const;
    QString countdown() const;
    bool barShown() const;

    struct Shown
    {
        QString name;
        QString emoji;
        QString category;
        bool timed = false;
        bool locked = true;
        QString unlockLine;
        QString countdown;
        double remaining = 0;
    };
    void set(const Shown &shown);

private:
    QString m_package;
    bool m_timed = false;
    AppIcon *m_icon;
    ElidedLine *m_name;
    QLabel *m_unlock;
    QLabel *m_countdown;
    QWidget *m_lock;
    QLabel *m_unlocked;
    ShareBar *m_bar;
    QGraphicsOpacityEffect *m_fade; // an unlocked app's icon
};
