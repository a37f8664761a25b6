#include "libs/commons/Uuid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace qv::commons {

std::string detail::canonicalText(Uuid const& uuid)
{
    boost::uuids::uuid converted{};
    std::ranges::copy(uuid.bytes, converted.begin());
    return to_string(converted);
}

Uuid randomUuid()
{
    Uuid uuid;
    std::ranges::copy(boost::uuids::random_generator{}(), uuid.bytes.begin());
    return uuid;
}

} // namespace qv::commons
