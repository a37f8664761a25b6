#pragma once

#include "libs/commons/UPID.h"
#include "productdb/common/SNPID.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

/// A UPID that is easy to read and sorts by its number.
qv::commons::UPID testUPID(unsigned int number);

/// The description of one product for a product-information file. Its number, from 1 to 4095, gives its UPID and SNPID;
/// its name is also its registry key and the name of its binaries.
///
///     auto const drums = content(1, "Drums").with("<Vendor>Someone</Vendor>").relevantFor(2);
struct TestProduct
{
    /// Adds child elements. They come first, so they win over the usual elements of the same name, except over `RegKey`
    /// and `BinName`, of which the last definition wins.
    [[nodiscard]] TestProduct with(std::string_view xml) const;

    /// Adds attributes to the `Product` element, such as `version='2'`.
    [[nodiscard]] TestProduct withAttributes(std::string_view xml) const;
    [[nodiscard]] TestProduct withRegKey(std::string key) const;
    [[nodiscard]] TestProduct withoutUPID() const;

    /// Makes this content in the format of that host application, which thereby powers it.
    [[nodiscard]] TestProduct relevantFor(unsigned int hostId) const;

    /// Makes this application or plug-in a host.
    [[nodiscard]] TestProduct asHost(unsigned int hostId) const;
    [[nodiscard]] TestProduct superseding(TestProduct const& other) const;

    /// The `Product` element.
    [[nodiscard]] std::string xml() const;

    qv::commons::UPID upid;
    QV::PA::SNPID snpid;
    std::string name;
    std::string type;
    std::string regKey;
    std::string attributes;
    std::string elements;
};

/// `type` is the text of the `Type` element. The company is the maker.
TestProduct product(unsigned int number, std::string const& name, std::string const& type);
TestProduct application(unsigned int number, std::string const& name);
TestProduct plugin(unsigned int number, std::string const& name);
TestProduct content(unsigned int number, std::string const& name);
TestProduct bundle(unsigned int number, std::string const& name, std::vector<TestProduct> const& members);

/// A whole product-information document.
std::string productHints(std::vector<TestProduct> const& products);

} // namespace qv::test
