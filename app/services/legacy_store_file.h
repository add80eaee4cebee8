#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// The legacy local-store file in the temporary folder. That folder is shared by every user on
// Linux, so there the file is read only when the opened file is a regular file of the current
// user that nobody else can write.
class LegacyStoreFile final
{
public:
    LegacyStoreFile() = delete;

    static inline const QString fileName = QStringLiteral("kestrova_data.json");

    struct Missing
    {
    };
    struct Ignored
    {
        QString reason;
    };
    struct Failed
    {
        QString error;
    };
    using Result = std::variant<Missing, Ignored, Failed, QByteArray>;

    static Result read(const QString &path);
};
