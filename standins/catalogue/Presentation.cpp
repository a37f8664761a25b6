#include "standins/catalogue/Presentation.h"

#include "standins/catalogue/Digest.h"
#include "standins/catalogue/artwork/Artwork.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <sstream>

namespace standins::catalogue {

namespace {

struct PictureFormat
{
    std::string_view key;
    std::string_view fileName;
    int width;
    int height;
};

constexpr std::array pictureFormats{
    PictureFormat{"portavo.list.icon.lores", "icon.png", 64, 64},
    PictureFormat{"portavo.list.icon.hires", "icon@2x.png", 128, 128},
    PictureFormat{"portavo.list.card.lores", "card.png", 320, 180},
    PictureFormat{"portavo.list.card.hires", "card@2x.png", 640, 360},
    PictureFormat{"portavo.detail.header.lores", "header.png", 880, 220},
    PictureFormat{"portavo.detail.header.hires", "header@2x.png", 1760, 440},
};

void addChangelogEntry(pugi::xml_node html, Release const& release)
{
    auto const day = release.date.substr(0, release.date.find(' '));
    html.append_child("h3").text() = fmt::format("{} ({})", versionText(release.version), day).c_str();
    auto list = html.append_child("ul");
    for (auto const& note : release.notes) {
        list.append_child("li").text() = note.c_str();
    }
}

} // namespace

std::vector<Resource> resourcesOf(Product const& product, std::string const& artworkUrl)
{
    auto const upid = toString(product.upid);
    std::vector<Resource> resources;
    auto const add = [&](std::string const& key, char const* type, std::string const& value) {
        resources.push_back({toString(idFor<qv::commons::Uuid>(upid + key)), key, md5Of(value), type, value});
    };
    for (auto const& format : pictureFormats) {
        add(std::string(format.key), "image", fmt::format("{}{}/{}", artworkUrl, upid, format.fileName));
    }
    add("portavo.detail.description.short", "text", product.description);
    add("portavo.detail.header.bg_color", "color", fmt::format("{:06x}", product.look.value().background));
    return resources;
}

std::optional<std::string> pictureOf(Product const& product, std::string_view fileName)
{
    auto const format = std::ranges::find(pictureFormats, fileName, &PictureFormat::fileName);
    if (format == pictureFormats.end()) {
        return std::nullopt;
    }
    return artwork::draw(product.look.value(), seedFor(product.name), format->width, format->height);
}

std::string changelogOf(Product const& product, qv::commons::VersionNumber const& from,
                        qv::commons::VersionNumber const& to)
{
    pugi::xml_document html;
    for (auto release = product.releases.rbegin(); release != product.releases.rend(); ++release) {
        if (release->version >= from && (isNull(to) || release->version <= to)) {
            addChangelogEntry(html, *release);
        }
    }
    std::ostringstream text;
    html.print(text, "", pugi::format_raw | pugi::format_no_empty_element_tags);
    return text.str();
}

} // namespace standins::catalogue
