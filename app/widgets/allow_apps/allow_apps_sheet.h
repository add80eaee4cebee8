#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

class CustomButton;
class FilteredRows;
class QLineEdit;
class VorezController;
struct AppInfo;

// The sheet that adds apps to the block-all allow-list: the apps not yet kept open, searched by
// name and ticked, with a warning before a common distraction is kept open. It never removes.
class AllowAppsSheet final : public QWidget
{
    Q_OBJECT

public:
    explicit AllowAppsSheet(VorezController &controller, QWidget *parent = nullptr);

    // Completes when the sheet closes.
    static QCoro::Task<void> show(QWidget *context, VorezController &controller);
    // "<name>", "<a> and <b>", "<first> and <n> more"; a package without an app stands for itself.
    static QString names(const QList<AppInfo> &apps, const QStringList &packages);

    const QStringList &selection() const { return m_selection; }
    // The packages listed now, in their order.
    QStringList candidates() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void toggle(const QString &package);
    QCoro::Task<void> confirm();
    QCoro::Task<std::optional<bool>> warn(QStringList packages);

    VorezController &m_controller;
    QStringList m_selection;
    bool m_busy = false;
    QLineEdit *m_search;
    FilteredRows *m_rows;
    QStringList m_rowPackages;
    CustomButton *m_confirm;
};
