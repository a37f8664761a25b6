#include "bench/probe/Probe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickView>

#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <iostream>

namespace bench {
namespace {

void answer(QJsonObject fields)
{
    std::chrono::duration<double> const now = std::chrono::steady_clock::now().time_since_epoch();
    fields.insert("time", now.count());
    std::cout << QJsonDocument(fields).toJson(QJsonDocument::Compact).constData() << std::endl;
}

} // namespace

Probe::Probe()
    : m_input(STDIN_FILENO, QSocketNotifier::Read)
{
    QCoreApplication::instance()->installEventFilter(this);
    connect(&m_input, &QSocketNotifier::activated, this, &Probe::readQuestions);
    // Nothing that an expression can see changes between two turns of the event loop, so there is no need to poll.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &Probe::answerQuestions);
}

bool Probe::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* const window = qobject_cast<QQuickWindow*>(watched); window && event->type() == QEvent::Show) {
        QCoreApplication::instance()->removeEventFilter(this);
        watch(*window);
    }
    return false;
}

void Probe::watch(QQuickWindow& window)
{
    auto const* const view = qobject_cast<QQuickView*>(&window);
    m_scene = view ? view->rootContext() : qmlContext(&window);
    m_firstFrame = connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        disconnect(m_firstFrame);
        answer({});
    });
}

void Probe::readQuestions()
{
    std::array<char, PIPE_BUF> buffer{};
    auto const size = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (size <= 0) {
        m_input.setEnabled(false);
        QCoreApplication::quit();
        return;
    }

    auto lines = m_unfinishedLine.append(buffer.data(), static_cast<int>(size)).split('\n');
    m_unfinishedLine = lines.takeLast();
    for (auto const& line : std::as_const(lines)) {
        m_questions.push_back(std::make_unique<QQmlExpression>(m_scene, this, QString::fromUtf8(line)));
    }
}

void Probe::answerQuestions()
{
    for (; !m_questions.empty(); m_questions.pop_front()) {
        auto& question = *m_questions.front();
        auto const value = QJsonValue::fromVariant(question.evaluate());
        if (question.hasError()) {
            answer({{"error", question.error().description()}});
        } else if (value != QJsonValue(false)) {
            answer({{"value", value}});
        } else {
            return;
        }
    }
}

} // namespace bench

#include "moc_Probe.cpp"
