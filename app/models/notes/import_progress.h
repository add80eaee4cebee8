#pragma once

#include <QString>

// The state of a running import: the file at index (from 0) of total.
struct ImportProgress
{
    int index = 0;
    int total = 0;
    QString name;
};
