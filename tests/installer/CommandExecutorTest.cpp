/*
 * Real shell commands run through CommandExecutorDefault, to show that arguments reach the program
 * unchanged and that its output arrives in pieces of limited size.
 */
#include "installer/commands/CommandExecutorDefault.h"

#include <gmock/gmock.h>

#include <numeric>

namespace qv::installer::util {
namespace {

using namespace testing;

std::vector<std::string> chunksOf(std::string const& command, std::vector<std::string> const& arguments)
{
    std::vector<std::string> chunks;
    CommandExecutorDefault().execute(
        command, [&](std::string const& chunk) { chunks.push_back(chunk); }, arguments);
    return chunks;
}

TEST(CommandExecutor, HandsEveryCharacterOfAnArgumentToTheProgram)
{
    // Zero is left out because it ends a C string and cannot occur in an argument.
    for (int code = 1; code < 256; ++code) {
        std::string const character(1, static_cast<char>(code));
        auto const chunks = chunksOf("printf '[%s]'", {character, "", character + "a" + character});
        // A newline may split the output, so the chunks are joined first. printf repeats its
        // format for each argument, and the empty one must still give its own [].
        EXPECT_EQ(std::accumulate(chunks.begin(), chunks.end(), std::string()),
                  "[" + character + "][][" + character + "a" + character + "]");
    }
}

TEST(CommandExecutor, DeliversLinesInBoundedChunksAndSilenceAsOneEmptyChunk)
{
    // 600 characters and the newline make 601, which is 255 + 255 + 91.
    EXPECT_THAT(chunksOf("echo", {std::string(600, 'x')}), ElementsAre(SizeIs(255), SizeIs(255), SizeIs(91)));
    EXPECT_THAT(chunksOf("true", {}), ElementsAre(""));
    EXPECT_THAT(chunksOf("sh -c 'echo error >&2'", {"2>&1"}), ElementsAre("error\n"));
    EXPECT_EQ(CommandExecutorDefault().execute("echo one; echo two"), "one\ntwo\n");
}

} // namespace
} // namespace qv::installer::util
