/*
 * Compares the digests of files with known values for several algorithms, and checks that nothing
 * is returned when reading fails. digestOf works on an open descriptor, so the tests open the file
 * themselves and can leave its offset wherever they like. The contents range from an empty file to
 * one that is a byte longer than 1 MiB.
 */
#include "platform/files/FileDigest.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace qv::platform {
namespace {

TEST(FileDigest, IsOfTheWholeFileFromItsStartInEachAlgorithm)
{
    struct Case
    {
        std::string contents;
        DigestAlgorithm algorithm;
        char const* digits;
    };
    // A file longer than what is read at a time, to be read in several parts.
    auto const longerThanAPart = std::string(1024 * 1024 + 1, 'a');
    // Each value is the digest in lower-case hexadecimal digits: 64 for SHA-256, 96 for SHA-384
    // and 128 for SHA-512. The empty file has a digest as well, so it must not be taken for a
    // failure.
    Case const cases[] = {
        {"abc", DigestAlgorithm::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abc", DigestAlgorithm::Sha384,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {"abc", DigestAlgorithm::Sha512,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643c"
         "e80e2a9ac94fa54ca49f"},
        {"", DigestAlgorithm::Sha512,
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a"
         "81a538327af927da3e"},
        {longerThanAPart, DigestAlgorithm::Sha256, "4a3f0c0c213adea174f9a3d4c13177315b588bdb2e9c1012d3d0bf0453ca0f6a"},
    };
    test::TemporaryRoot const root;
    for (auto const& [contents, algorithm, digits] : cases) {
        SCOPED_TRACE(digits);
        // The same name is written again for each case, so the descriptor has to be opened after
        // that.
        auto const file = FileDescriptor::open(test::writeFile(root / "file", contents), O_RDONLY);
        ASSERT_TRUE(file);
        // Where the descriptor was left does not count.
        ::lseek(file.get(), 0, SEEK_END);
        EXPECT_EQ(digestOf(file, algorithm), digits);
    }
}

TEST(FileDigest, IsNothingWhenTheFileCannotBeRead)
{
    test::TemporaryRoot const root;
    // A folder can be opened for reading, but read then fails on it. That gives a valid descriptor
    // with an error in the middle of the work.
    auto const folder = FileDescriptor::open(root.path(), O_RDONLY | O_DIRECTORY);
    ASSERT_TRUE(folder);
    EXPECT_EQ(digestOf(folder, DigestAlgorithm::Sha256), std::nullopt);
    // A descriptor that holds no file must give no value, and not the digest of empty input.
    EXPECT_EQ(digestOf(FileDescriptor(), DigestAlgorithm::Sha256), std::nullopt);
}

} // namespace
} // namespace qv::platform
