#include "robot/anyrpc/XmlCodec.h"

#include "tests/support/robot/RemoteClient.h"

#include <gmock/gmock.h>

namespace anyrpc {
namespace {

Value read(std::string const& value)
{
    auto const text = "<?xml version='1.0'?>\n<methodCall>\n<methodName>m</methodName>\n<params>\n<param>\n<value>"
                      + value + "</value>\n</param>\n</params>\n</methodCall>\n";
    return xml::ReadCall(text).parameters.at(0);
}

TEST(XmlCodec, ReadsEveryKindOfValue)
{
    for (auto const& [text, expected] : std::vector<std::pair<char const*, Value>>{
             {"untyped", "untyped"},
             {"", ""},
             {"\n<string> </string>\n", " "},
             {"<string>&lt;é<![CDATA[&]]></string>", "<é&"},
             {"<int> +7 </int>", 7},
             {"<i4>-7</i4>", -7},
             {"<i8>4294967296</i8>", std::int64_t{1} << 32},
             {"<boolean>1</boolean>", true},
             {"<double>-1.5e2</double>", -150.0},
             {"<nil/>", {}},
             {"<array><data>\n<value>a</value>\n<value><array><data/></array></value></data></array>",
              Value::Array{"a", Value::Array{}}},
             {"<struct><member><name>k</name><value>v</value></member></struct>", Value::Struct{{"k", "v"}}}}) {
        EXPECT_EQ(read(text), expected) << text;
    }
}

TEST(XmlCodec, RefusesMalformedValues)
{
    for (auto const* text : {"<int/>", "<int>1x</int>", "<i8>99999999999999999999</i8>", "<boolean>2</boolean>",
                             "<double>1,5</double>", "<base64>YQ==</base64>", "<struct><member/></struct>"}) {
        EXPECT_THROW(read(text), AnyRpcException) << text;
    }
}

TEST(XmlCodec, WritesOnlyWhatEveryClientCanRead)
{
    EXPECT_EQ(xml::WriteResponse(Value::Array{false, -1, 4'000'000'000U, 1e-7, "<é\x01\xff&"}),
              "<?xml version=\"1.0\"?><methodResponse><params><param><value><array><data>"
              "<value><boolean>0</boolean></value><value><i4>-1</i4></value><value><i8>4000000000</i8></value>"
              "<value><double>0.0000001</double></value><value><string>&lt;é&amp;</string></value>"
              "</data></array></value></param></params></methodResponse>");
}

TEST(Value, ANumberThatDoesNotFitIsAFault)
{
    EXPECT_EQ(Value(2.9).GetInt(), 2);
    EXPECT_THROW((void)Value(4'000'000'000U).GetInt(), AnyRpcException);
    EXPECT_THROW((void)Value(-1).GetUint(), AnyRpcException);
    EXPECT_THROW((void)Value(1e300).GetInt64(), AnyRpcException);
}

} // namespace
} // namespace anyrpc
