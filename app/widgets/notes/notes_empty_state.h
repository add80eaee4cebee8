#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;
class IconView;

// One action chip of an empty state.
struct NotesEmptyAction
{
    char16_t icon = 0;
    QString label;
    std::function<void()> onPressed;
};

// Fills an empty list, or a whole screen while the store is not ready: a tinted icon, a title, a
// message and optional action chips. Its texts can be set again in place.
class NotesEmptyState final : public QWidget
{
    Q_OBJECT

public:
    NotesEmptyState(char16_t icon, const QString &title, const QString &message,
        const QList<NotesEmptyAction> &actions = {}, std::optional<QColor> accent = std::nullopt,
        QWidget *parent = nullptr);

    void setContent(
        char16_t icon, const QString &title, const QString &message, const QList<NotesEmptyAction> &actions = {});
    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    QColor m_accent;
    QLabel *m_title;
    QLabel *m_message;
    QWidget *m_actions;
};
