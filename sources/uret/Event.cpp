#include "uret/Event.h"

#include <utility>

namespace qv::uret {

Value makeRootValue(std::string name)
{
    return ValueMap{{Event::eventKey, std::move(name)}, {Event::propertyKey, ValueMap{}}};
}

Event::Event(char const* name, bool isCacheable)
    : root(makeRootValue(name))
    , cacheable(isCacheable)
{
}

Value& Event::operator[](std::string const& name)
{
    return std::get<ValueMap>(std::get<ValueMap>(root).at(propertyKey))[name];
}

bool Event::hasProperty(std::string const& name) const
{
    return properties().contains(name);
}

std::string const& Event::name() const
{
    return std::get<std::string>(std::get<ValueMap>(root).at(eventKey));
}

ValueMap const& Event::properties() const
{
    return std::get<ValueMap>(std::get<ValueMap>(root).at(propertyKey));
}

} // namespace qv::uret
