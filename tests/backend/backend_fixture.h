#pragma once

#include "json.h"
#include "test_backend.h"
#include "test_environment.h"

#include <memory>
#include <QStringList>

// A fresh stand-in back end on a free loopback port, with the client, queue and credential
// protection made anew and pointed at it. Time limits are short so time-outs show fast.
class BackendFixture : public TestEnvironment
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Keys of a recorded JSON body, in the order they went over the wire.
    static QStringList bodyKeys(const BackendRequest &request);
    // Points the client at a loopback port where nothing listens.
    void makeUnreachable();

    std::unique_ptr<TestBackend> backend;
};
