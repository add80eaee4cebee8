#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class DeskTextLabel;
class QAbstractButton;
class WrapLayout;

// The websites part of the Home page's start card: the user's site list as removable chips and an
// "Add site" chip. It follows the extension bridge (the list) and the website blocker (whether
// websites can be blocked here).
class HomeWebsitesSection final : public QWidget
{
    Q_OBJECT

public:
    explicit HomeWebsitesSection(QWidget *parent = nullptr);

    // Asks for a website and appends it to the site list unless it is listed already.
    static QCoro::Task<void> addSite(QWidget *context);
    // The site list without the domain; a running session keeps it (the bridge decides).
    static QCoro::Task<void> removeSite(QString domain);

    QStringList shownSites() const { return m_shown; }
    bool warningShown() const;

private:
    void refresh();

    DeskTextLabel *m_everyBrowser;
    QAbstractButton *m_warning;
    WrapLayout *m_chips;
    QAbstractButton *m_add;
    QList<QWidget *> m_siteChips;
    QStringList m_shown;
};
