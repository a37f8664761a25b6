#include "productdb/database/products/PictureCache.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/FileStream.h"
#include "libs/qvlibs/gp/storage/MemoryStream.h"
#include "libs/qvlibs/gp/text/Hash.h"

namespace QV::FY3 {

PictureCache::PictureCache(tClientLoader loadImageFromClient)
    : m_loadImageFromClient(std::move(loadImageFromClient))
{
}

unsigned int PictureCache::loadImageImpl(std::string const& name)
{
    if (auto const known = m_imageIDsByName.find(name); known != m_imageIDsByName.end()) {
        return known->second;
    }

    UIA::Picture picture;
    if (!readIconFile(name, picture)) {
        logFormatted(eLogEvent, "Could not load image from file {}", name);
        if (!m_loadImageFromClient || !m_loadImageFromClient(picture, name)) {
            logFormatted(eLogWarning, "Client could not load image {}", name);
            return 0;
        }
    }

    auto const id = store(std::move(picture));
    m_imageIDsByName.emplace(name, id);
    return id;
}

unsigned int PictureCache::loadImageImpl(std::vector<std::uint8_t> const& bytes)
{
    auto digest = GP::HASH::getHash({reinterpret_cast<char const*>(bytes.data()), bytes.size()}, GP::HASH::eHashSHA256);
    if (auto const known = m_imageIDsByDigest.find(digest); known != m_imageIDsByDigest.end()) {
        return known->second;
    }

    GP::MemoryStream stream(bytes.data(), bytes.size());
    UIA::Picture picture;
    if (!picture.readPNG(stream)) {
        return 0;
    }
    auto const id = store(std::move(picture));
    m_imageIDsByDigest.emplace(std::move(digest), id);
    return id;
}

UIA::Picture const* PictureCache::find(unsigned int id) const
{
    auto const found = m_images.find(id);
    return found != m_images.end() ? &found->second : nullptr;
}

void PictureCache::clear()
{
    m_imageIDsByName.clear();
    m_imageIDsByDigest.clear();
    m_images.clear();
}

bool PictureCache::readIconFile(std::string const& name, UIA::Picture& picture) const
{
    // The name can come from any container, so it must not choose the folder.
    GP::FileName file;
    if (name.find_first_of(":/") != std::string::npos || !m_locations.getFYFileLocation(eFYLocationSharedDir, file)) {
        return false;
    }
    file.setPath(file.getPath() + "icons");
    file.setName(name, GP::FileName::eWithoutExtension);
    file.setExtension("png");

    GP::FileStream stream;
    return stream.open(file, GP::eAccessRead) && picture.readPNG(stream);
}

unsigned int PictureCache::store(UIA::Picture picture)
{
    auto const id = s_uNextImageID++;
    m_images.emplace(id, std::move(picture));
    return id;
}

} // namespace QV::FY3
