#include "libs/qvlibs/gp/UUID.h"

#include "libs/commons/Uuid.h"

namespace QV::GP {

void UUID::generateRandom()
{
    m_bytes = qv::commons::randomUuid().bytes;
}

std::string UUID::toString() const
{
    return qv::commons::toString(qv::commons::Uuid{m_bytes});
}

} // namespace QV::GP
