/*
 * Gives the tests short access to the user's preference domains: one function names a domain by
 * its suffix, the other stores a value in it.
 */
#pragma once

#include "platform/PreferenceDomain.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::uret {

/// The user's preference domain "com.velmora.<suffix>".
inline platform::PreferenceDomain preferences(std::string const& suffix)
{
    return {"com.velmora." + suffix, platform::PreferenceScope::User};
}

inline void store(std::string const& suffix, std::string const& key, platform::PropertyValue const& value)
{
    // A failed assertion returns from this function only: the test is marked as failed, but its
    // caller goes on.
    ASSERT_TRUE(preferences(suffix).setValue(key, value));
}

} // namespace qv::uret
