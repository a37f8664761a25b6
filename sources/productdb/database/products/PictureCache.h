#pragma once

#include "libs/qvlibs/gp/picture/Picture.h"
#include "productdb/common/EngineLocations.h"
#include "productdb/common/SupportsLogging.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QV::FY3 {

/// Decoded product pictures by id. Ids are never used twice, and 0 stands for no picture. Has no lock.
class PictureCache final : public SupportsLogging
{
public:
    /// Asked for a picture that the shared folder lacks; true when it filled `picture`.
    using tClientLoader = std::function<bool(UIA::Picture& picture, std::string const& name)>;

    explicit PictureCache(tClientLoader loadImageFromClient);

    /// The picture of that name in the shared folder's "icons". A name is decoded once.
    [[nodiscard]] unsigned int loadImageImpl(std::string const& name);

    /// The picture that a PNG holds. The same bytes are decoded once.
    [[nodiscard]] unsigned int loadImageImpl(std::vector<std::uint8_t> const& bytes);

    /// Null for an unknown id. Valid until `clear`.
    [[nodiscard]] UIA::Picture const* find(unsigned int id) const;

    void clear();

private:
    [[nodiscard]] bool readIconFile(std::string const& name, UIA::Picture& picture) const;
    [[nodiscard]] unsigned int store(UIA::Picture picture);

    static inline std::atomic<unsigned int> s_uNextImageID = 1;

    tClientLoader m_loadImageFromClient;
    EngineLocations m_locations;
    std::map<std::string, unsigned int> m_imageIDsByName;
    /// By the SHA-256 of the PNG.
    std::map<std::string, unsigned int> m_imageIDsByDigest;
    std::map<unsigned int, UIA::Picture> m_images;
};

} // namespace QV::FY3
