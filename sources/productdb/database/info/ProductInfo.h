#pragma once

#include "libs/commons/UPID.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/database/info/ProductFlavour.h"
#include "productdb/database/info/ProductInfoBase.h"
#include "productdb/database/rules/ProductRelevance.h"
#include "productdb/database/rules/WQSEnabled.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace QV::FY3 {

/// One product as its maker publishes it, whether it is installed or not. Has no lock; only the information database
/// changes a record once it is loaded.
class ProductInfo final : public ProductInfoBase
{
public:
    /// How an application runs.
    enum eHostMode : std::uint32_t
    {
        eHostModeNone = 0,
        eHostModeHost = 1,
        eHostModeEngine = 2,
        eHostModeBoth = 3,
    };

    /// The bits of the legacy visibility.
    enum eVisibility : unsigned int
    {
        eVisibleInPoweringHost = 1,
        eVisibleInSivort = 2,
        eVisibleInHost10 = 4,
    };

    using tSpecificValues = std::map<std::string, std::variant<std::string, int>>;
    using tFileTime = std::optional<std::chrono::system_clock::time_point>;

    ProductInfo() = default;
    ProductInfo(ProductInfo const& other);
    ProductInfo& operator=(ProductInfo const& other);

    [[nodiscard]] static eHostMode translateHostMode(std::string_view text);

    /// Returns to the state after construction, keeping the notification callback.
    void reset();

    /// Makes a fresh record stand for a content product that has no file of its own.
    void createDummyInfo(PA::SNPID const& snpid, std::string const& name, std::string const& regKey);

    /// Makes a fresh record stand for the factory library of the product `parent`, whose family it does not join.
    void createDummyInfo(qv::commons::UPID const& upid, PA::SNPID const& snpid, std::string const& name,
                         std::string const& regKey, qv::commons::UPID const& parent,
                         tProductFamily const& parentFamily);

    /// Of two records for one product, the one with the higher information version holds.
    [[nodiscard]] std::uint32_t getInfoVersion() const { return m_fields.infoVersion; }
    [[nodiscard]] bool isDummy() const { return m_fields.dummy; }
    [[nodiscard]] PA::eProductType getType() const { return m_fields.type; }
    [[nodiscard]] qv::commons::UPID const& getUPID() const { return m_fields.upid; }

    /// The file gave no UPID, so this one means nothing beyond the present run.
    [[nodiscard]] bool isUPIDGenerated() const { return m_fields.upidGenerated; }

    /// Null unless the record stands for a factory library.
    [[nodiscard]] qv::commons::UPID const& getParentUPID() const { return m_fields.parentUPID; }

    [[nodiscard]] tProductFamily const& getProductFamily() const { return m_fields.family; }
    [[nodiscard]] std::string const& getInternalName() const { return m_fields.internalName; }
    [[nodiscard]] std::string const& getCompany() const { return m_fields.company; }
    [[nodiscard]] std::string const& getVendor() const { return m_fields.vendor; }
    [[nodiscard]] std::string const& getWebsite() const { return m_fields.website; }
    [[nodiscard]] std::string const& getFileExtension() const { return m_fields.fileExtension; }
    [[nodiscard]] tImageRef const& getIcon() const { return m_fields.icon; }
    [[nodiscard]] tImageRef const& getHeader() const { return m_fields.header; }
    [[nodiscard]] eHostMode getHostMode() const { return m_fields.hostMode; }
    [[nodiscard]] std::uint32_t getAuthAppID() const { return m_fields.authAppID; }
    [[nodiscard]] qv::commons::VersionNumber const& getEngineVersion() const { return m_fields.engineVersion; }

    /// The name under which the preferences record the product's installation.
    [[nodiscard]] std::string const& getRegKey() const { return m_fields.regKey.getResolvedValue(); }

    [[nodiscard]] tSpecificValues const& getProductSpecificValues() const { return m_fields.specificValues; }
    [[nodiscard]] std::vector<ProductFlavour> const& getFlavours() const { return m_fields.flavours; }
    [[nodiscard]] ProductRelevance const& getRelevance() const { return m_fields.relevance; }
    [[nodiscard]] WQSEnabled const& getWQSEnabled() const { return m_fields.wqsEnabled; }

    [[nodiscard]] bool isBundle() const { return getType() == PA::eProductTypeBundle; }

    /// Content, or of unknown type.
    [[nodiscard]] bool isContentLike() const;
    [[nodiscard]] bool isApplicationOrPlugin() const;

    /// The id of the host application that plays this content; 0 for a product that is not content-like.
    [[nodiscard]] std::uint32_t getPoweredBy() const;

    /// The first edition with that SNPID, else the product itself if it has it, else null.
    [[nodiscard]] ProductInfoBase const* getFlavour(PA::SNPID const& snpid) const;

    /// The value of the first edition with that SNPID, else 0.
    [[nodiscard]] std::int32_t getFlavourValue(PA::SNPID const& snpid) const override;

    /// `fx` chooses the effect's id over the instrument's. 0 when there is none.
    [[nodiscard]] std::uint32_t getPluginID(bool fx) const;
    [[nodiscard]] std::optional<PA::VST3ID> getVST3ID(bool fx) const;

    /// The entry at `index` in key order. For an entry of the other kind the result is false but `key` is set.
    template <typename T>
    bool getProductSpecificValue(unsigned int index, std::string& key, T& value) const
    {
        if (index >= m_fields.specificValues.size()) {
            return false;
        }
        auto const& entry = *std::next(m_fields.specificValues.begin(), index);
        key = entry.first;
        auto const* held = std::get_if<T>(&entry.second);
        if (held) {
            value = *held;
        }
        return held != nullptr;
    }

    void setUPID(qv::commons::UPID const& upid, bool generated);
    void setRelevance(ProductRelevance const& relevance) { m_fields.relevance = relevance; }
    void setFileTime(tFileTime const& time) { m_fields.fileTime = time; }

    /// Adds a visibility definition of `eVisibility` bits for every target and version.
    void setVisibility(unsigned int bits);

    /// The SHA-1 over what identifies the product and decides where it is offered.
    [[nodiscard]] std::string createChecksum() const;

    /// A record that came without a checksum passes.
    [[nodiscard]] bool verifyChecksum() const;

    bool operator<<(pugi::xml_node const& node) override;

    /// Writes the checksum that was read; it never computes one.
    void operator>>(QV::XML::OutArchive& archive) const override;

private:
    struct tFields
    {
        std::uint32_t infoVersion = 0;
        bool dummy = false;
        PA::eProductType type = PA::eProductTypeUnknown;
        qv::commons::UPID upid;
        bool upidGenerated = false;
        qv::commons::UPID parentUPID;
        /// Opaque; carried from the file and written back.
        std::string ps;
        std::string checksum;
        tProductFamily family;
        std::string internalName;
        std::string company;
        std::string vendor;
        std::string website;
        std::string fileExtension;
        tImageRef icon;
        tImageRef header;
        eHostMode hostMode = eHostModeNone;
        std::uint32_t authAppID = 0;
        qv::commons::VersionNumber engineVersion;
        PlatformProperty<std::string> regKey{"RegKey", {}};
        Property<unsigned int> visibility{"Visibility"};
        tSpecificValues specificValues;
        std::vector<ProductFlavour> flavours;
        std::map<bool, std::uint32_t> pluginIDs;
        std::map<bool, qv::commons::Uuid> vst3IDs;
        ProductRelevance relevance;
        WQSEnabled wqsEnabled;
        std::uint32_t poweredBy = 0;
        tFileTime fileTime;
    };

    [[nodiscard]] static std::string hostModeName(eHostMode mode);

    void adoptFlavours();
    [[nodiscard]] ProductFlavour const* findFlavour(PA::SNPID const& snpid) const;

    bool serialize(pugi::xml_node const& node);
    void readIdentity(pugi::xml_node const& node);
    void readPresentation(pugi::xml_node const& node);
    void readRegKey(pugi::xml_node const& node);
    void readFlavours(pugi::xml_node const& node);
    void readProductSpecific(pugi::xml_node const& node);
    void addFlavourSNPIDs();
    bool readByType(pugi::xml_node const& node);
    void readContent(pugi::xml_node const& node);
    [[nodiscard]] std::uint32_t readPoweredBy(pugi::xml_node const& node);
    void deriveVisibilityFromRelevance();
    void deriveRelevanceFromVisibility();
    bool readExecutable(pugi::xml_node const& node);
    bool readAuthAppID(pugi::xml_node const& node);
    void readPluginIDs(pugi::xml_node const& node);
    void readVST3IDs(pugi::xml_node const& node);

    void writeIdentity(QV::XML::OutArchive& archive) const;
    void writeHostIDs(QV::XML::OutArchive& archive) const;
    void writeRelevance(QV::XML::OutArchive& archive) const;
    [[nodiscard]] bool isVisibleInUnknownHost() const;
    void writeProductSpecific(QV::XML::OutArchive& archive) const;

    tFields m_fields;
};

} // namespace QV::FY3
