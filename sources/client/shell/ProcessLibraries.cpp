/*
 * Ties the process-wide libraries to the lifetime of one object, which starts them in order of
 * dependence and ends them in reverse. The XML parser starts only on request and is ended only if
 * it was. The `QCoreApplication` has to exist first, since its name is read here.
 */
#include "client/shell/ProcessLibraries.h"

#include "helper/Client.h"
#include "libs/qvlibs/gp/Application.h"
#include "libs/qvlibs/qvxml/Library.h"
#include "platform/MainThread.h"
#include "productdb/library/Lib.h"

#include <QCoreApplication>

#include <stdexcept>
#include <utility>

namespace qv::cloud::client {
namespace {

void startProductLibrary()
{
    // Generic, so that one lambda serves both strings and integers.
    auto const writeThroughHelper = [](auto const& domain, auto const& key, auto const& value) {
        return helper::Client::instance().defaultsWriteSync(domain, key, value);
    };
    auto const error = QV::PA::Lib::init({.writeString = writeThroughHelper, .writeInteger = writeThroughHelper});
    if (error != QV::PA::eError{}) {
        throw std::runtime_error(std::string("The product library did not start: ").append(toString(error)));
    }
}

} // namespace

ProcessLibraries::ProcessLibraries()
{
    QV::GP::init();
    QV::GP::Application::setName(qUtf8Printable(QCoreApplication::applicationName()));
    startProductLibrary();
    platform::setMainThreadDispatcher([](std::function<void()> task) {
        // Queued, so the task runs on a later turn of the application's event loop, even when it
        // is dispatched from that same thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
    });
}

ProcessLibraries::~ProcessLibraries()
{
    // Those who asked the helper tool for something are gone by now, so its late answers are dropped.
    platform::setMainThreadDispatcher([](std::function<void()> const&) {});
    QV::PA::Lib::deInit();
    if (m_xmlParserStarted) {
        QV::XML::deInit();
    }
    QV::GP::deInit();
}

void ProcessLibraries::startXmlParser()
{
    // `exchange` returns the old flag, so only the first call starts the parser.
    if (!std::exchange(m_xmlParserStarted, true)) {
        QV::XML::init();
    }
}

} // namespace qv::cloud::client
