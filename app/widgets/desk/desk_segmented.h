#pragma once

#include <functional>
#include <QList>
#include <QWidget>

class QAbstractButton;

// A small segmented control: labelled segments in a rounded frame, one of them chosen. The chosen
// segment is raised on its own background with strong text, the others plain with muted text.
// Assistive tools see a group with the given name holding buttons that report whether they are
// chosen. A click reports the segment and leaves the choice to the caller. Segments take focus
// from the keyboard only, so a click leaves focus where it was.
class DeskSegmented final : public QWidget
{
    Q_OBJECT

public:
    // keys name the segments' objects, one per label.
    DeskSegmented(const QString &groupName, const QStringList &labels, const QStringList &keys,
        std::function<void(int)> onSelect, QWidget *parent = nullptr);

    void setSelected(int index);
    int selected() const { return m_selected; }
    QAbstractButton *segment(int index) const { return m_segments.at(index); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QAbstractButton *> m_segments;
    int m_selected = -1;
};
