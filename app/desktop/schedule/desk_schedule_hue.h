#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>

struct VorezSchedule;

// One schedule's colour on the Schedule page, shared by its blocks, agenda rows and list tile.
struct DeskScheduleHue
{
    QRgb base;
    QRgb bright;
    QRgb deep;

    static const QList<DeskScheduleHue> &palette();
    // By creation order, oldest first, cycling through the palette: a schedule's colour depends
    // only on how many were created before it.
    static QHash<QString, DeskScheduleHue> assign(const QList<VorezSchedule> &schedules);
    static DeskScheduleHue of(const QHash<QString, DeskScheduleHue> &hues, const QString &id);

    QColor tile() const;
    QColor fill() const;
    QColor border() const;
    // The strong tone on the present background: bright on dark, deep on light.
    QColor strong() const;
    bool operator==(const DeskScheduleHue &) const = default;
};
