#pragma once

#include "platform/PreferenceDomain.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/database/products/PrivilegedPreferences.h"
#include "tests/support/products/TestProduct.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Puts product information and installed products into the current root, as the maker's installers would. Everything
// throws when it fails.
namespace qv::test {

/// The folder for product information that all applications share, and Portavo's own. Neither is created here.
boost::filesystem::path sharedInfoFolder();
boost::filesystem::path clientInfoFolder();

/// Writes the catalogue, by default as the shared folder's "ProductHints.xml". Returns the file.
boost::filesystem::path writeProductHints(std::vector<TestProduct> const& products, boost::filesystem::path file = {});

/// Writes a content container that holds `xml` as its product information. Returns `file`.
boost::filesystem::path writeContainer(boost::filesystem::path const& file, std::string const& xml,
                                       std::string const& version);

/// A PNG file of that size.
std::vector<std::uint8_t> makePNG(unsigned int width, unsigned int height = 1);

/// The colon form of a folder, which ends in ":".
std::string colonFolder(boost::filesystem::path const& folder);

qv::platform::PreferenceDomain
preferencesOf(TestProduct const& product,
              qv::platform::PreferenceScope scope = qv::platform::PreferenceScope::AllUsers);

/// Writes one value for all users.
void setPreference(TestProduct const& product, std::string const& key, qv::platform::PropertyValue const& value);

/// An empty preference domain, which is all that a bundle or an integrated engine leaves on a machine.
void registerProduct(TestProduct const& product);

/// Creates or replaces an application or plug-in bundle of that version.
void writeBundle(boost::filesystem::path const& bundle, std::string const& version);

/// Installs the standalone application into a folder of its own in "/Applications". Returns that folder.
boost::filesystem::path installApplication(TestProduct const& product, std::string const& version);

/// Installs one plug-in format into its standard folder, which it returns.
boost::filesystem::path installPlugin(TestProduct const& product, QV::PA::eTarget target, std::string const& version);

/// Records content in a folder of its own in "/Users/Shared", which it creates and returns.
boost::filesystem::path installContent(TestProduct const& product, std::string const& version);

/// Writes to the preferences of all users directly, as the helper tool would.
QV::FY3::PrivilegedPreferences directPreferences();

} // namespace qv::test
