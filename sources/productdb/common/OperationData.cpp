#include "productdb/common/OperationData.h"

namespace QV::PA {

OperationData::OperationData(OperationData const& other)
    : code(other.code)
    , text(other.text)
    , data(other.data ? other.data->clone() : nullptr)
{
}

OperationData& OperationData::operator=(OperationData const& other)
{
    return *this = OperationData(other);
}

} // namespace QV::PA
