#include "client/shell/WorkerThread.h"

#include <gtest/gtest.h>

#include <latch>

namespace qv::cloud::client {
namespace {

TEST(WorkerThread, FinishesItsQueueAndHandsTheObjectsBackAlsoAfterAMissedDeadline)
{
    QObject service;
    std::latch answer(1);
    QThread* ranOn = nullptr;
    WorkerThread worker;
    worker.start({&service});
    QMetaObject::invokeMethod(&service, [&] { answer.wait(); });
    QMetaObject::invokeMethod(&service, [&] { ranOn = QThread::currentThread(); });

    EXPECT_FALSE(worker.stop(QDeadlineTimer(0)));
    answer.count_down();
    EXPECT_TRUE(worker.stop());

    EXPECT_NE(ranOn, nullptr);
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_EQ(service.thread(), QThread::currentThread());
}

} // namespace
} // namespace qv::cloud::client
