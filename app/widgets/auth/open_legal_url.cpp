/*
 * Opens the legal pages in a browser and builds their addresses from the API's base address.
 */
#include "open_legal_url.h"

#include "channels/url_launcher.h"
#include "navigation/navigator.h"
#include "services/api_service.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<void> openLegalUrl(QWidget *context, QString address)
{
    // The page may be destroyed while the launch is awaited; the pointer then turns null and the
    // message is skipped.
    QPointer<QWidget> page(context);
    bool opened = false;
    try {
        auto launching = UrlLauncher::launch(QUrl(address));
        opened = co_await launching;
    } catch (const std::exception &) {
        opened = false;
    }
    if (opened || !page)
        co_return;
    if (Navigator *navigator = Navigator::of(page))
        auto shown = navigator->showSnackBar(SnackBar{QStringLiteral("Could not open the link."), {}, 4000});
}

QString legalAddress(const QString &path)
{
    QString root = ApiService::instance().baseUrl();
    // With "/api" cut off, "/terms" lands beside it, not under it.
    if (root.endsWith(QStringLiteral("/api")))
        root.chop(4);
    return root + path;
}
