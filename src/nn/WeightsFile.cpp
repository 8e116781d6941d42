/*
 * Saves a network's normalisation values and weights as lines of numbers, loads them back, and
 * works out from such text alone which network it belongs to. Saving builds the whole text in
 * memory and then replaces the file in one commit. Both ways of reading go through one
 * size-bounded read of the file. Loading then fills the network number by number without looking
 * at lines, while the shape check counts the entries of each line. All of them rely on one order:
 * means, deviations, input neurons, hidden neurons, output neuron.
 */
#include "nn/WeightsFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "io/AtomicFile.h"
#include "io/BoundedRead.h"
#include "io/ErrnoText.h"
#include "io/SaveFailure.h"
#include "nn/MessageText.h"
#include "nn/NeuralNetwork.h"
#include "nn/WeightsText.h"
#include "text/Ascii.h"

namespace orvane {

using nn_text::countText;
using nn_text::plural;
using nn_text::quoted;

namespace fs = std::filesystem;

namespace {

// Why `path` could not be opened, from errno as the failed open left it.
std::string openFailure(const std::string& path, int err) {
    std::error_code ec;
    // Asked first, because a folder can exist and still fail to open, and errno need not say so
    // plainly. The error_code overload keeps the file system calls from throwing while a failure
    // is being reported.
    if (fs::is_directory(path, ec)) return "it is a folder";
    if (err == ENOENT) {
        // ENOENT is the same for a missing file and a missing folder on the way to it, so the
        // parent is looked up. A bare file name has an empty parent, which is not checked.
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::exists(parent, ec)) return "the folder does not exist";
        return "the file does not exist";
    }
    if (err != 0) return io::errnoText(err);
    return "the file cannot be opened";
}

// An input stream buffer over text held elsewhere; the text must outlive it.
class ViewBuffer : public std::streambuf {
  public:
    explicit ViewBuffer(std::string_view text) {
        // setg takes a char*, hence the cast; only a get area is set, so nothing is written
        // through it. With no underflow override, the end of the view reads as end of file.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// An entry of a weights file that a load reads as a number (an optional sign, then what
// from_chars takes in general format).
bool isNumberEntry(std::string_view entry) {
    // from_chars takes a leading '-' but no '+', so one sign is removed here. A second sign is
    // then refused, or "+-5" would pass as -5.
    if (!entry.empty() && (entry.front() == '+' || entry.front() == '-')) entry.remove_prefix(1);
    if (entry.empty() || entry.front() == '+' || entry.front() == '-') return false;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // The whole entry must be used up, so "1.5x" is no number. An out-of-range value such as 1e999
    // still counts as one, since its form is right.
    return end == entry.data() + entry.size() &&
           (ec == std::errc() || ec == std::errc::result_out_of_range);
}

// How much of an entry that is not a number the refusal quotes.
constexpr std::size_t kShownEntryLength = 24;

// Stops at the first character that is not white space and leaves it unread; at the end peek gives
// eof, which also ends the loop.
void skipSpace(std::istream& in) {
    while (true) {
        const int c = in.peek();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return;
        in.get();
    }
}

}  // namespace

std::size_t WeightsShape::numbers() const {
    // Two normalisation values per sensor, then one neuron per sensor with M weights and a bias, H
    // neurons with S + 1 values, and an output neuron with H + 1. For S = 2, M = 3, H = 4: 4 + 8 +
    // 12 + 5 = 29.
    const std::size_t S = num_sensors, M = num_measurements, H = hidden_layer_size;
    return 2 * S + S * (M + 1) + H * (S + 1) + (H + 1);
}

std::string describeShape(const WeightsShape& shape) {
    return plural(shape.num_sensors, "sensor", "sensors") + ", " +
           plural(shape.num_measurements, "data point", "data points") + " and " +
           plural(shape.hidden_layer_size, "hidden neuron", "hidden neurons");
}

std::string LoadWeightsResult::message(const std::string& filename) const {
    if (!opened) return error;
    if (matches_shape()) return {};
    std::string text = "The weights file " + quoted(filename) + " holds " +
                       plural(numbers_in_file, "number", "numbers");
    if (stopped_at_text) text += " before text that is not a number";
    text += "; a network of " + describeShape(network_shape) + " needs " +
            countText(numbers_needed) + ".";
    // With 29 numbers needed and 20 read, the last 9 values are named as unchanged. When enough
    // were read, the mismatch lies in what follows them, so another network is the likelier cause.
    if (numbers_read < numbers_needed) {
        text += " The last " + plural(numbers_needed - numbers_read, "value", "values") +
                " of the network were left as they were.";
    } else {
        text += " It was probably saved for another network.";
    }
    return text;
}

SaveWeightsResult NeuralNetwork::save_weights(const std::string& filename,
                                              const io::OutputRules& rules) const {
    SaveWeightsResult result;
    // The short line goes to stderr and the full sentence into the result, which is returned with
    // `saved` not set.
    auto fail = [&](const char* line, const std::string& reason) {
        std::cerr << line << std::endl;
        result.error = "Could not save the weights file " + quoted(filename) + ": " + reason + ".";
        return result;
    };

    // A link is followed: what it points to is replaced, under the output rules.
    const std::string target = io::saveTarget(filename);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        return fail("Error: Could not open file for saving weights.", "it is a folder");
    }

    std::string text;
    for (double v : norm_means) appendWeightNumber(text, v);
    text += "\r\n";
    for (double v : norm_stddevs) appendWeightNumber(text, v);
    text += "\r\n";
    {
        // The neurons write to a stream, so they are collected in a string first: the file is not
        // touched until the complete text exists.
        std::ostringstream out(std::ios::binary);
        for (const Perceptron& p : input_layer) p.save_weights(out);
        for (const Perceptron& p : hidden_layer) p.save_weights(out);
        output_neuron.save_weights(out);
        text += out.str();
    }

    // A saved network is small and saved on request: it is always flushed to the disk, so that
    // a crash right after the save finds it.
    try {
        io::AtomicFile file(filename, rules);
        file.write(text);
        file.commit(true);
    } catch (const io::AtomicFileError& e) {
        using Step = io::AtomicFileError::Step;
        switch (e.step()) {
            case Step::Create:
                return fail("Error: Could not open file for saving weights.",
                            io::saveFailureText(e));
            case Step::Write:
            case Step::Sync:
                // An error number of 0 has no system text to show, so a general phrase stands in.
                return fail("Error: Could not write file for saving weights.",
                            e.error() ? io::saveFailureText(e.error()) : "writing failed");
            case Step::Commit:
                return fail(
                    "Error: Could not write file for saving weights.",
                    "the file could not be replaced (" + io::saveFailureText(e.error()) + ")");
            case Step::Refused:
                return fail("Error: Could not open file for saving weights.", e.what());
        }
    }
    result.saved = true;
    return result;
}

std::size_t largestWeightsFileBytes() {
    constexpr std::size_t kNumberBytes = 14;  // "-1.23457e-308 "
    const WeightsShape& s = kLargestWeightsShape;
    // Two normalisation lines, one line per input and hidden neuron and one for the output neuron,
    // each ended by two bytes. A shape of 2, 3 and 4 would give 9 lines and 29 * 14 + 18 = 424
    // bytes.
    const std::size_t lines = s.num_sensors + s.hidden_layer_size + 3;
    return s.numbers() * kNumberBytes + 2 * lines;
}

WeightsFileText read_weights_file(const std::string& filename) {
    WeightsFileText result;
    const auto fail = [&](const std::string& reason) {
        result.error = "Could not open the weights file " + quoted(filename) + ": " + reason + ".";
        return result;
    };
    const std::size_t limit = largestWeightsFileBytes();
    io::BoundedFile file(filename, limit);
    std::string text;
    if (file.isOpen()) {
        // The buffer grows with what is read, never with what the file system says (a sparse
        // file may claim terabytes). A weights file is text: reading stops after a NUL byte,
        // which is kept for the shape to name "binary data", so that a file of NULs is never
        // read to its end.
        constexpr std::size_t kFirstPiece = std::size_t{1} << 20;
        // One byte more than the reported size leaves room for the read that finds the end,
        // without growing the buffer. Larger files start at 1 MiB and double from there, up to one
        // byte past the limit.
        text.resize(std::min(static_cast<std::size_t>(file.size()) + 1, kFirstPiece));
        std::size_t done = 0;
        for (;;) {
            if (done == text.size()) text.resize(std::min(2 * text.size(), limit + 1));
            const std::optional<std::size_t> n = file.read(text.data() + done, text.size() - done);
            // A failed read and the end of the file both leave the loop; whether the file is still
            // open tells them apart below.
            if (!n || *n == 0) break;
            const char* nul = static_cast<const char*>(std::memchr(text.data() + done, 0, *n));
            done += *n;
            if (nul) {
                done = static_cast<std::size_t>(nul - text.data()) + 1;
                break;
            }
        }
        text.resize(done);
    }
    // Tested after the reading, so that a file refused at opening and one no longer open after a
    // read get their reason in the same place.
    if (!file.isOpen()) {
        switch (file.refusal()) {
            case io::ReadRefusal::failed:
                return fail(openFailure(filename, file.error()));
            case io::ReadRefusal::tooLong:
                return fail(
                    "it is longer than a weights file of the largest network this program "
                    "builds (" +
                    describeShape(kLargestWeightsShape) + ", " + countText(limit) + " bytes)");
            default:
                return fail(file.reason("a weights file"));
        }
    }
    // An empty file gives an empty text, not a missing one, so it counts as read and the shape
    // check reports it as empty.
    result.text = std::move(text);
    return result;
}

LoadWeightsResult NeuralNetwork::load_weights(const std::string& filename) {
    const WeightsFileText file = read_weights_file(filename);
    if (!file.text) {
        std::cerr << "Error: Could not open file for loading weights." << std::endl;
        LoadWeightsResult result;
        result.network_shape = shape();
        result.error = file.error;
        return result;
    }
    return load_weights_text(*file.text);
}

LoadWeightsResult NeuralNetwork::load_weights_text(std::string_view text) {
    LoadWeightsResult result;
    result.network_shape = shape();
    result.numbers_needed = norm_means.size() + norm_stddevs.size();
    for (const Perceptron& p : input_layer) result.numbers_needed += p.weights.size();
    for (const Perceptron& p : hidden_layer) result.numbers_needed += p.weights.size();
    result.numbers_needed += output_neuron.weights.size();

    ViewBuffer buffer(text);
    std::istream in(&buffer);
    result.opened = true;

    std::size_t read = 0;
    bool more = true;
    // Values go straight into the network in the order they were saved. If the text ends early,
    // those already read stay replaced and the rest keep their old values. The break leaves the
    // inner loop only, but `more` then stops the second vector at its first value.
    for (std::vector<double>* values : {&norm_means, &norm_stddevs}) {
        for (double& v : *values) {
            if (!more) break;
            more = readWeightNumber(in, v) == NumberRead::Number;
            if (more) ++read;
        }
    }
    auto load = [&](Perceptron& p) {
        if (!more) return;
        const std::size_t n = p.load_weights(in);
        read += n;
        // A neuron that got fewer numbers than it has weights ends the load, so no later neuron
        // takes numbers out of place.
        more = n == p.weights.size();
    };
    for (Perceptron& p : input_layer) load(p);
    for (Perceptron& p : hidden_layer) load(p);
    load(output_neuron);

    std::size_t extra = 0;
    // With the network full, the surplus numbers are read and counted but not stored, so a file
    // for a larger network shows up in numbers_in_file.
    if (more) {
        double ignored = 0.0;
        NumberRead outcome;
        while ((outcome = readWeightNumber(in, ignored)) == NumberRead::Number) ++extra;
        result.stopped_at_text = outcome == NumberRead::NotANumber;
    } else {
        // A failed read leaves the stream in an error state in which peek would return eof even
        // with text left. After clearing it, anything beyond white space means the load stopped at
        // text, not at the end.
        in.clear();
        skipSpace(in);
        result.stopped_at_text = in.peek() != std::istream::traits_type::eof();
    }
    result.numbers_read = read;
    result.numbers_in_file = read + extra;
    // Reset after a partial load too, so that nothing gathered with the earlier weights carries
    // over to the loaded ones.
    velocity_ = zero_gradient();
    return result;
}

WeightsShapeResult read_weights_shape(const std::string& filename) {
    const WeightsFileText file = read_weights_file(filename);
    if (!file.text) {
        WeightsShapeResult result;
        result.error = file.error;
        return result;
    }
    return weights_shape_of(*file.text, filename);
}

WeightsShapeResult weights_shape_of(std::string_view text, const std::string& filename) {
    WeightsShapeResult result;
    // Entries per line; a line ends at "\n", a "\r" before it is white space. The first entry that
    // is no number and any control byte are kept, so that a refusal can say what the file holds.
    std::vector<std::size_t> counts;
    std::size_t entries = 0;
    bool inEntry = false;
    bool binary = false;
    std::string entry;
    std::string firstText;
    std::size_t firstTextLine = 0;
    const auto endEntry = [&] {
        if (inEntry && firstText.empty() && !isNumberEntry(entry)) {
            firstText = entry;
            // `counts` holds the finished lines only, so the current line, counted from 1, is one
            // more than its size.
            firstTextLine = counts.size() + 1;
        }
        inEntry = false;
        entry.clear();
    };
    for (const char c : text) {
        if (c == '\n') {
            endEntry();
            counts.push_back(entries);
            entries = 0;
        } else if (text::isSpace(c)) {
            endEntry();
        } else {
            // White space was handled above, so tabs and carriage returns do not count as binary.
            // The cast keeps bytes from 0x80 up from being negative, and so below 0x20, where char
            // is signed.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) binary = true;
            if (!inEntry) {
                inEntry = true;
                ++entries;
            }
            if (entry.size() < kShownEntryLength) entry += c;
        }
    }
    endEntry();
    // The last line may lack a line end. If it has one, this adds a count of 0, which the next
    // loop drops with other blank lines at the end; blank lines further up stay and fail the width
    // checks.
    counts.push_back(entries);
    while (!counts.empty() && counts.back() == 0) counts.pop_back();

    auto bad = [&](const std::string& what) {
        result.problem = what;
        result.error = "The file " + quoted(filename) + " is not a weights file: " + what + ".";
        return result;
    };
    // `line` is an index from 0, while the message counts lines from 1.
    auto lineHolds = [&](std::size_t line, std::size_t expected) {
        return "line " + countText(line + 1) + " holds " +
               plural(counts[line], "number", "numbers") + " where " + countText(expected) +
               " were expected";
    };

    if (counts.empty()) return bad("it is empty");
    // Comes before the test for text, since binary data would mostly fail that one too and be
    // quoted as unreadable characters.
    if (binary) return bad("it holds binary data, not numbers");
    if (!firstText.empty()) {
        return bad("it holds text, not numbers (line " + countText(firstTextLine) + " has " +
                   nn_text::quoted(firstText) + ")");
    }
    if (counts.size() < 4) {
        return bad("it has " + plural(counts.size(), "line", "lines") +
                   " of numbers, a weights file at least 4");
    }
    const std::size_t S = counts[0];
    if (S == 0) return bad("its first line holds no normalisation values");
    if (counts[1] != S) return bad(lineHolds(1, S));
    // Must come before the subtraction below, which is unsigned and would wrap round to a huge H
    // with fewer lines.
    if (counts.size() < S + 3) {
        return bad("with " + plural(S, "sensor", "sensors") + " it needs at least " +
                   countText(S + 3) + " lines, it has " + countText(counts.size()));
    }
    const std::size_t H = counts.size() - S - 3;
    const std::size_t inputWidth = counts[2];
    if (inputWidth == 0) return bad(lineHolds(2, 1));
    for (std::size_t line = 3; line < S + 2; ++line) {
        if (counts[line] != inputWidth) return bad(lineHolds(line, inputWidth));
    }
    for (std::size_t line = S + 2; line < S + H + 2; ++line) {
        if (counts[line] != S + 1) return bad(lineHolds(line, S + 1));
    }
    if (counts[S + H + 2] != H + 1) return bad(lineHolds(S + H + 2, H + 1));

    // An input line holds one weight per data point and a bias, so a width of 4 means 3 data
    // points.
    result.shape = WeightsShape{S, inputWidth - 1, H};
    return result;
}

}  // namespace orvane
