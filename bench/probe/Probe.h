#pragma once

#include "bench/probe/StallMeter.h"

#include <QObject>
#include <QQmlExpression>
#include <QSocketNotifier>

#include <deque>
#include <memory>

class QQuickWindow;

namespace bench {

/// Watches a Qt Quick program from within, and costs it nothing while nobody asks. Lives on the GUI thread.
///
/// Each line on standard input is a JavaScript expression over the scene's context, in which the stall meter is
/// `stalls`. The lines are taken in turn, and each is answered as soon as its value is anything but `false`. An answer
/// is a line of JSON on standard output, with the monotonic clock's `time` and a `value` or an `error`. The first
/// answer comes unasked, with the first frame. The end of the input ends the program.
class Probe final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* stalls READ stalls CONSTANT)

public:
    Probe();

    QObject* stalls() { return &m_stalls; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow& window);
    void readQuestions();
    void answerQuestions();

    StallMeter m_stalls;
    QSocketNotifier m_input;
    QByteArray m_unfinishedLine;
    QQmlContext* m_scene = nullptr;
    QMetaObject::Connection m_firstFrame;
    std::deque<std::unique_ptr<QQmlExpression>> m_questions;
};

} // namespace bench
