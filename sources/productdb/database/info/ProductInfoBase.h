#pragma once

#include "productdb/common/SNPID.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/info/Property.h"
#include "productdb/database/info/SupportsNotification.h"
#include "productdb/database/rules/FactoryLibrary.h"
#include "productdb/database/rules/Supersession.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QV::FY3 {

/// What the information about a product and about one of its editions have in common. Only read once it is loaded.
class ProductInfoBase : public SupportsLogging,
                        public SupportsNotification,
                        public SupportsFactoryLibrary,
                        public SupportsSupersession
{
public:
    enum eScanMode : std::uint32_t
    {
        eScanModeNone = 0,
        /// The user's preferences are searched for the installation too.
        eScanModeUser = 1,
        eScanModeSystem = 2,
    };

    struct tProductFamily
    {
        /// False unless the element has both a name and a version; a name alone is still taken.
        bool operator>>(pugi::xml_node const& node);
        void operator>>(QV::XML::OutArchive& archive) const;

        std::string name;
        std::uint32_t version = 0;
    };

    /// Where a picture comes from.
    struct tImageRef
    {
        enum eKind : std::uint32_t
        {
            eKindNone = 0,
            eKindFile = 1,
            eKindEmbedded = 2,
            eKindFamily = 3,
        };

        /// An empty family unless this is a family reference.
        [[nodiscard]] tProductFamily const& getReference() const;

        /// Reads the image element; data that is no base64 leaves no picture.
        bool operator>>(pugi::xml_node const& node);
        void operator>>(QV::XML::OutArchive& archive) const;

        eKind kind = eKindNone;
        /// The file's name or the family.
        std::variant<std::string, tProductFamily> source;
        /// The embedded PNG.
        std::vector<std::uint8_t> data;
    };

    /// A bundle's declaration of one member, ordered by the member's SNPID.
    struct BundleMember
    {
        friend auto operator<=>(BundleMember const&, BundleMember const&) = default;

        PA::SNPID snpid;
        std::string text;
    };

    [[nodiscard]] static eScanMode translateScanMode(std::string_view text);

    [[nodiscard]] std::string const& getName() const { return m_name; }
    [[nodiscard]] std::string const& getShopLink() const { return m_shopLink; }

    /// Ranks editions and bundles: the higher, the larger.
    [[nodiscard]] std::int32_t getValue() const { return m_value; }

    [[nodiscard]] eScanMode getScanMode() const { return m_scanMode; }
    [[nodiscard]] std::set<PA::SNPID> const& getSNPIDs() const { return m_snpids; }
    [[nodiscard]] std::set<BundleMember> const& getBundleMembers() const { return m_bundleMembers; }
    [[nodiscard]] Property<std::string> const& getBinaryNames() const { return m_binaryNames; }
    [[nodiscard]] tImageRef const& getLogo() const { return m_logo; }
    [[nodiscard]] std::string const& getOpaqueTag() const { return m_opaqueTag; }

    /// The lowest SNPID; the null one when there is none.
    [[nodiscard]] PA::SNPID const& getSNPID() const;

    /// The texts of all SNPIDs, run together in ascending order.
    [[nodiscard]] std::string getPIDString() const;
    [[nodiscard]] bool checkPID(PA::SNPID const& snpid) const { return m_snpids.contains(snpid); }

    [[nodiscard]] virtual std::int32_t getFlavourValue(PA::SNPID const& snpid) const = 0;
    [[nodiscard]] std::int32_t getMaxFlavourValue() const;

    /// Fills the record from its element. False leaves it half filled and unusable.
    virtual bool operator<<(pugi::xml_node const& node);

    /// Writes into the element on which the archive stands.
    virtual void operator>>(QV::XML::OutArchive& archive) const;

protected:
    ProductInfoBase() = default;
    ProductInfoBase(ProductInfoBase const&) = default;
    ProductInfoBase& operator=(ProductInfoBase const&) = default;

    void reset();
    bool read(pugi::xml_node const& node);
    void write(QV::XML::OutArchive& archive) const;

    /// Reads every element of the rule's kind among the children of `parent`.
    static void readRules(pugi::xml_node const& parent, FactoryLibrary& rules);
    static void readRules(pugi::xml_node const& parent, Supersession& rules);
    static void writeImage(QV::XML::OutArchive& archive, std::string_view name, tImageRef const& image);

    // Both log the message and pass it to the observer.
    void reportWarning(std::string const& message) const;
    void reportError(std::string const& message) const;

    std::string m_name;
    std::string m_shopLink;
    std::int32_t m_value = 0;
    eScanMode m_scanMode = eScanModeNone;
    std::set<PA::SNPID> m_snpids;
    std::set<BundleMember> m_bundleMembers;
    Property<std::string> m_binaryNames{s_binaryNameNode};
    tImageRef m_logo;
    /// Only the checksum reads it.
    std::string m_opaqueTag;

private:
    static constexpr char s_binaryNameNode[] = "BinName";

    void readSNPIDs(pugi::xml_node const& node);
    void readBundleMembersImpl(pugi::xml_node const& node, std::set<BundleMember>& members) const;
};

} // namespace QV::FY3
