#pragma once

#include "clock.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

// Every test gets a fresh data and temporary folder, a manual clock and captured log lines.
class TestEnvironment : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataDir() const;
    QString tempDir() const;
    QStringList logLines() const { return m_log; }
    bool logged(const QString &line) const { return m_log.contains(line); }
    bool loggedStartingWith(const QString &prefix) const;

    static QDateTime defaultStart() { return QDateTime(QDate(2025, 3, 3), QTime(9, 0)); }
    std::unique_ptr<ManualClock> clock;

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QStringList m_log;
};
