// Deflate determinism under load: deflates a fixed set of inputs (pieces of sheet-like XML of
// 1 byte to 1 MB, small ones most often, and some that do not compress) once on the main
// thread, then again and again in random order on THREADS threads, with other work disturbing
// each thread between calls, and counts the outputs that differ from the first. Prints that
// count and a digest of the first outputs: run several processes at once and every one must
// print 0 differing and the same digest.
//
//   deflate_stress [THREADS] [ROUNDS] [LEVEL]      default: cores, 3, the fast level
//   for i in 1 2 3 4 5 6; do build/release/bench/xlsx/deflate_stress & done; wait
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "xlsx/Deflate.h"

namespace {

using orvane::xlsx::ChunkedDeflater;
using orvane::xlsx::DeflateSettings;

std::string sheetText(std::mt19937& rng, std::size_t bytes) {
    std::string t;
    while (t.size() < bytes) {
        switch (rng() % 4) {
            case 0:
                t += "<c r=\"E" + std::to_string(rng() % 5000) + "\"><v>" +
                     std::to_string(rng() % 100000) + "." + std::to_string(rng() % 10) + "</v></c>";
                break;
            case 1:
                t += "<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>ID</t></is></c>";
                break;
            case 2:
                t += "</row><row r=\"" + std::to_string(rng() % 100000) + "\">";
                break;
            default:
                for (int i = 0; i < 8; ++i) t += static_cast<char>('a' + rng() % 26);
        }
    }
    return t;
}

// One input deflated as a stream of chunks on the calling thread.
std::string deflated(const std::string& input, std::size_t chunkBytes, int level) {
    std::string out;
    ChunkedDeflater d(DeflateSettings{level, chunkBytes, nullptr},
                      [&out](std::string_view b) { out.append(b); });
    std::size_t at = 0;
    while (input.size() - at > chunkBytes) {
        d.add(input.substr(at, chunkBytes));
        at += chunkBytes;
    }
    d.finish(input.substr(at));
    return out;
}

struct Input {
    std::string bytes;
    std::size_t chunkBytes;
};

std::vector<Input> makeInputs() {
    std::mt19937 rng(1);
    const std::string text = sheetText(rng, 3000000);
    std::vector<Input> inputs;
    for (int i = 0; i < 3000; ++i) {
        const unsigned r = rng() % 10;
        const std::size_t len = r < 6   ? 1 + rng() % 200
                                : r < 9 ? 1 + rng() % 70000
                                        : 1 + rng() % 1000000;
        const std::size_t at = rng() % (text.size() - len);
        inputs.push_back(
            {text.substr(at, len), i % 5 == 0 ? std::size_t{4096} : std::size_t{1} << 20});
    }
    for (int i = 0; i < 100; ++i) {
        std::string noise(1 + rng() % 100000, '\0');
        for (char& ch : noise) ch = static_cast<char>(rng());
        inputs.push_back({std::move(noise), 65536});
    }
    return inputs;
}

// One thread's share: ROUNDS passes over the inputs in random order, other work between calls.
// Returns how many outputs differed from `first`.
long deflateAgain(const std::vector<Input>& inputs, const std::vector<std::string>& first,
                  int level, int rounds, unsigned seed) {
    std::mt19937 r(seed);
    std::vector<char> junk(1 << 20);
    long differing = 0;
    for (std::size_t n = 0; n < static_cast<std::size_t>(rounds) * inputs.size(); ++n) {
        const std::size_t i = r() % inputs.size();
        const std::size_t a = r() % (junk.size() / 2), len = r() % 5000;
        std::memset(junk.data() + a, static_cast<int>(r()), len);
        std::memmove(junk.data() + a + 3, junk.data() + a, len);
        if (deflated(inputs[i].bytes, inputs[i].chunkBytes, level) != first[i]) ++differing;
    }
    return differing;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads =
        argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const int level = argc > 3 ? std::atoi(argv[3]) : orvane::xlsx::kFastLevel;
    const std::vector<Input> inputs = makeInputs();
    std::vector<std::string> first;
    for (const Input& in : inputs) first.push_back(deflated(in.bytes, in.chunkBytes, level));

    std::atomic<long> differing{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back(
            [&, t] { differing += deflateAgain(inputs, first, level, rounds, 1000 + t); });
    }
    for (std::thread& t : pool) t.join();
    const long calls = static_cast<long>(threads) * rounds * static_cast<long>(inputs.size());
    uLong digest = crc32(0L, Z_NULL, 0);
    std::size_t in = 0, out = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        digest = crc32_z(digest, reinterpret_cast<const Bytef*>(first[i].data()), first[i].size());
        in += inputs[i].bytes.size();
        out += first[i].size();
    }
    std::printf(
        "level %d (%s): %ld of %ld deflates differ from the first; digest %08lx; %zu -> %zu "
        "bytes\n",
        level, orvane::xlsx::deflateLibrary(), differing.load(), calls, digest, in, out);
    return differing.load() == 0 ? 0 : 1;
}
