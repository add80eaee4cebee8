#pragma once

#include "models/app_info.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class FilteredRows;
class QLineEdit;

// The one-program picker of the limit screens: the caller's candidates in the caller's order,
// searched by name. It changes nothing itself; the tapped program is the sheet's result.
class AppPickerSheet final : public QWidget
{
    Q_OBJECT

public:
    explicit AppPickerSheet(QList<AppInfo> candidates, QWidget *parent = nullptr);

    // Gives the tapped program, or none when the sheet is dismissed.
    static QCoro::Task<std::optional<AppInfo>> show(QWidget *context, QList<AppInfo> candidates);

    QLineEdit *searchField() const { return m_search; }
    QList<AppInfo> shownApps() const;
    bool noAppsShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applySearch(const QString &text);

    QList<AppInfo> m_candidates;
    QLineEdit *m_search;
    FilteredRows *m_rows;
};
