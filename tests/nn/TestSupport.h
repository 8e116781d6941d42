#pragma once

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <locale>
#include <random>
#include <sstream>
#include <string>

#include "nn/NeuralNetwork.h"

namespace orvane::test {

// Collects what is written to std::cout or std::cerr while it lives.
class CaptureStream {
  public:
    explicit CaptureStream(std::ostream& stream)
        : stream_(stream), old_(stream.rdbuf(buf_.rdbuf())) {}
    ~CaptureStream() { stream_.rdbuf(old_); }
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;
    std::string text() const { return buf_.str(); }

  private:
    std::ostream& stream_;
    std::ostringstream buf_;
    std::streambuf* old_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("orvane-nn-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Switches the C and the C++ global locale to the decimal-comma locale and back.
class DecimalCommaLocale {
  public:
    DecimalCommaLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved_ = old ? old : "C";
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (active_) saved_cpp_ = std::locale::global(std::locale("de_DE.UTF-8"));
    }
    ~DecimalCommaLocale() {
        if (active_) std::locale::global(saved_cpp_);
        std::setlocale(LC_ALL, saved_.c_str());
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool active() const { return active_; }

  private:
    std::string saved_;
    std::locale saved_cpp_;
    bool active_ = false;
};

inline constexpr const char* kNoLocale =
    "locale de_DE.UTF-8 is not installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";

// Gives every weight of `net` a distinct value drawn from `seed`, keeping the construction's
// pattern (identical input neurons, identical hidden neurons) when `keep_copies` is set.
inline void drawWeights(NeuralNetwork& net, unsigned seed, bool keep_copies) {
    std::mt19937 engine(seed);
    auto fill = [&](std::vector<double>& w, double sd) {
        std::normal_distribution<double> dist(0.0, sd);
        for (double& x : w) x = dist(engine);
    };
    const double in_sd = std::sqrt(1.0 / std::max<std::size_t>(net.num_measurements(), 1));
    const double hid_sd = std::sqrt(1.0 / std::max<std::size_t>(net.num_sensors(), 1));
    const double out_sd = std::sqrt(1.0 / std::max<std::size_t>(net.hidden_layer_size(), 1));
    for (std::size_t i = 0; i < net.input_layer.size(); ++i) {
        if (keep_copies && i > 0) {
            net.input_layer[i].weights = net.input_layer[0].weights;
        } else {
            fill(net.input_layer[i].weights, in_sd);
        }
    }
    for (std::size_t j = 0; j < net.hidden_layer.size(); ++j) {
        if (keep_copies && j > 0) {
            net.hidden_layer[j].weights = net.hidden_layer[0].weights;
        } else {
            fill(net.hidden_layer[j].weights, hid_sd);
        }
    }
    fill(net.output_neuron.weights, out_sd);
}

}  // namespace orvane::test
