#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

// The application code's way to open a link through the host's URL-opener plug-in.
class UrlLauncher final
{
public:
    // Whether the link was handed to the default browser; false for a refused scheme and when the
    // plug-in does not answer.
    static QCoro::Task<bool> launch(QUrl url);

    UrlLauncher() = delete;
};
