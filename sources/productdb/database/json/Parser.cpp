#include "productdb/database/json/Parser.h"

#include "libs/qvlibs/gp/storage/FileStream.h"
#include "productdb/database/json/Grammar.h"

#include <string>
#include <utility>

namespace QV::FY3::JSON {

bool Parser::processString(std::string_view text, eUnreadable unreadable)
{
    auto document = Grammar(text, s_maxDepth, unreadable).readDocument();
    m_root = document.value_or(tNULLValue{});
    return document.has_value();
}

bool Parser::processBuffer(std::vector<std::uint8_t> const& bytes)
{
    return processString({reinterpret_cast<char const*>(bytes.data()), bytes.size()});
}

bool Parser::processStream(GP::Stream& stream)
{
    if (!stream.seek64(0) || stream.getSize() == 0) {
        return false;
    }
    std::vector<std::uint8_t> bytes(stream.getSize());
    return stream.read(bytes.data(), bytes.size()) == bytes.size() && processBuffer(bytes);
}

bool Parser::processFile(GP::FileName const& file)
{
    GP::FileStream stream;
    return stream.open(file, GP::eAccessRead) && processStream(stream);
}

ObjectBase const* Parser::getRoot() const
{
    if (auto const* const array = asArray(&m_root)) {
        return array;
    }
    return getRootObject();
}

} // namespace QV::FY3::JSON
