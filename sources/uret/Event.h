#pragma once

#include "uret/Value.h"

#include <string>

namespace qv::uret {

/// The tree of an event without properties: {"event": name, "properties": {}}.
[[nodiscard]] Value makeRootValue(std::string name);

/// A usage event while the application builds it: a name and typed properties. A plain value.
struct Event
{
    static constexpr char const* eventKey = "event";
    static constexpr char const* propertyKey = "properties";

    Event(char const* name, bool isCacheable);

    /// The property of that name; a missing one is added as blank.
    Value& operator[](std::string const& name);

    [[nodiscard]] bool hasProperty(std::string const& name) const;
    [[nodiscard]] std::string const& name() const;
    [[nodiscard]] ValueMap const& properties() const;

    Value root;
    /// Whether the event is tried again after a failed transfer, and kept for the next run.
    bool cacheable;
};

} // namespace qv::uret
