/*
 * Describes downloads and renders them as the JSON text of a cloud reply. Values are inserted
 * without escaping, so titles and versions must not contain quotes or backslashes.
 */
#include "tests/support/products/library/TestArtifact.h"

#include <fmt/format.h>

namespace qv::test {

// The title copies versionText before version moves it away, which relies on the members' order in
// the struct. Product "Drums" with "1.2.0" gets the title "Drums 1.2.0".
TestArtifact::TestArtifact(unsigned int number, TestProduct const& product, std::string kind, std::string versionText)
    : id{testUPID(number).bytes}
    , upid(product.upid)
    , title(product.name + " " + versionText)
    , type(std::move(kind))
    , version(std::move(versionText))
    , url(fmt::format("https://downloads.velmora.example/{}.meta4", number))
{
}

std::string downloadMetadata(std::vector<TestArtifact> const& artifacts)
{
    std::vector<std::string> objects;
    for (auto const& artifact : artifacts) {
        // Doubled braces stand for single ones in the output. The last placeholder directly
        // follows the first file's object, which is why moreFiles has to bring its own comma.
        objects.push_back(fmt::format(
            R"({{"update_id":"{}","upid":"{}","title":"{}","type":"{}","version":"{}","release_date":"2019-5-17 08:00",)"
            R"("platform":"mac_platform","info":"What is new","files":[{{"url":"{}","filesize":1000,)"
            R"("type":"installer_type","target_dir":"install_dir","target_file":"Installer.dmg"}}{}]}})",
            toString(artifact.id), toString(artifact.upid), artifact.title, artifact.type, artifact.version,
            artifact.url, artifact.moreFiles));
    }
    return fmt::format(R"({{"response_body":{{"artifacts":[{}]}}}})", fmt::join(objects, ","));
}

} // namespace qv::test
