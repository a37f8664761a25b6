// The cloud's download metadata: a JSON reply whose artifacts become the downloads that Portavo offers. Each accepted
// record must hold what the reader promises, and the update database must take any set of them.

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/json/Parser.h"
#include "productdb/database/updates/UM2Protocol.h"
#include "productdb/database/updates/UpdateDB.h"
#include "tests/fuzz/Harness.h"

#include <vector>

using namespace QV::FY3;

namespace {

bool isNoDownloader(QV::PA::DownloadFileSetInfo const& fileSet)
{
    return fileSet.type != QV::PA::eDownloadFileTypeDownloader;
}

void checkRecord(UpdateInfo2 const& record)
{
    FUZZ_CHECK(!isNull(record.id));
    FUZZ_CHECK(!record.products.empty());
    FUZZ_CHECK(!isNull(record.version));
    FUZZ_CHECK(!record.releaseDate.is_special());
    std::uint64_t total = 0;
    for (auto const& fileSet : record.fileSets) {
        FUZZ_CHECK(isNoDownloader(fileSet));
        total += fileSet.size;
    }
    FUZZ_CHECK(record.totalSize == total);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QV::GP::SystemInfo::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    JSON::Parser parser;
    if (!parser.processString(qv::fuzz::asText(data, size), JSON::eMarkHolders)) {
        return 0;
    }
    auto const* root = parser.getRootObject();
    auto const* body = root ? JSON::asObject(root->find("response_body")) : nullptr;
    auto const* artifacts = body ? JSON::asArray(body->find("artifacts")) : nullptr;
    if (!artifacts) {
        return 0;
    }

    UpdateDB updates;
    for (auto const& element : artifacts->elements) {
        auto const* artifact = JSON::asObject(&element);
        if (artifact && artifact->holdsUnreadable) {
            continue;
        }
        if (auto const record = artifact ? readUM2Protocol(*artifact, isNoDownloader) : std::nullopt) {
            checkRecord(*record);
            updates.addUpdateInfo(*record);
            UpdateInfo2 const* stored = nullptr;
            FUZZ_CHECK(updates.getUpdate(record->id, stored) != QV::PA::ERROR_NO_ERROR || stored != nullptr);
        }
    }
    updates.postProcessUpdateList([](qv::commons::UPID const&) { return nullptr; });
    std::vector<qv::commons::DownloadID> downloads;
    updates.getAvailableDownloads(QV::PA::eDownloadTypeUpdate, downloads);
    return 0;
}
