#pragma once

#include "json.h"

#include <QList>
#include <QWidget>

class VorezController;

// Every entry of the activity feed the progress screen loaded, or, without one, every local
// session record, newest first.
class ActivityHistoryScreen final : public QWidget
{
    Q_OBJECT

public:
    ActivityHistoryScreen(VorezController &controller, QList<Json> feed, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
