#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/Uuid.h"
#include "libs/commons/VersionNumber.h"

#include <cstdint>
#include <string>

namespace QV::PA {

enum eProductType : std::uint32_t
{
    eProductTypeUnknown = 0,
    eProductTypeApplication = 1,
    eProductTypeUtility = 2,
    eProductTypeContent = 4,
    eProductTypePlugin = 8,
    eProductTypeDriver = 16,
    eProductTypeBundle = 32,
};

/// The kinds of executable that a product installs, as bits.
enum eTarget : std::uint32_t
{
    eTargetNone = 0,
    eTargetStandalone = 1,
    eTargetVST = 2,
    eTargetVST64 = 4,
    eTargetRTAS = 8,
    eTargetAU = 16,
    eTargetAAX = 32,
    eTargetAAX64 = 64,
    eTargetDXi = 128,
    eTargetVST3 = 256,
    eTargetAll = 4095,
    /// Not a target and without a name: asks for the highest installed version over all targets.
    eTargetHighestVersion = 4096,
};

/// Which products a look-up by SNPID considers.
enum eConsiderForGetProduct : std::uint32_t
{
    eConsiderInstalled = 0,
    eConsiderDetected = 1,
    /// Any product of the catalogue, installed or not.
    eConsiderKnown = 2,
};

enum eProductLocationValidity : std::uint32_t
{
    eLocationValid = 0,
    eLocationWrongProduct = 1,
    eLocationInvalid = 2,
};

enum eProductImage : std::uint32_t
{
    eImageIcon = 0,
    eImageHeader = 1,
    eImageLogo = 2,
};

/// The kinds of sound content that carry categories.
enum eDeviceType : std::uint32_t
{
    eDeviceTypeProjects = 0,
    eDeviceTypeGroups = 1,
    eDeviceTypeInstruments = 2,
    eDeviceTypeFX = 3,
    eDeviceTypeSounds = 4,
    eDeviceTypeSamples = 5,
    eDeviceTypeLoops = 6,
    eDeviceTypeOneshots = 7,
};

using VST3ID = qv::commons::Uuid;

/// A product and the version of it that available downloads are checked against.
struct ProductWithVersion
{
    qv::commons::UPID upid;
    qv::commons::VersionNumber version;
};

/// Ignores letter case; `eProductTypeUnknown` for a name that no type has.
[[nodiscard]] eProductType translateProductType(std::string const& name);

/// The name in product-information files; "empty" for a value that has none.
[[nodiscard]] std::string const& translateProductType(eProductType type);

/// Regards letter case; `eTargetNone` for a name that no target has.
[[nodiscard]] eTarget translateTarget(std::string const& name);

/// Empty for a value without a name, which includes every combination of bits but `eTargetAll`.
[[nodiscard]] std::string translateTarget(eTarget target);

} // namespace QV::PA
