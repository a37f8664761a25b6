#pragma once

namespace QV::FY3 {

/// The host-application ids that the code knows by number.
enum eAuthAppID : unsigned int
{
    eAuthAppNone = 0,
    eAuthAppSivort = 5,
    eAuthAppHost10 = 10,
    eAuthAppPortavo = 11,
    eAuthAppThirdParty = 500,
};

} // namespace QV::FY3
