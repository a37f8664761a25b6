#pragma once

#include <cstdint>
#include <string>

namespace dravo {

/// A version that the daemon did not send reads 0.0.0.
struct ProductVersion
{
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t micro = 0;

    bool operator==(ProductVersion const&) const = default;
};

/// A package that the daemon offers: a product, an update or a system update.
struct ProductInfo
{
    enum class ProductType : std::int32_t
    {
        fullProduct = 0,
        update = 1,
        player = 2,
    };

    enum class ProductCategory : std::int32_t
    {
        UNKNOWN = 0,
        PLUGIN = 1,
        CONTENT = 2,
        OTHER = 3,
    };

    std::string upid;
    ProductType type = ProductType::fullProduct;
    std::string title;
    ProductVersion version;
    std::uint64_t size = 0;
    ProductCategory category = ProductCategory::UNKNOWN;

    bool operator==(ProductInfo const&) const = default;
};

/// A product that the daemon knows, with its state on this machine.
struct KnownProduct
{
    enum class ProductType : std::int32_t
    {
        fullProduct = 0,
        player = 1,
    };

    /// `compatible`, or what prevents a deployment on this machine.
    enum class Deployable : std::int32_t
    {
        compatible = 0,
        avx = 1,
        os = 2,
        space = 3,
    };

    enum class LocationState : std::int32_t
    {
        detected = 0,
        library_required = 1,
        not_found = 2,
        not_installed = 3,
    };

    std::string upid;
    ProductType type = ProductType::fullProduct;
    std::string title;
    ProductVersion installedVersion;
    /// The version that a deployment or an update would install.
    ProductVersion targetVersion;
    std::uint64_t installedSize = 0;
    bool installed = false;
    bool updateable = false;
    Deployable deployable = Deployable::compatible;
    LocationState locationState = LocationState::detected;
    bool isOwned = false;
    std::uint64_t targetSize = 0;

    bool operator==(KnownProduct const&) const = default;
};

struct OwnedProduct
{
    std::string upid;

    bool operator==(OwnedProduct const&) const = default;
};

/// Asks for the paths that were modified for one product.
struct SyncEventsRequest
{
    std::string upid;
    std::uint64_t numSyncEvents = 0;
    /// Whether the daemon forgets the events that it returns.
    bool removeSyncEvents = false;
};

/// Registers a product's application for sync events.
struct SyncApplicationRequest
{
    enum class ResendSyncEvents : std::int32_t
    {
        doNotResend = 0,
        resend = 1,
    };

    std::string upid;
    std::string executablePath;
    ResendSyncEvents resendSyncEvents = ResendSyncEvents::doNotResend;
};

} // namespace dravo
