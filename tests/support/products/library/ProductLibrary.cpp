/*
 * Starts the product library for a test and makes its asynchronous scans look synchronous. Each
 * scan gets a ScanClient of its own, on which the calling thread blocks until the result is in,
 * and an error becomes an exception. The facade's log lines are gathered on the side until a test
 * takes them.
 */
#include "tests/support/products/library/ProductLibrary.h"

#include "client/productlibrary/EasyPAL.h"
#include "client/productlibrary/PALLogger.h"
#include "client/productlibrary/TheRealPAL.h"
#include "libs/qvlibs/gp/Application.h"
#include "productdb/library/Lib.h"
#include "tests/support/products/library/ScanClient.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace qv::test {

using namespace QV::PA;
using namespace cloud::client;

namespace {

class RecordingLogger final : public PALLogger
{
public:
    void logDebug(std::string const& message) override { record(message); }
    void logInfo(std::string const& message) override { record(message); }
    void logWarning(std::string const& message) override { record(message); }

    // Empties the list under the same lock that record() uses, so a line logged meanwhile lands in
    // this call's result or the next, never in both.
    std::vector<std::string> take()
    {
        std::scoped_lock const lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void record(std::string const& message)
    {
        std::scoped_lock const lock(m_mutex);
        m_lines.push_back(message);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A value of zero means success; any other is thrown with its text.
void require(eError error, std::string const& what)
{
    if (error) {
        throw std::runtime_error(what + ": " + toString(error));
    }
}

// Two errors are told apart: the one that start returns at once, and the one that the scan reports
// when it ends.
template <typename Start>
void runScan(Start const& start)
{
    ScanClient client;
    require(start(&client), "cannot start the scan");
    require(client.awaitResult(), "the scan failed");
}

} // namespace

// The order of the members matters: easyPal is built from the other two, so it has to come after
// them and be destroyed before them.
struct ProductLibrary::Facade
{
    TheRealPAL pal;
    RecordingLogger logger;
    EasyPAL easyPal{pal, logger};
};

ProductLibrary::ProductLibrary(QV::FY3::PrivilegedPreferences privileged)
{
    QV::GP::init();
    require(Lib::init(std::move(privileged)), "cannot start the product library");
    m_facade = std::make_unique<Facade>();
}

ProductLibrary::~ProductLibrary()
{
    // The facade goes first, while the library that it was created on is still running.
    m_facade.reset();
    Lib::deInit();
}

PAL& ProductLibrary::pal()
{
    return m_facade->pal;
}

IEasyPAL& ProductLibrary::easyPal()
{
    return m_facade->easyPal;
}

void ProductLibrary::scan()
{
    // The product information has to be complete before the products are scanned. runScan ensures
    // this, as it returns only after the first scan has finished.
    runScan([&](ClientBase* client) { return pal().startProductInfoScan(client); });
    runScan([&](ClientBase* client) { return pal().startProductScan(client, SNPID(), eAfterScanNothing); });
}

void ProductLibrary::scan(commons::UPID const& upid)
{
    runScan([&](ClientBase* client) { return pal().startProductScan(client, upid, eAfterScanNothing); });
}

std::vector<std::string> ProductLibrary::takeLog()
{
    return m_facade->logger.take();
}

} // namespace qv::test
