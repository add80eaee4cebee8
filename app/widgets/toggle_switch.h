#pragma once

#include <optional>
#include <QAbstractButton>
#include <QColor>

// An on/off switch: a rounded track with a round thumb, the primary colour while on unless a row
// gives its own.
class ToggleSwitch final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The track's colour while on, the same in both themes.
    void setOnTrackColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_onTrack;
};
