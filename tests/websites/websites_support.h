#pragma once

#include "await.h"
#include "test_environment.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// A child process's exit code and output; -1 when it could not run.
struct ToolResult
{
    int exitCode = -1;
    QByteArray output;
};

// Runs a program without blocking the event loop, so servers in this process keep answering.
QCoro::Task<ToolResult> runTool(QString program, QStringList arguments, QByteArray input = {});

// Sends the bytes on a fresh loopback connection and gathers everything until the peer closes.
QByteArray exchange(quint16 port, const QByteArray &request);

// Evaluates the auto-config script with a real PAC engine: host -> "PROXY …" or "DIRECT".
QStringList evaluatePac(const QString &script, const QStringList &hosts);
