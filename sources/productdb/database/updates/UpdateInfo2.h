#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/DownloadLanguage.h"
#include "libs/commons/UPID.h"
#include "libs/commons/UpdatePriority.h"
#include "libs/commons/VersionNumber.h"
#include "productdb/common/DownloadTypes.h"
#include "productdb/database/conditions/TargetInfo.h"

#include <boost/date_time/gregorian/greg_date.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace QV::FY3 {

/// One download that the cloud announced.
struct UpdateInfo2
{
    enum Variant : std::uint32_t
    {
        eVariantUnknown = 0,
        eVariantFull = 1,
        eVariantPlayer = 2,
    };

    enum Status : std::uint32_t
    {
        eStatusLive = 0,
        eStatusBeta = 1,
        eStatusInternal = 2,
    };

    /// A product that is needed, and the versions of it that will do.
    struct Dependency
    {
        qv::commons::UPID upid;
        TargetInfo target;
    };

    qv::commons::DownloadID id;
    std::string title;
    std::string info;
    PA::eDownloadType type = PA::eDownloadTypeUpdate;
    qv::commons::UpdatePriority priority = qv::commons::UpdatePriority::Maintenance;
    qv::commons::DownloadLanguage language = qv::commons::DownloadLanguage::Unknown;
    TargetInfo target{};
    boost::gregorian::date releaseDate;
    qv::commons::VersionNumber version;
    /// Of all file sets, in bytes.
    std::uint64_t totalSize = 0;
    Variant variant = eVariantUnknown;
    Status status = eStatusLive;
    std::set<qv::commons::UPID> products;
    /// Products that must be installed already.
    std::vector<Dependency> requirements;
    /// Products that must be installed or available as downloads.
    std::vector<Dependency> dependencies;
    std::vector<PA::DownloadFileSetInfo> fileSets;
};

} // namespace QV::FY3
