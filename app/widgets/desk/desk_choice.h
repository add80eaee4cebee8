#pragma once

#include <functional>
#include <optional>
#include <QAbstractButton>
#include <QString>
#include <utility>

// One chip of a set of choices. Assistive tools see a checkable button whose checked state is
// the chip's selection; a tap runs the action and leaves the selection to the caller.
class DeskChoice final : public QAbstractButton
{
    Q_OBJECT

public:
    DeskChoice(const QString &label, bool selected, std::function<void()> onTap,
        std::optional<char16_t> icon = std::nullopt, QWidget *parent = nullptr);

    void setSelected(bool selected);
    // A second line under the label, such as what the choice comes to: the choice is then a wide
    // tile of two lines that fills the width it is given. Empty: the one-line chip again.
    void setDetail(const QString &detail);
    const QString &detail() const { return m_detail; }
    // Marks the selection in this accent instead of the primary blue: tinted with the light tone
    // of the accent as text on the dark theme, filled with white text on the light one.
    void setAccent(const QColor &accent, const QColor &lightAccent);
    bool isSelected() const { return isChecked(); }
    QColor fillColor() const;
    QColor outlineColor() const;
    QColor contentColor() const;

    QSize sizeHint() const override;

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onTap;
    std::optional<char16_t> m_icon;
    std::optional<std::pair<QColor, QColor>> m_accent;
    QString m_detail;
};
