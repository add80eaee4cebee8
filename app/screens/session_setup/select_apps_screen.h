#pragma once

#include "clock_timer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class DeskChoice;
class FilteredRows;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SelectAppRow;
class TextActionButton;
class VorezController;
enum class AppLifecycleState;

// The first page of the phone form's session setup: the apps to block. Every tick is stored in
// the state object at once, so the page keeps no selection of its own; it refreshes in place.
class SelectAppsScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit SelectAppsScreen(VorezController &controller, QWidget *parent = nullptr);

    bool protectionReady() const { return m_protectionReady; }
    QString category() const { return m_category; }
    // Rows of the apps the search and the chip let through, in list order.
    QList<SelectAppRow *> shownRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildBanner();
    QWidget *buildBottomBar();
    void refresh();
    void rebuildRows();
    void setCategory(const QString &chip);
    void toggleApp(const QString &id);
    void startToggle(const QString &id);
    void toggleSelectAll();
    void next();
    void checkPermissions();
    void enableProtection();
    void onLifecycle(AppLifecycleState state);

    VorezController &m_controller;
    QString m_category;
    bool m_protectionReady = true;
    QWidget *m_banner = nullptr;
    QLineEdit *m_search = nullptr;
    QList<DeskChoice *> m_chips;
    QVBoxLayout *m_listPlace = nullptr;
    FilteredRows *m_rows = nullptr;
    QList<SelectAppRow *> m_appRows;
    QStringList m_rowIds;
    TextActionButton *m_selectAll = nullptr;
    QLabel *m_count = nullptr;
    // The wait after the permission flow before the next check.
    ClockTimer m_recheck;
};
