// Reading speed and peak memory of openReport on a big report.
//
//   bench_report [FILE] [--points N] [--sensors S] [--runs R] [--code-page NAME] [--sizes]
//                [--keep]
//
// Without FILE it first writes a report of N data points x S sensors (default 1,000,000 x 16,
// about 140 MB) to a temporary file, streaming, so that writing it costs almost no memory. The
// first read gives the peak memory of the process (getrusage ru_maxrss, taken right after it,
// when the record and the reader's buffers are all alive); every run gives a speed, and the best
// and the median are printed. MB are 10^6 bytes. --code-page reads with another ANSI code page than
// UTF-8 (e.g. WINDOWS-1252), which converts the text through iconv. --sizes also finds the sizes
// of the table's texts, as a conversion to workbooks reads. The reading thread's own processor
// time is printed too: the part of the reading that the worker pool does not share.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "report/measurements.h"

namespace {

// Processor time (user and system) of this process so far, in seconds: unlike the wall clock it
// does not count the time the process waits for a core on a busy machine.
double cpuSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    const auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void append(std::string& out, double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

// A report in the device's layout: header, caption line, one line per data point with readings
// that rise and fall over the run, "End of iteration.".
bool writeReport(const std::string& path, long points, int sensors) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string buf =
        "Date=28/06/2024\nTime=11:41:00\nName of the experiment=Benchmark\nRepeat No.=1\n"
        "BaseLine=71428\nAbsorb=142859\nPause=35714\nDesorb=142857\nFlush=71428\nWait=35714\n"
        "Total Profile Time=500000\nAcquired data point per second=2\n";
    buf += "Total data point stored=" + std::to_string(points) + "\nData Points";
    for (int s = 0; s < sensors; ++s) buf += "\tS" + std::to_string(s + 1);
    buf += '\n';
    std::uint32_t noise = 12345;
    for (long k = 0; k < points; ++k) {
        buf += std::to_string(k + 1);
        const double x = static_cast<double>(k) / static_cast<double>(std::max(points - 1, 1L));
        const double shape = std::sin(3.14159265358979 * x) * std::sin(3.14159265358979 * x);
        for (int s = 0; s < sensors; ++s) {
            noise = noise * 1664525u + 1013904223u;
            buf += '\t';
            append(buf, 1.0 + 0.1 * s + (0.8 + 0.05 * s) * shape + (noise >> 8) * 1e-9, 5);
        }
        buf += '\t';
        append(buf, 45.0 + 4.0 * shape, 1);
        buf += '\n';
        if (buf.size() > (1 << 20)) {
            if (std::fwrite(buf.data(), 1, buf.size(), f) != buf.size())
                return std::fclose(f), false;
            buf.clear();
        }
    }
    buf += "End of iteration.\n";
    const bool ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    long points = 1'000'000;
    int sensors = 16;
    int runs = 3;
    bool keep = false;
    bool sizes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--points" && i + 1 < argc) {
            points = std::atol(argv[++i]);
        } else if (a == "--sensors" && i + 1 < argc) {
            sensors = std::atoi(argv[++i]);
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--code-page" && i + 1 < argc) {
            if (!orvane::setAnsiCodePage(argv[++i])) {
                std::cerr << "unknown code page " << argv[i] << std::endl;
                return 2;
            }
        } else if (a == "--sizes") {
            sizes = true;
        } else if (a == "--keep") {
            keep = true;
        } else if (!a.empty() && a[0] != '-') {
            path = a;
        } else {
            std::cerr << "usage: bench_report [FILE] [--points N] [--sensors S] [--runs R] "
                         "[--code-page NAME] [--sizes] [--keep]"
                      << std::endl;
            return 2;
        }
    }
    bool generated = false;
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-report-" +
               std::to_string(getpid()) + ".txt";
        std::cout << "writing " << points << " data points x " << sensors << " sensors to " << path
                  << std::endl;
        if (!writeReport(path, points, sensors)) {
            std::cerr << "cannot write " << path << std::endl;
            return 1;
        }
        generated = true;
    }

    const long before = peakKiB();
    std::vector<double> seconds;
    std::vector<double> cpu;
    std::vector<double> own;
    double fileMB = 0.0;
    long peak = 0;
    std::size_t rows = 0;
    try {
        for (int r = 0; r < runs; ++r) {
            const double c0 = cpuSeconds();
            const double o0 = cpuSeconds(RUSAGE_THREAD);
            const auto t0 = std::chrono::steady_clock::now();
            auto record = sizes ? orvane::readReport(path, {}, orvane::TextSizes::measure).record
                                : orvane::openReport(path);
            const auto t1 = std::chrono::steady_clock::now();
            own.push_back(cpuSeconds(RUSAGE_THREAD) - o0);
            cpu.push_back(cpuSeconds() - c0);
            seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
            rows = record->tbl_rows.size();
            if (r == 0) peak = peakKiB();
        }
    } catch (const std::exception& e) {
        std::cerr << "read failed: " << e.what() << std::endl;
        if (generated && !keep) std::remove(path.c_str());
        return 1;
    }
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        fileMB = static_cast<double>(std::ftell(f)) / 1e6;
        std::fclose(f);
    }
    if (generated && !keep) std::remove(path.c_str());

    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(own.begin(), own.end());
    const double best = seconds.front();
    const double median = seconds[seconds.size() / 2];
    const double peakMB = static_cast<double>(peak) * 1024.0 / 1e6;
    const double beforeMB = static_cast<double>(before) * 1024.0 / 1e6;
    std::printf("file: %.1f MB, %zu data points, code page %s\n", fileMB, rows,
                orvane::ansiCodePage().c_str());
    std::printf("openReport: best %.3f s (%.0f MB/s), median %.3f s (%.0f MB/s) over %d runs\n",
                best, fileMB / best, median, fileMB / median, runs);
    std::printf("processor time: best %.3f s (%.0f MB/s), median %.3f s (%.0f MB/s)\n", cpu.front(),
                fileMB / cpu.front(), cpu[cpu.size() / 2], fileMB / cpu[cpu.size() / 2]);
    std::printf("reading thread's own processor time: best %.3f s, median %.3f s\n", own.front(),
                own[own.size() / 2]);
    std::printf("peak memory: %.1f MB (%.2f x file size); %.1f MB before the read\n", peakMB,
                peakMB / fileMB, beforeMB);
    std::printf("goals: >= 300 MB/s %s, peak < 2.5 x file size %s\n",
                fileMB / best >= 300 ? "met" : "MISSED", peakMB < 2.5 * fileMB ? "met" : "MISSED");
    return 0;
}
