#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class VorezController;

// What stays usable during a block-all session: the user's allow-list (removable, and open to
// additions while no such session runs), the phone and camera, and the payment apps the native
// service reports. It follows the state object; a section is made again only when what it shows
// changed.
class AllowedAppsScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit AllowedAppsScreen(VorezController &controller, QWidget *parent = nullptr);

    QString yourAppsTitle() const;
    QString paymentsTitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void rebuildYourApps();
    void rebuildEssentials();
    QWidget *yourAppRow(const QString &package);
    void removeAllowed(const QString &package, const QString &name);

    VorezController &m_controller;
    QLabel *m_yourTitle = nullptr;
    QVBoxLayout *m_yourRows = nullptr;
    QVBoxLayout *m_callRows = nullptr;
    QLabel *m_paymentsTitle = nullptr;
    QVBoxLayout *m_paymentRows = nullptr;
    // What the sections were made from.
    QStringList m_shownAllowed;
    bool m_shownCanAdd = false;
    bool m_madeYourApps = false;
    QStringList m_shownEssentials;
    bool m_madeEssentials = false;
};
