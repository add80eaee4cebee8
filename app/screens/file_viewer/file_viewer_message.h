#pragma once

#include <optional>
#include <QColor>
#include <QList>
#include <QWidget>

class NotesService;
class QLabel;
class SpacedPlainText;
struct VaultFile;

// The centred icon, title and message with which a viewer shows a missing, unreadable or
// oversized file, with its actions below. It scrolls when it does not fit.
class FileViewerMessage final : public QWidget
{
    Q_OBJECT

public:
    // Without an accent the icon is the muted grey.
    FileViewerMessage(char16_t icon, const QString &title, const QString &message = {}, QList<QWidget *> actions = {},
        std::optional<QColor> accent = std::nullopt, QWidget *parent = nullptr);

    // The filled "Open in another app" button; a press starts the hand-over without waiting.
    static QWidget *openElsewhereButton(QWidget *context, NotesService &service, const VaultFile &file);

    char16_t icon() const { return m_icon; }
    QColor iconColor() const;
    QString title() const;
    QString message() const;

private:
    char16_t m_icon;
    std::optional<QColor> m_accent;
    QLabel *m_title;
    SpacedPlainText *m_message;
};
