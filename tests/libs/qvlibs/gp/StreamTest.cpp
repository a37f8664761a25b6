/*
 * Checks the state that a stream reports after each operation, first on a MemoryStream and then on
 * files opened by FileStream. The file tests compare the bytes on disk after each access mode, and
 * make sure that a failed open leaves the stream without storage.
 */
#include "libs/qvlibs/gp/storage/FileStream.h"
#include "libs/qvlibs/gp/storage/MemoryStream.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace QV::GP {
namespace {

TEST(Stream, ItsStateFollowsSeeksAndReads)
{
    EXPECT_EQ(Stream().getState(), Stream::eStateNoStorage);

    MemoryStream stream("abcdef", 6);
    std::string buffer(4, '-');
    EXPECT_EQ(stream.getState(), Stream::eStateGood);
    // Two before the end of six bytes is position 4, so a read of four gets only "ef". The rest of
    // the buffer stays untouched and the state becomes eStateAtEnd.
    ASSERT_TRUE(stream.seek(-2, Stream::eSeekEnd));
    EXPECT_EQ(stream.read(buffer.data(), buffer.size()), 2);
    EXPECT_EQ(buffer, "ef--");
    EXPECT_EQ(stream.getState(), Stream::eStateAtEnd);

    EXPECT_FALSE(stream.seek64(-1));
    EXPECT_FALSE(stream.seek64(7));
    EXPECT_EQ(stream.getState(), Stream::eStateFailed);
    // A failed seek does not lock the stream: a valid one succeeds afterwards.
    EXPECT_TRUE(stream.seek64(0));
    EXPECT_FALSE(stream.writeU8(0));
}

TEST(FileStream, AccessModesKeepOrEmptyTheFile)
{
    qv::test::TemporaryRoot const root;
    // The file holds "older" again in each round. Write access empties it first, while read-write
    // access overwrites "old" with "ab\n" and keeps "er".
    for (auto const& [access, expected] :
         {std::pair{eAccessRead, "older"}, {eAccessWrite, "ab\n"}, {eAccessReadWrite, "ab\ner"}}) {
        FileStream stream;
        ASSERT_TRUE(stream.open(FileName(qv::test::writeFile(root / "file", "older")), access));
        EXPECT_EQ(stream.writeRaw("ab", 2) && stream.writeU8('\n'), access != eAccessRead);
        EXPECT_EQ(qv::test::readFile(root / "file"), expected);
    }
}

TEST(FileStream, OpensOnlyRegularFiles)
{
    qv::test::TemporaryRoot const root;
    // Opening a pipe for reading normally waits for a writer. There is none here, so an open
    // without precautions would hang the test.
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    for (auto const& path : {root / "missing", root / "pipe", root.path()}) {
        FileStream stream;
        EXPECT_FALSE(stream.open(FileName(path), eAccessRead)) << path;
        EXPECT_EQ(stream.getState(), Stream::eStateNoStorage);
    }
}

} // namespace
} // namespace QV::GP
