#pragma once

#include "json.h"

#include <QString>

// Progress in one learning topic; kept in the totals and written back unchanged.
struct LearningProgress
{
    QString topicId;
    QString topicName;
    int mastery = 0;
    int lessonsCompleted = 0;
    int questionsAnswered = 0;
    int correctAnswers = 0;
    qint64 lastStudiedAt = 0; // epoch ms

    // Throws RecordFormatError when a required value is missing or any value has the wrong kind.
    static LearningProgress fromJson(const Json &object);
    Json toJson() const;
};
