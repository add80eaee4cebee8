#pragma once

#include <optional>
#include <QList>
#include <QWidget>

class DeskTextLabel;

// A titled card of settings rows. The title line shows the title in capitals and, at its right,
// a view or a caption; the card stacks the rows with an indented divider between each two shown
// ones, so a hidden row takes its divider with it.
class SettingsGroup final : public QWidget
{
    Q_OBJECT

public:
    SettingsGroup(const QString &title, const QList<QWidget *> &rows, std::optional<QString> caption = std::nullopt,
        QWidget *headerTrailing = nullptr, QWidget *parent = nullptr);

    void setCaption(const std::optional<QString> &caption);

private:
    DeskTextLabel *m_caption = nullptr;
};
