#include "productdb/library/HUpdateInfo.h"

#include "productdb/library/CommunicationLayer.h"

namespace QV::PA {

using qv::commons::DownloadID;

struct detail::HUpdateInfoImpl
{
    CommunicationLayer* communicator = nullptr;
    DownloadID id;
};

HUpdateInfo::HUpdateInfo(CommunicationLayer* communicator, DownloadID const& id)
    : m_impl(std::make_shared<detail::HUpdateInfoImpl>(detail::HUpdateInfoImpl{communicator, id}))
{
}

bool HUpdateInfo::isValid() const
{
    return m_impl && !isNull(m_impl->id) && m_impl->communicator;
}

template <typename Value>
eError HUpdateInfo::fetch(eError (CommunicationLayer::*query)(DownloadID const&, Value&), Value& result) const
{
    if (!isValid()) {
        return ERROR_INVALID_HNDL;
    }
    Value value{};
    auto const error = (m_impl->communicator->*query)(m_impl->id, value);
    if (!error) {
        result = std::move(value);
    }
    return error;
}

eError HUpdateInfo::getID(DownloadID& id) const
{
    if (!isValid()) {
        return ERROR_INVALID_HNDL;
    }
    id = m_impl->id;
    return ERROR_NO_ERROR;
}

eError HUpdateInfo::getTitle(std::string& title) const
{
    return fetch(&CommunicationLayer::updateGetTitle, title);
}

eError HUpdateInfo::getVersion(qv::commons::VersionNumber& version) const
{
    return fetch(&CommunicationLayer::updateGetVersion, version);
}

eError HUpdateInfo::getReleaseDate(std::string& date) const
{
    return fetch(&CommunicationLayer::updateGetReleaseDate, date);
}

eError HUpdateInfo::getInfo(std::string& info) const
{
    return fetch(&CommunicationLayer::updateGetInfo, info);
}

eError HUpdateInfo::getFiles(std::vector<std::string>& files) const
{
    return fetch(&CommunicationLayer::updateGetFiles, files);
}

eError HUpdateInfo::getUPID(qv::commons::UPID& upid) const
{
    return fetch(&CommunicationLayer::updateGetUPID, upid);
}

eError HUpdateInfo::getFileSetInfos(std::vector<DownloadFileSetInfo>& fileSets) const
{
    return fetch(&CommunicationLayer::updateGetFileSetInfos, fileSets);
}

} // namespace QV::PA
