#pragma once

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QColor>

class ClampedText;
class DeskTextLabel;
class IconView;
class QWidget;

// One settings row: the icon on a tinted square, the title over an optional subtitle of at most
// two lines, then either the trailing view or an optional badge followed by a chevron while the
// row has an action. The whole row reacts to a click, Space or Enter only when it has an action;
// a trailing control (a switch) keeps its own clicks.
class SettingsTile final : public QAbstractButton
{
    Q_OBJECT

public:
    SettingsTile(char16_t icon, std::function<QColor()> color, const QString &title,
        std::optional<QString> subtitle = std::nullopt, std::optional<QString> badge = std::nullopt,
        QWidget *trailing = nullptr, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QString title() const { return text(); }
    std::optional<QString> subtitle() const { return m_subtitle; }
    std::optional<QString> badge() const { return m_badge; }

    void setTitle(const QString &title);
    void setIcon(char16_t icon);
    void setSubtitle(const std::optional<QString> &subtitle);
    void setBadge(const std::optional<QString> &badge);
    void setOnTap(std::function<void()> onTap);

protected:
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleDescription();
    void refreshColors();

    std::optional<QString> m_subtitle;
    std::optional<QString> m_badge;
    std::function<void()> m_onTap;
    bool m_focusByKey = false;
    QWidget *m_square;
    DeskTextLabel *m_title;
    ClampedText *m_subtitleText;
    QWidget *m_badgeChip = nullptr;
    IconView *m_chevron = nullptr;
};
