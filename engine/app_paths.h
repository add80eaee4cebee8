#pragma once

#include <QString>

// The application-support ("data") folder and the temporary folder.
class AppPaths final
{
public:
    static inline const QString companyName = QStringLiteral("Brindlecot");
    static inline const QString productName = QStringLiteral("Stellwick");

    // Created on first use with mode 0700.
    static QString dataDir();
    static QString tempDir();
    // The user's config folder (XDG config home on Linux).
    static QString configDir();

    // Test hook: all three folders under root; an empty root restores the defaults.
    static void setTestRoot(const QString &root);
};
