#pragma once

#include "client/productlibrary/IEasyPAL.h"
#include "client/productlibrary/PAL.h"
#include "tests/support/products/Installations.h"

#include <memory>
#include <string>
#include <vector>

namespace qv::test {

/// The real product library with its facade, running on the current temporary root until the end of the scope.
///
///     writeProductHints({drums});
///     installContent(drums, "1.0.0");
///     ProductLibrary library;
///     library.scan();
///     library.easyPal().getDisplayName(drums.upid, name);
class ProductLibrary
{
public:
    /// @throws std::runtime_error if the library does not start.
    explicit ProductLibrary(QV::FY3::PrivilegedPreferences privileged = directPreferences());
    ~ProductLibrary();

    [[nodiscard]] cloud::client::PAL& pal();
    [[nodiscard]] cloud::client::IEasyPAL& easyPal();

    /// Loads the product information and scans all products, or rescans one.
    /// @throws std::runtime_error if a scan fails.
    void scan();
    void scan(commons::UPID const& upid);

    /// The facade's log lines of all levels since the last call.
    [[nodiscard]] std::vector<std::string> takeLog();

private:
    struct Facade;
    std::unique_ptr<Facade> m_facade;
};

} // namespace qv::test
