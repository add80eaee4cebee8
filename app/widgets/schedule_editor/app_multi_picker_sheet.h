#pragma once

#include "models/app_info.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class SearchField;
class QVBoxLayout;

// Picks the programs or apps one schedule blocks. The choice keeps the order in which names were
// added, and a chosen name the list no longer holds stays chosen. Dismissed, it gives none.
class AppMultiPickerSheet final : public QWidget
{
    Q_OBJECT

public:
    AppMultiPickerSheet(QList<AppInfo> apps, QStringList selected, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QStringList>> pick(QWidget *context, QList<AppInfo> apps, QStringList selected);
    // Blocked ones first, then by lower-cased name; only names containing the search text.
    static QList<AppInfo> visibleApps(QList<AppInfo> apps, const QString &search);

    QStringList selection() const { return m_selection; }
    QList<QCheckBox *> rows() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void setChosen(const QString &package, bool chosen);

    QList<AppInfo> m_apps;
    QStringList m_selection;
    QLabel *m_count;
    SearchField *m_search;
    QVBoxLayout *m_list;
    QList<QWidget *> m_rows;
};
