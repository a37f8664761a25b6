#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"
#include "productdb/common/DownloadTypes.h"
#include "productdb/common/Error.h"

#include <memory>
#include <string>
#include <vector>

namespace QV::PA {

class CommunicationLayer;

namespace detail {
struct HUpdateInfoImpl;
}

/// Names one available download. Every getter asks the library anew and leaves its output untouched on failure;
/// an empty handle gives `ERROR_INVALID_HNDL`. Valid until `Lib::deInit`. Safe to use from any thread.
class HUpdateInfo
{
public:
    HUpdateInfo() = default;
    HUpdateInfo(CommunicationLayer* communicator, qv::commons::DownloadID const& id);

    eError getID(qv::commons::DownloadID& id) const;
    eError getTitle(std::string& title) const;
    eError getVersion(qv::commons::VersionNumber& version) const;
    eError getReleaseDate(std::string& date) const;
    eError getInfo(std::string& info) const;
    eError getFiles(std::vector<std::string>& files) const;
    eError getUPID(qv::commons::UPID& upid) const;
    eError getFileSetInfos(std::vector<DownloadFileSetInfo>& fileSets) const;

private:
    [[nodiscard]] bool isValid() const;

    template <typename Value>
    eError fetch(eError (CommunicationLayer::*query)(qv::commons::DownloadID const&, Value&), Value& result) const;

    std::shared_ptr<detail::HUpdateInfoImpl const> m_impl;
};

} // namespace QV::PA
