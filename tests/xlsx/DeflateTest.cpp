#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "run/WorkerPool.h"
#include "xlsx/Deflate.h"
#include "xlsx/SheetCode.h"

namespace orvane::xlsx {
namespace {

using run::PoolTask;
using run::WorkerPool;

std::string inflateRaw(const std::string& in) {
    z_stream s{};
    EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
    std::string out(1 << 16, '\0');
    std::size_t produced = 0;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (produced == out.size()) out.resize(out.size() * 2);
        s.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        s.avail_out = static_cast<uInt>(out.size() - produced);
        rc = inflate(&s, Z_NO_FLUSH);
        produced = out.size() - s.avail_out;
        if (rc == Z_BUF_ERROR && s.avail_in == 0) break;
    }
    // The stream must end exactly where the input ends, with its final block.
    EXPECT_EQ(rc, Z_STREAM_END);
    EXPECT_EQ(s.avail_in, 0u);
    inflateEnd(&s);
    out.resize(produced);
    return out;
}

// Text like a sheet's: repetitive markup with numbers, and a stretch of noise that does not
// compress.
std::string sampleInput(std::size_t bytes) {
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < bytes) {
        s += "<c r=\"B" + std::to_string(s.size()) + "\"><v>" + std::to_string(rng() % 100000) +
             "</v></c>";
        if (rng() % 50 == 0) {
            for (int i = 0; i < 300; ++i) s += static_cast<char>(rng());
        }
    }
    s.resize(bytes);
    return s;
}

struct DeflateCase {
    const char* name;
    std::size_t inputBytes;
    std::size_t chunkBytes;
    std::size_t threads;  // pool threads; SIZE_MAX: no pool at all
    int level;
};

class ChunkedDeflateTest : public ::testing::TestWithParam<DeflateCase> {};

TEST_P(ChunkedDeflateTest, JoinedChunksInflateToTheInputWithItsCrc) {
    const DeflateCase& c = GetParam();
    std::unique_ptr<WorkerPool> pool;
    if (c.threads != SIZE_MAX) pool = std::make_unique<WorkerPool>(c.threads);
    const std::string input = sampleInput(c.inputBytes);
    std::string output;
    ChunkedDeflater d(DeflateSettings{c.level, c.chunkBytes, pool.get()},
                      [&](std::string_view b) { output.append(b); });
    // Pieces as a sheet hands them: cut at the chunk size, the rest with the end.
    std::size_t at = 0;
    while (input.size() - at > c.chunkBytes) {
        d.add(input.substr(at, c.chunkBytes));
        at += c.chunkBytes;
    }
    d.finish(input.substr(at));
    EXPECT_EQ(inflateRaw(output), input);
    EXPECT_EQ(d.crc(), crc32_z(0, reinterpret_cast<const Bytef*>(input.data()), input.size()));
    EXPECT_EQ(d.inputBytes(), input.size());
    EXPECT_EQ(d.outputBytes(), output.size());
    EXPECT_LE(output.size(), ChunkedDeflater::bound(input.size(), c.chunkBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkedDeflateTest,
    ::testing::Values(DeflateCase{"Empty", 0, 1024, 2, 1},
                      DeflateCase{"OneChunkNoPool", 5000, 1 << 20, SIZE_MAX, 1},
                      DeflateCase{"ManyChunksNoPool", 300000, 4096, SIZE_MAX, 1},
                      DeflateCase{"ManyChunksPoolWithoutThreads", 300000, 4096, 0, 6},
                      DeflateCase{"ManyChunksOneThread", 300000, 4096, 1, 1},
                      DeflateCase{"ManyChunksFourThreads", 1000000, 10000, 4, 1},
                      DeflateCase{"LevelSmall", 1000000, 65536, 4, 6},
                      DeflateCase{"ExactChunkMultiple", 40960, 4096, 3, 1},
                      DeflateCase{"ChunksOfOneStoredBlock", 4 * 65536, 65536, 2, 1},
                      DeflateCase{"OneByteChunks", 64, 1, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChunkedDeflate, UncompressibleInputStaysWithinTheBound) {
    std::mt19937 rng(3);
    std::string input(500000, '\0');
    for (char& ch : input) ch = static_cast<char>(rng());
    WorkerPool pool(2);
    std::string output;
    ChunkedDeflater d(DeflateSettings{1, 70000, &pool}, [&](std::string_view b) { output += b; });
    d.add(input.substr(0, 250000));
    d.finish(input.substr(250000));
    EXPECT_EQ(inflateRaw(output), input);
    EXPECT_LE(output.size(), ChunkedDeflater::bound(input.size(), 70000));
}

TEST(Crc32Of, EqualsZlibsCrcOfTheSameBytes) {
    // Whichever library computes it, the CRC in the ZIP directory must be zlib's.
    std::mt19937 rng(11);
    for (const std::size_t size : {0u, 1u, 3u, 15u, 16u, 17u, 63u, 64u, 65u, 4095u, 100001u}) {
        std::string bytes(size, '\0');
        for (char& ch : bytes) ch = static_cast<char>(rng());
        EXPECT_EQ(crc32Of(bytes.data(), bytes.size()),
                  crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()))
            << size << " bytes";
    }
}

TEST(Crc32Of, GivesTheSameValueOnEveryThread) {
    // A CRC that depended on the thread that took it would make a ZIP entry unreadable.
    std::mt19937 rng(5);
    std::vector<std::string> inputs;
    for (int i = 0; i < 40; ++i) {
        std::string bytes(1 + rng() % 5000, '\0');
        for (char& ch : bytes) ch = static_cast<char>(rng());
        inputs.push_back(std::move(bytes));
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (const std::string& in : inputs) {
                const auto expected = static_cast<std::uint32_t>(
                    crc32_z(0, reinterpret_cast<const Bytef*>(in.data()), in.size()));
                if (crc32Of(in.data(), in.size()) != expected) ++wrong;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ChunkedDeflate, GivesTheSameBytesForTheSameInputOnEveryThread) {
    // A workbook is the same file whichever thread deflated which chunk only if a chunk's bytes
    // depend on the chunk alone. Small chunks (a row or two, as the last piece of a part) and
    // large ones, at both levels, each deflated on eight threads in a different order.
    std::mt19937 rng(9);
    const std::string text = sampleInput(400000);
    std::vector<std::string> inputs;
    for (int i = 0; i < 600; ++i) {
        const std::size_t len = i % 10 == 0 ? 1 + rng() % 100000 : 1 + rng() % 300;
        inputs.push_back(text.substr(rng() % (text.size() - len), len));
    }
    const auto deflated = [](const std::string& in, int level) {
        std::string out;
        ChunkedDeflater d(DeflateSettings{level, 1 << 20, nullptr},
                          [&](std::string_view b) { out += b; });
        d.add(std::string(in));
        d.finish(std::string(in));
        return out;
    };
    for (const int level : {kFastLevel, kSmallLevel}) {
        std::vector<std::string> expected;
        for (const std::string& in : inputs) expected.push_back(deflated(in, level));
        EXPECT_EQ(inflateRaw(expected[1]), inputs[1] + inputs[1]);
        std::atomic<int> differing{0};
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < 8; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 order(t);
                std::vector<char> other(1 << 16);
                for (std::size_t n = 0; n < 2 * inputs.size(); ++n) {
                    const std::size_t i = order() % inputs.size();
                    // Other work between chunks, as a writing thread does.
                    const std::size_t at = order() % 30000, len = order() % 5000;
                    std::memset(other.data() + at, static_cast<int>(order()), len);
                    std::memmove(other.data() + at + 3, other.data() + at, len);
                    if (deflated(inputs[i], level) != expected[i]) ++differing;
                }
            });
        }
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(differing.load(), 0) << "level " << level;
    }
}

TEST(ChunkedDeflate, ARepeatedSmallPartGivesTheBytesOfItsFirstDeflate) {
    // The small parts that every workbook repeats are deflated once per thread and then copied.
    // A copy must be what deflating that part afresh gives: at its level, and as a chunk that
    // ends the stream or not, whatever was deflated between. Each expected stream is made on a
    // thread of its own, where nothing was deflated before.
    const std::string text = sampleInput(20000);
    std::vector<std::string> parts;
    for (const std::size_t len :
         {std::size_t{1}, std::size_t{2}, std::size_t{300}, std::size_t{1115}, std::size_t{4095},
          std::size_t{4096}, std::size_t{4097}, std::size_t{9000}}) {
        parts.push_back(text.substr(len % 7, len));
    }
    parts.push_back(parts[3]);
    parts.back()[500] ^= 1;  // one bit from a part kept
    const auto deflated = [](const std::string& first, const std::string& last, int level) {
        std::string out;
        ChunkedDeflater d(DeflateSettings{level, 1 << 20, nullptr},
                          [&](std::string_view b) { out += b; });
        if (!first.empty()) d.add(std::string(first));
        d.finish(std::string(last));
        return out;
    };
    struct Case {
        std::size_t part;
        int level;
        bool alone;  // the part is the whole stream (its last chunk), else its first chunk
    };
    std::vector<Case> cases;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (const int level : {kFastLevel, kSmallLevel}) {
            cases.push_back({p, level, true});
            cases.push_back({p, level, false});
        }
    }
    const std::string tail = "</sheetData></worksheet>";
    const auto run = [&](const Case& c) {
        return c.alone ? deflated({}, parts[c.part], c.level)
                       : deflated(parts[c.part], tail, c.level);
    };
    std::vector<std::string> expected(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::thread([&, i] { expected[i] = run(cases[i]); }).join();
    }
    EXPECT_EQ(inflateRaw(expected[0]), parts[0]);
    EXPECT_EQ(inflateRaw(expected[3]), parts[0] + tail);
    // Three rounds on one thread, in orders that repeat parts soon and late.
    std::mt19937 rng(3);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::size_t> order(cases.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        if (round > 0) std::shuffle(order.begin(), order.end(), rng);
        for (const std::size_t i : order) {
            EXPECT_EQ(run(cases[i]), expected[i])
                << "part " << cases[i].part << ", level " << cases[i].level << ", round " << round;
        }
    }
}

TEST(ChunkedDeflate, BuiltInSheetCodeIsTheOneItsSampleGives) {
    // The big chunks' code is made when the library is built; it must be what the sample gives
    // with the ISA-L run with, or the bytes of every big sheet would change with the build.
    EXPECT_TRUE(builtInSheetCodeIsTheSamples());
    EXPECT_GE(sheetCodeSample().size(), std::size_t{1} << 20);
}

TEST(ChunkedDeflate, KeepsAtMostTwiceThePoolsThreadsInFlight) {
    // The sink is called on the adding thread; while it has seen k chunks, no more than
    // k + 2 * threads can have been handed over.
    WorkerPool pool(2);
    std::size_t added = 0, sunk = 0, worst = 0;
    ChunkedDeflater d(DeflateSettings{1, 1000, &pool}, [&](std::string_view) {
        ++sunk;
        worst = std::max(worst, added - sunk);
    });
    for (int i = 0; i < 100; ++i) {
        ++added;
        d.add(std::string(1000, static_cast<char>('a' + i % 26)));
    }
    ++added;
    d.finish({});
    EXPECT_EQ(sunk, 101u);
    // The chunk being handed over is counted as added while earlier ones drain.
    EXPECT_LE(worst, 5u);
}

TEST(WorkerPool, StreamsStartedOnItsOwnThreadsFinishWithoutDeadlock) {
    // Every pool thread runs a stream that waits for chunks of the same pool: waiting runs a
    // chunk nobody took, so all of them finish.
    WorkerPool pool(3);
    std::atomic<int> good{0};
    std::vector<std::shared_ptr<PoolTask>> streams;
    const std::string input = sampleInput(200000);
    for (int i = 0; i < 6; ++i) {
        streams.push_back(pool.post([&] {
            std::string out;
            ChunkedDeflater d(DeflateSettings{1, 8192, &pool},
                              [&](std::string_view b) { out += b; });
            for (std::size_t at = 0; at < input.size(); at += 8192) d.add(input.substr(at, 8192));
            d.finish({});
            if (inflateRaw(out) == input) ++good;
        }));
    }
    for (auto& s : streams) s->wait();
    EXPECT_EQ(good.load(), 6);
}

TEST(WorkerPool, AbandonedStreamLetsItsChunksEndFirst) {
    WorkerPool pool(2);
    const std::string input = sampleInput(100000);
    {
        ChunkedDeflater d(DeflateSettings{6, 4096, &pool},
                          [](std::string_view) { throw std::runtime_error("disk full"); });
        EXPECT_THROW(
            for (std::size_t at = 0; at < input.size(); at += 4096) d.add(input.substr(at, 4096)),
            std::runtime_error);
    }
    // Nothing dangles: the pool still serves a new stream.
    std::string out;
    ChunkedDeflater d(DeflateSettings{1, 4096, &pool}, [&](std::string_view b) { out += b; });
    d.finish(std::string(input));
    EXPECT_EQ(inflateRaw(out), input);
}

}  // namespace
}  // namespace orvane::xlsx
