/*
 * Builds one line of text from an import's outcome. Rejections and failed saves are tallied by the
 * same lambda, which sorts them by words found in their reason texts. The parts that apply are
 * then joined in a fixed order, so two saved files and one too large give "Saved 2 files · 1 too
 * large (over 100 MB)".
 */
#include "services/notes/import_summary.h"

#include <QStringList>

namespace {

bool containsAny(const QString &text, std::initializer_list<QLatin1StringView> parts)
{
    for (const QLatin1StringView part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

} // namespace

QString importSummary(const QMap<QString, QString> &rejected, const std::optional<ImportResult> &result)
{
    QStringList parts;
    const qsizetype saved = result ? result->saved.size() : 0;
    if (saved == 1)
        parts.append(QStringLiteral("Saved 1 file"));
    else if (saved > 1)
        parts.append(QStringLiteral("Saved ") + QString::number(saved) + QStringLiteral(" files"));

    int tooLarge = 0;
    int notSaved = 0;
    bool storage = false;
    std::optional<QString> general;
    const auto count = [&](const QMap<QString, QString> &reasons) {
        for (auto it = reasons.cbegin(); it != reasons.cend(); ++it) {
            // An empty key marks a message that belongs to no single file. Only the first is kept,
            // so one in rejected wins over one in failed.
            if (it.key().isEmpty()) {
                if (!general)
                    general = it.value();
                continue;
            }
            const QString reason = it.value().toLower();
            // Size is tested first, so a reason with both "size" and "storage" counts as too large
            // only. The space in " mb" keeps words such as "thumb" from matching.
            if (containsAny(reason,
                    {QLatin1StringView("large"), QLatin1StringView("too_big"), QLatin1StringView("size"),
                        QLatin1StringView(" mb")})) {
                ++tooLarge;
            } else {
                ++notSaved;
                storage = storage || containsAny(reason, {QLatin1StringView("storage"), QLatin1StringView("space")});
            }
        }
    };
    count(rejected);
    if (result)
        count(result->failed);

    if (tooLarge > 0)
        parts.append(QString::number(tooLarge) + QStringLiteral(" too large (over 100 MB)"));
    const qsizetype skipped = result ? result->skipped.size() : 0;
    if (skipped == 1)
        parts.append(QStringLiteral("1 duplicate skipped"));
    else if (skipped > 1)
        parts.append(QString::number(skipped) + QStringLiteral(" duplicates skipped"));
    // One storage failure replaces the whole count: three unsaved files, one for lack of space,
    // give only this message.
    if (storage)
        parts.append(QStringLiteral("Not enough storage on the phone"));
    else if (notSaved == 1)
        parts.append(QStringLiteral("1 couldn't be saved"));
    else if (notSaved > 1)
        parts.append(QString::number(notSaved) + QStringLiteral(" couldn't be saved"));
    if (general)
        parts.append(*general);
    if (parts.isEmpty())
        return QStringLiteral("No files were saved");
    return parts.join(QStringLiteral(" · "));
}
