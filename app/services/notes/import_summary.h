#pragma once

#include "models/notes/import_result.h"

#include <optional>
#include <QMap>
#include <QString>

// The one line that ends an import: saved, too large, duplicates, not saved, a general message.
QString importSummary(const QMap<QString, QString> &rejected, const std::optional<ImportResult> &result = std::nullopt);
