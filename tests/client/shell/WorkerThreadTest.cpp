/*
 * Checks how WorkerThread stops: it finishes the calls queued for its objects and returns them to
 * the calling thread, without running timers. A stop that misses its deadline can be repeated.
 */
#include "client/shell/WorkerThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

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
    // Keeps the worker busy until the latch opens, so the stop with no time to spare must fail
    // while the second call is still queued.
    QMetaObject::invokeMethod(&service, [&] { answer.wait(); });
    QMetaObject::invokeMethod(&service, [&] { ranOn = QThread::currentThread(); });

    EXPECT_FALSE(worker.stop(QDeadlineTimer(0)));
    answer.count_down();
    EXPECT_TRUE(worker.stop());

    EXPECT_NE(ranOn, nullptr);
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_EQ(service.thread(), QThread::currentThread());
}

TEST(WorkerThread, EndsTheTimersOfTheObjectsThatItHandsBack)
{
    QObject service;
    QTimer own;
    QTimer child(&service);
    WorkerThread worker;
    worker.start({&service, &own});
    // A timer has to be started on the thread that its object lives on, hence the queued call.
    QMetaObject::invokeMethod(&service, [&] {
        own.start(std::chrono::hours(1));
        child.start(std::chrono::hours(1));
    });

    ASSERT_TRUE(worker.stop());
    // Qt restarts the timers of a moved object through a posted event. Sending those events first
    // would bring a leftover timer to light.
    QCoreApplication::sendPostedEvents();

    auto* const dispatcher = QAbstractEventDispatcher::instance();
    EXPECT_TRUE(dispatcher->registeredTimers(&own).isEmpty());
    EXPECT_TRUE(dispatcher->registeredTimers(&child).isEmpty());
}

} // namespace
} // namespace qv::cloud::client
