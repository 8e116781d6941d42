/*
 * Compares SHA-256 digests of strings and files with known values. The first test covers
 * well-known messages; the second runs generated bytes of chosen lengths through both sha256Hex
 * and sha256OfFile, which must agree on one digest.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "nn/Sha256.h"
#include "support/TempDir.h"

namespace orvane {
namespace {

// The bytes run 3, 10, 17 and so on and repeat after 251. As 251 is prime and does not divide into
// 64-byte blocks evenly, neighbouring blocks differ, and a block skipped or hashed twice would
// change the digest.
std::string pattern(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    return bytes;
}

TEST(Sha256, StandardVectors) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This message is 56 bytes long, one too many for its padding to fit into the same block.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, LengthsAroundTheBlockAndTheFileBuffer) {
    // Padding into a second block, whole blocks, and files read in 64 KiB pieces that do not end
    // on a block; the digests are Python's hashlib's.
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "1deace58c745f3ecadde68a5923f494c3703fa73f0306483ccb898a5826e8d70"},
        {56, "06dbe23685750e4d3881ded95047abaf93fa8f9c5d3501dc57c717a72ff1398e"},
        {63, "47fb38b12335c9298d09280515c0666489a189d1554bb0ac1a0740806ce9d8b6"},
        {64, "dfa798724b1a8014994f363e5da7474ed26ce3757fb29e07aa47ad5a9352d37b"},
        {65, "dd2eab5a5507d7717c63ce953d9ac61752c21e664425ad1227054722a0d97f69"},
        {119, "c6e0f435df5d7d265baacca31e0602c00aa22fa6d3819aed664649294c743756"},
        {128, "3a9c1e22e20578eebe442238f431befd688bd56698eb7c77d95d3f97d8f58207"},
        {1000, "a9425c416f534025a4e2422bd14adba4ec3d4a68d10c3329be8df612964d2b6e"},
        {65537, "1f97534600bc110bc61e3d51829deadef8a1ec24e00bb2becc3f9f75b9527e79"},
        {200001, "afac24ebe8578c7b19b018dc3e82220f710ff67891d9699b1c55b2ee8c014013"},
    };
    // Padding needs 9 bytes, a marker and an 8-byte length: 55 + 9 = 64 fills one block, while 56
    // spills into a second. 65537 leaves a single byte for the second 64 KiB piece, and 200001
    // leaves 3393 after three pieces, which is 53 blocks and one byte.
    test::TempDir dir;
    for (const auto& [n, digest] : cases) {
        SCOPED_TRACE(n);
        const std::string bytes = pattern(n);
        EXPECT_EQ(sha256Hex(bytes), digest);
        const std::string path = dir / "f.bin";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is hashed. Binary mode keeps newline bytes as they are, and opening
        // truncates the previous case's file.
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(sha256OfFile(path), digest);
    }
}

}  // namespace
}  // namespace orvane
