#pragma once

#include <functional>
#include <QAbstractButton>

// A card of the schedule editor that stands for one choice: its glyph and, for a session mode, its
// title over its line. The chosen card is marked in indigo. Assistive tools see a checkable button
// whose checked state is the choice; a tap runs the action and leaves the choice to the caller.
class ScheduleChoiceCard final : public QAbstractButton
{
    Q_OBJECT

public:
    ScheduleChoiceCard(char16_t glyph, const QString &title, const QString &line, std::function<void()> onTap,
        QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    QColor fillColor() const;
    QColor inkColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;

private:
    bool glyphOnly() const { return text().isEmpty(); }

    char16_t m_glyph;
    QString m_line;
    std::function<void()> m_onTap;
};
