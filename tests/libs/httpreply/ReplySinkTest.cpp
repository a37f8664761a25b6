#include "libs/httpreply/ReplySink.h"
#include "platform/files/RegularFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qv::httpreply {

namespace {

void put(ReplySink& sink, std::string const& text)
{
    if (!sink.write(reinterpret_cast<std::uint8_t const*>(text.data()), text.size())) {
        throw std::runtime_error{"not taken"};
    }
}

TEST(ReplySink, TakesUpToItsLimitAndNothingAfterAnOverflow)
{
    auto const sink = ReplySink::create(8);
    put(*sink, "12345678");
    EXPECT_THROW(put(*sink, "9"), std::exception);
    EXPECT_TRUE(sink->overflowed());
    EXPECT_THROW(put(*sink, ""), std::exception);
    EXPECT_TRUE(sink->takeBytes().empty());
}

TEST(ReplySink, LoweringTheLimitBelowWhatArrivedIsAnOverflow)
{
    auto const sink = ReplySink::create(8);
    put(*sink, "12345");
    sink->limitTo(8);
    EXPECT_FALSE(sink->overflowed());
    sink->limitTo(4);
    EXPECT_TRUE(sink->overflowed());
}

TEST(ReplySink, ARefusedSinkTakesNothingAndHasNotOverflowed)
{
    auto const sink = ReplySink::create(8);
    sink->refuse();
    EXPECT_THROW(put(*sink, "1"), std::exception);
    EXPECT_FALSE(sink->overflowed());
}

TEST(ReplySink, StopsTakingWhenItsFileFails)
{
    auto const sink = ReplySink::create(1024);
    put(*sink, "arrived before the file was known");

    EXPECT_FALSE(sink->divertTo(platform::openExistingForWriting("/dev/full")));
    EXPECT_TRUE(sink->writeFailed());
    EXPECT_THROW(put(*sink, "more"), std::exception);
    EXPECT_FALSE(sink->overflowed());
}

} // namespace

} // namespace qv::httpreply
