#pragma once

#include "libs/commons/DownloadID.h"
#include "tests/support/products/TestProduct.h"

#include <string>
#include <vector>

namespace qv::test {

/// One download as the cloud announces it: an installer of 1,000 bytes, released on 17 May 2019.
struct TestArtifact
{
    /// The number gives the download's id. `kind` is "new_product_type", "update_type" or another of the cloud's types.
    TestArtifact(unsigned int number, TestProduct const& product, std::string kind, std::string versionText);

    commons::DownloadID id;
    commons::UPID upid;
    std::string title;
    std::string type;
    std::string version;
    std::string url;
    /// Further elements of the "files" array, each with a comma in front.
    std::string moreFiles;
};

/// The cloud's reply, as `parseAndAddDownloadMetadata` takes it.
std::string downloadMetadata(std::vector<TestArtifact> const& artifacts);

} // namespace qv::test
