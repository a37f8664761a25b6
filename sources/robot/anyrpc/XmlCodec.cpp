#include "robot/anyrpc/XmlCodec.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "robot/anyrpc/MethodManager.h"

#include <boost/locale/encoding_utf.hpp>
#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <sstream>
#include <utility>

namespace anyrpc::xml {
namespace {

/// Values are read by recursion, which a request must not be able to drive off the stack.
constexpr int maxNesting = 64;

[[noreturn]] void refuse(std::string const& reason)
{
    throw AnyRpcException(InvalidRequest, "Invalid request: " + reason);
}

std::string textOf(pugi::xml_node element)
{
    std::string text;
    for (auto const child : element.children()) {
        text += child.value();
    }
    return text;
}

template <typename Number>
Number numberOf(pugi::xml_node element)
{
    constexpr char blanks[] = " \t\r\n";
    auto text = textOf(element);
    text.erase(text.find_last_not_of(blanks) + 1).erase(0, text.find_first_not_of(blanks));

    Number number{};
    auto const* const end = text.data() + text.size();
    auto const parsed = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, number);
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        refuse(std::string("malformed ") + element.name());
    }
    return number;
}

bool booleanOf(pugi::xml_node element)
{
    auto const number = numberOf<unsigned>(element);
    if (number > 1) {
        refuse("malformed boolean");
    }
    return number == 1;
}

Value readValue(pugi::xml_node element, int nesting);

Value::Array readArray(pugi::xml_node array, int nesting)
{
    Value::Array elements;
    for (auto const element : array.child("data").children("value")) {
        elements.push_back(readValue(element, nesting + 1));
    }
    return elements;
}

Value::Struct readStruct(pugi::xml_node structure, int nesting)
{
    Value::Struct members;
    for (auto const member : structure.children("member")) {
        members.push_back({textOf(member.child("name")), readValue(member.child("value"), nesting + 1)});
    }
    return members;
}

Value readValue(pugi::xml_node element, int nesting)
{
    if (!element || nesting > maxNesting) {
        refuse(element ? "values are nested too deeply" : "a value is missing");
    }
    auto const typed = element.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; });
    std::string const type = typed.name();
    if (!typed || type == "string") {
        return textOf(typed ? typed : element);
    }
    if (type == "int" || type == "i4" || type == "i8") {
        return numberOf<std::int64_t>(typed);
    }
    if (type == "boolean") {
        return booleanOf(typed);
    }
    if (type == "double") {
        return numberOf<double>(typed);
    }
    if (type == "array") {
        return readArray(typed, nesting);
    }
    if (type == "struct") {
        return readStruct(typed, nesting);
    }
    if (type != "nil") {
        refuse("unsupported type " + type);
    }
    return {};
}

void appendText(pugi::xml_node parent, char const* name, std::string const& text)
{
    auto characters = boost::locale::conv::utf_to_utf<char32_t>(text);
    std::erase_if(characters, QV::GP::StringUtil::isForbiddenInXml);
    parent.append_child(name).text().set(boost::locale::conv::utf_to_utf<char>(characters).c_str());
}

/// XML-RPC knows no exponents, which makes the smallest numbers some 330 characters long.
std::string toDecimal(double number)
{
    std::array<char, 512> digits{};
    return {digits.data(), std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed).ptr};
}

void appendArray(pugi::xml_node element, Value::Array const& elements)
{
    auto const data = element.append_child("array").append_child("data");
    for (auto const& value : elements) {
        AppendValue(data, value);
    }
}

void appendStruct(pugi::xml_node element, Value::Struct const& members)
{
    auto structure = element.append_child("struct");
    for (auto const& [name, value] : members) {
        auto const member = structure.append_child("member");
        appendText(member, "name", name);
        AppendValue(member, value);
    }
}

std::string toText(pugi::xml_document const& document)
{
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    return std::move(text).str();
}

} // namespace

Call ReadCall(std::string_view text)
{
    // White space is kept, because a string may consist of nothing else.
    pugi::xml_document document;
    auto const parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        throw AnyRpcException(ParseError, std::string("Parse error: ") + parsed.description());
    }

    auto const methodCall = document.child("methodCall");
    Call call{textOf(methodCall.child("methodName")), {}};
    if (call.methodName.empty()) {
        refuse("the method name is missing");
    }
    for (auto const parameter : methodCall.child("params").children("param")) {
        call.parameters.push_back(ReadValue(parameter.child("value")));
    }
    return call;
}

std::string WriteResponse(Value const& result)
{
    pugi::xml_document document;
    AppendValue(document.append_child("methodResponse").append_child("params").append_child("param"), result);
    return toText(document);
}

std::string WriteFault(AnyRpcException const& fault)
{
    pugi::xml_document document;
    AppendValue(document.append_child("methodResponse").append_child("fault"), ToFaultValue(fault));
    return toText(document);
}

Value ReadValue(pugi::xml_node element)
{
    return readValue(element, 0);
}

void AppendValue(pugi::xml_node parent, Value const& value)
{
    auto element = parent.append_child("value");
    switch (value.GetKind()) {
    case Value::Kind::Invalid:
        element.append_child("nil");
        break;
    case Value::Kind::Boolean:
        appendText(element, "boolean", value.GetBool() ? "1" : "0");
        break;
    case Value::Kind::Integer:
        appendText(element, std::in_range<std::int32_t>(value.GetInt64()) ? "i4" : "i8",
                   std::to_string(value.GetInt64()));
        break;
    case Value::Kind::Double:
        appendText(element, "double", toDecimal(value.GetDouble()));
        break;
    case Value::Kind::String:
        appendText(element, "string", value.GetString());
        break;
    case Value::Kind::Array:
        appendArray(element, value.GetArray());
        break;
    case Value::Kind::Struct:
        appendStruct(element, value.GetStruct());
        break;
    }
}

} // namespace anyrpc::xml
