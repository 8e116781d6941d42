// Standard error while workers run: a worker's lines go to its own text, and no worker ever
// writes to standard error or standard output itself; the thread that owns them writes them.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "batch/DiagnosticsCapture.h"

namespace orvane {
namespace {

// Puts string buffers under std::cout and std::cerr for one test.
struct Streams {
    std::stringstream out, err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    ~Streams() {
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
    }
};

TEST(CerrRouter, WorkersNeverFlushStandardOutputOrWriteStandardError) {
    Streams streams;
    std::ostream* const tie = std::cerr.tie();
    std::string captured;
    {
        CerrRouter router;
        // The tie made every write to std::cerr flush std::cout first, from whatever thread.
        EXPECT_EQ(std::cerr.tie(), nullptr);
        std::cout << "owner's line, not yet flushed\n";
        std::thread worker([&] {
            {
                CerrRouter::CaptureOnThisThread capture(captured, "a.txt: ");
                std::cerr << "Array size should be at least 2." << std::endl;
            }
            std::cerr << "outside a capture" << std::endl;
        });
        worker.join();
        EXPECT_EQ(streams.err.str(), "") << "a worker wrote to standard error itself";
        // The owner's next write comes after its own standard output and the held line.
        std::cerr << "owner" << std::endl;
        EXPECT_EQ(streams.err.str(), "outside a capture\nowner\n");
    }
    EXPECT_EQ(captured, "a.txt: Array size should be at least 2.\n");
    EXPECT_EQ(std::cerr.tie(), tie);
}

TEST(CerrRouter, WhatAWorkerLeftIsWrittenAtTheEnd) {
    Streams streams;
    {
        CerrRouter router;
        std::thread([] { std::cerr << "late line" << std::endl; }).join();
    }
    EXPECT_EQ(streams.err.str(), "late line\n");
}

}  // namespace
}  // namespace orvane
