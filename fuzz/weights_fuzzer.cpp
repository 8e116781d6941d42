// libFuzzer target for the weights file: the bytes of a ".nn" file are loaded into networks of a
// few fixed shapes and handed to the shape reader. Loading must never change a network's shape,
// must count what it read consistently, and a prediction afterwards must not crash. When the
// shape reader finds a shape and the file fits it exactly, the file is loaded into a network of
// that shape and saved; saving and loading again must give the same bytes (a lossless round trip
// once values are six-digit numbers).
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "nn/NeuralNetwork.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "weights_fuzzer: " << what << std::endl;
    std::abort();
}

// A folder of this process's own for the input file and the saved copies, removed at exit.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = (base / ("orvane-weights-fuzz-" + std::to_string(getpid()))).string();
        fs::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string& scratch() {
    static const ScratchDir dir;
    return dir.path;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spill(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) fail("cannot write the input file " + path);
}

bool allFinite(const orvane::NeuralNetwork& nn) {
    auto finite = [](const std::vector<double>& v) {
        for (double x : v) {
            if (!std::isfinite(x)) return false;
        }
        return true;
    };
    if (!finite(nn.norm_means) || !finite(nn.norm_stddevs)) return false;
    for (const auto* layer : {&nn.input_layer, &nn.hidden_layer}) {
        for (const auto& p : *layer) {
            if (!finite(p.weights)) return false;
        }
    }
    return finite(nn.output_neuron.weights);
}

// Loads `path` into a network of `shape` and checks what loading promises.
orvane::LoadWeightsResult loadChecked(orvane::NeuralNetwork& nn, const std::string& path) {
    const orvane::WeightsShape before = nn.shape();
    const auto r = nn.load_weights(path);
    if (!r.opened) fail("an existing file did not open: " + r.error);
    if (!(nn.shape() == before)) fail("loading changed the network's shape");
    if (!(r.network_shape == before)) fail("the result names another shape than the network's");
    if (r.numbers_needed != before.numbers()) fail("numbers_needed differs from the shape's count");
    if (r.numbers_read > r.numbers_needed) fail("more numbers stored than the shape holds");
    if (r.numbers_read > r.numbers_in_file) fail("more numbers stored than the file held");
    if (nn.norm_means.size() != before.num_sensors ||
        nn.norm_stddevs.size() != before.num_sensors) {
        fail("loading resized the normalisation values");
    }
    (void)r.message(path);
    return r;
}

void predictOnZeros(const orvane::NeuralNetwork& nn) {
    orvane::NNReport sample(
        0, std::vector<std::vector<double>>(nn.num_measurements(),
                                            std::vector<double>(nn.num_sensors(), 0.0)));
    (void)nn.predict(sample);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = scratch() + "/in.nn";
    spill(in, data, size);

    static const orvane::WeightsShape kShapes[] = {{1, 1, 1}, {2, 3, 5}, {3, 1, 2}, {4, 10, 5}};
    for (const auto& s : kShapes) {
        orvane::NeuralNetwork nn(s.num_sensors, s.num_measurements, s.hidden_layer_size);
        loadChecked(nn, in);
        predictOnZeros(nn);
    }

    const auto found = orvane::read_weights_shape(in);
    if (!found.shape) {
        if (found.error.empty()) fail("no shape and no error text");
        return 0;
    }
    const orvane::WeightsShape shape = *found.shape;
    if (shape.num_sensors == 0) fail("a shape without sensors");
    if (shape.numbers() > size) fail("the shape needs more numbers than the file has bytes");

    orvane::NeuralNetwork nn(shape.num_sensors, shape.num_measurements, shape.hidden_layer_size);
    const auto r = loadChecked(nn, in);
    predictOnZeros(nn);
    if (!r.matches_shape() || !allFinite(nn)) return 0;

    const std::string first = scratch() + "/first.nn", second = scratch() + "/second.nn";
    if (!nn.save_weights(first)) fail("saving into the scratch folder failed");
    const auto again = orvane::read_weights_shape(first);
    if (!again.shape || !(*again.shape == shape)) fail("a saved file reads back as another shape");
    orvane::NeuralNetwork copy(shape.num_sensors, shape.num_measurements, shape.hidden_layer_size);
    if (!loadChecked(copy, first).matches_shape()) fail("a saved file does not match its shape");
    if (!copy.save_weights(second)) fail("saving the copy failed");
    if (slurp(first) != slurp(second)) fail("save, load and save again changed the file");
    return 0;
}
