/*
 * Writes, reads and checks the JSON card that ties a network's weights file to its training. After
 * training, cardOfTraining gathers settings, results and report hashes into a ModelCard;
 * saveNetworkWithCard then saves the weights, hashes the saved file, and only then writes the card
 * as modelCardJson's text. Loading runs the other way: loadModelCard reads and parses the card,
 * then accepts it only if its hash and shape agree with the weights file. Parsing helpers report
 * faults by throwing std::runtime_error, which loadModelCard turns into a warning for the user.
 * Writer and parser share key names and defaults, so a change to one needs the matching change in
 * the other.
 */
#include "nn/ModelCard.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "io/AtomicFile.h"
#include "io/BoundedRead.h"
#include "io/ErrnoText.h"
#include "io/FileIdentity.h"
#include "io/SaveFailure.h"
#include "nn/MessageText.h"
#include "nn/Sha256.h"
#include "text/TimeText.h"

#ifndef ORVANE_VERSION
// A build that does not define the macro still compiles, and its cards carry this word as their
// program version; the parser accepts any text there.
#define ORVANE_VERSION "unknown"
#endif

namespace orvane {

using json = nlohmann::ordered_json;
using nn_text::quoted;

namespace fs = std::filesystem;

namespace {

// Written as "format" and compared exactly on reading, so changing this text makes every card
// already saved unreadable.
constexpr const char* kFormatName = "Orvane PASS/FAIL model card";

// The outer key is the report's real class, the inner one what the network called it. With 10
// Positive reports of which 8 were called Positive, "true_positive" holds called_positive 8 and
// called_negative 2. parseConfusion reads the same four keys.
json confusionJson(const Confusion& c) {
    return json{{"true_positive",
                 {{"called_positive", c.positive_as_positive},
                  {"called_negative", c.positive_as_negative}}},
                {"true_negative",
                 {{"called_positive", c.negative_as_positive},
                  {"called_negative", c.negative_as_negative}}}};
}

// The member `key` of `object`, which must be there.
const json& member(const json& object, const char* key) {
    // Tested on its own so that a wrong type is told apart from a missing key. The returned
    // reference points into the object, so it is valid only as long as the parsed document lives.
    if (!object.is_object()) throw std::runtime_error("an object was expected");
    const auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string("\"") + key + "\" is missing");
    return *it;
}

// Reads a count that must fit T, so the later cast cannot cut it. nlohmann stores -1 as signed and
// 3.0 as floating point, so both are refused; for T = int, 2147483648 is refused too. The type
// test comes first because get on a text would throw the library's own exception instead of this
// message.
template <typename T>
T unsignedMember(const json& object, const char* key) {
    const json& v = member(object, key);
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<T>::max()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a count");
    }
    return static_cast<T>(v.get<std::uint64_t>());
}

std::string stringMember(const json& object, const char* key) {
    const json& v = member(object, key);
    if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return v.get<std::string>();
}

// Needs all four counts. Totals are not read here: they follow from the counts, so a card cannot
// hold a total that contradicts them.
Confusion parseConfusion(const json& j) {
    Confusion c;
    const json& p = member(j, "true_positive");
    const json& n = member(j, "true_negative");
    c.positive_as_positive = unsignedMember<std::size_t>(p, "called_positive");
    c.positive_as_negative = unsignedMember<std::size_t>(p, "called_negative");
    c.negative_as_positive = unsignedMember<std::size_t>(n, "called_positive");
    c.negative_as_negative = unsignedMember<std::size_t>(n, "called_negative");
    return c;
}

// Starting from an explicit array makes an empty vector come out as [] and not null, which
// parseDoubles would refuse.
json doublesJson(const std::vector<double>& values) {
    json a = json::array();
    for (double v : values) a.push_back(v);
    return a;
}

// Whole numbers are accepted as well, so 1 is read as 1.0, and an empty list gives an empty
// vector. The key serves only to name the list in the messages.
std::vector<double> parseDoubles(const json& a, const char* key) {
    if (!a.is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    std::vector<double> out;
    for (const json& v : a) {
        if (!v.is_number()) {
            throw std::runtime_error(std::string("\"") + key +
                                     "\" holds a value that is not a number");
        }
        out.push_back(v.get<double>());
    }
    return out;
}

// Position i names element i of the phase durations, both in inputsJson and in parseInputs.
// Reordering the list would attach durations to other phases without any error, and renaming an
// entry would make saved cards with phases fail to parse.
const char* const kPhaseKeys[6] = {"BaseLine", "Absorb", "Pause", "Desorb", "Flush", "Wait"};

json inputsJson(const InputSpec& spec) {
    json j = {{"kind", inputKindName(spec.kind)}};
    // The block layout is written for this kind only, and parseInputs demands it for this kind
    // only. The "baseline" text is there for a person reading the card; parseInputs does not look
    // at it.
    if (spec.kind == InputKind::RelativeToBaseline) {
        j["baseline"] = "mean of each sensor over the report's BaseLine phase";
        j["data_points"] = spec.data_points;
        j["block_size"] = spec.block_size;
        j["blocks"] = spec.blocks;
        j["left_over"] = spec.left_over;
        j["humidity"] = spec.humidity;
    }
    const TrainingProfile& t = spec.profile;
    json training = json::object();
    training["report_sensors"] = t.report_sensors;
    // An unknown rate is written as null, not left out, because parseInputs requires the key and
    // takes null as "not known". The phases below follow the same rule.
    training["points_per_second"] =
        t.points_per_second ? json(*t.points_per_second) : json(nullptr);
    if (t.phases) {
        json phases = json::object();
        for (std::size_t i = 0; i < 6; ++i) phases[kPhaseKeys[i]] = (*t.phases)[i];
        training["phases"] = phases;
    } else {
        training["phases"] = nullptr;
    }
    training["input_min"] = doublesJson(t.input_min);
    training["input_max"] = doublesJson(t.input_max);
    j["training_reports"] = training;
    return j;
}

// Unlike unsignedMember this admits negative numbers. A floating-point value such as 3.0 is
// refused, and so is 2147483648, one above the largest 32-bit value.
std::int32_t int32Member(const json& object, const char* key) {
    const json& v = member(object, key);
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
        v.get<std::int64_t>() > INT32_MAX) {
        throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    }
    return static_cast<std::int32_t>(v.get<std::int64_t>());
}

InputSpec parseInputs(const json& j) {
    InputSpec spec;
    // The kind decides which other keys are needed, so it is read first. An unknown kind stops the
    // parse, since reports could not be prepared for the network without knowing how.
    const std::optional<InputKind> kind = inputKindFromName(stringMember(j, "kind"));
    if (!kind) throw std::runtime_error("\"inputs\" has a kind that is not known to this program");
    spec.kind = *kind;
    if (spec.kind == InputKind::RelativeToBaseline) {
        spec.data_points = unsignedMember<std::size_t>(j, "data_points");
        spec.block_size = unsignedMember<std::size_t>(j, "block_size");
        spec.blocks = unsignedMember<std::size_t>(j, "blocks");
        spec.left_over = unsignedMember<std::size_t>(j, "left_over");
        const json& h = member(j, "humidity");
        if (!h.is_boolean()) throw std::runtime_error("\"humidity\" is not true or false");
        spec.humidity = h.get<bool>();
        // The blocks and the remainder must cover the data points exactly: 6 blocks of 10 with 4
        // left over fit 64 data points, but not 65. A size or number of 0 is refused even where
        // the sum would agree.
        if (spec.block_size == 0 || spec.blocks == 0 ||
            spec.blocks * spec.block_size + spec.left_over != spec.data_points) {
            throw std::runtime_error("\"inputs\" has blocks that do not add up to its data points");
        }
    }
    const auto it = j.find("training_reports");
    // The training profile is optional: when it is absent, or is not an object, the spec is
    // returned with the profile's defaults. Once it is there, all of its keys are required.
    if (it == j.end() || !it->is_object()) return spec;
    const json& t = *it;
    TrainingProfile& p = spec.profile;
    p.report_sensors = unsignedMember<std::size_t>(t, "report_sensors");
    if (!member(t, "points_per_second").is_null())
        p.points_per_second = int32Member(t, "points_per_second");
    const json& phases = member(t, "phases");
    if (!phases.is_null()) {
        PhaseDurations d{};
        for (std::size_t i = 0; i < 6; ++i) d[i] = int32Member(phases, kPhaseKeys[i]);
        p.phases = d;
    }
    p.input_min = parseDoubles(member(t, "input_min"), "input_min");
    p.input_max = parseDoubles(member(t, "input_max"), "input_max");
    // The two lists are pairs of bounds, entry i of one belonging to entry i of the other, so
    // unequal lengths would leave a bound without its partner.
    if (p.input_min.size() != p.input_max.size()) {
        throw std::runtime_error("\"input_min\" and \"input_max\" differ in length");
    }
    return spec;
}

}  // namespace

InputSpec inputsOf(const std::optional<ModelCard>& card) {
    if (card && card->inputs) return *card->inputs;
    InputSpec raw;
    // With raw readings the number of blocks is the card's number of data points, for example 60
    // for a card of 60; without a card it stays 0, meaning that the number is not known here.
    raw.blocks = card ? card->data_points : 0;
    return raw;
}

// The ending is added, not exchanged, so "a.nn" and "a.txt" in one folder get separate cards,
// "a.nn.json" and "a.txt.json".
std::string modelCardPath(const std::string& weights_path) { return weights_path + ".json"; }

std::string programVersion() { return ORVANE_VERSION; }

// Key order in the text is the order of insertion, because json is the ordered variant here. Keys
// that parseModelCard fetches with member must be written in every case; those it looks up with
// find may be left out when they hold their default.
std::string modelCardJson(const ModelCard& card) {
    json files = json::array();
    for (const TrainingFileEntry& f : card.training_files) {
        files.push_back({{"name", f.name},
                         {"class", f.positive ? "Positive" : "Negative"},
                         {"sha256", f.sha256}});
    }
    // The reports and correct figures are derived from the confusion for people reading the card.
    // Only the confusion is read back, so editing the other two in a file changes nothing.
    json training = {{"reports", card.training.reports()},
                     {"correct", card.training.correct()},
                     {"confusion", confusionJson(card.training)}};
    // Stays null without a cross-validation: the parser requires the key and takes null as "none
    // was made", then looks for the note that says why.
    json cv = nullptr;
    if (card.cross_validation) {
        const CrossValidation& c = *card.cross_validation;
        cv = {{"folds", c.folds},
              {"reports", c.confusion.reports()},
              {"correct", c.confusion.correct()},
              {"failed_folds", c.failed_folds},
              {"confusion", confusionJson(c.confusion)}};
    }
    json j = {
        {"format", kFormatName},
        {"format_version", card.format_version},
        {"program", {{"name", card.program_name}, {"version", card.program_version}}},
        {"weights_file", card.weights_file},
        {"weights_sha256", card.weights_sha256},
        {"written", card.written},
        {"sensors", card.sensors},
        {"data_points", card.data_points},
        {"hidden_neurons", card.hidden_neurons},
        {"epochs", card.epochs},
        {"learning_rate", card.learning_rate},
        {"weight_decay", card.weight_decay},
        {"label_smoothing", card.label_smoothing},
        {"seed", card.seed},
        {"restarts", card.restarts},
        {"kept_seed", card.kept_seed},
        {"training_files", files},
        {"training", training},
        {"cross_validation", cv},
    };
    if (!card.cross_validation && !card.cross_validation_note.empty()) {
        j["cross_validation_note"] = card.cross_validation_note;
    }
    if (card.inputs) j["inputs"] = inputsJson(*card.inputs);
    if (card.weak) j["weak"] = true;
    // A missing "start" is read as "random", so only another start is written. The penalty goes
    // with it because the parser insists on a penalty above 0 for such a start.
    if (card.start != "random") {
        j["start"] = card.start;
        j["linear_penalty"] = card.linear_penalty;
    }
    return j.dump(2) + "\n";
}

ModelCard parseModelCard(std::string_view text) {
    json j;
    // The library's parse error is not a std::runtime_error, so it is rethrown as one to keep a
    // single exception type for text that is not JSON and for wrong contents.
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        throw std::runtime_error(std::string("it is not JSON (") + e.what() + ")");
    }
    if (!j.is_object() || stringMember(j, "format") != kFormatName) {
        throw std::runtime_error("it is not a model card");
    }
    ModelCard card;
    card.format_version = unsignedMember<int>(j, "format_version");
    // Only the exact version is accepted, and this is settled before the remaining keys are read.
    // Keys that older cards lack are therefore optional with a default, which lets those cards
    // load under the same version.
    if (card.format_version != kModelCardFormatVersion) {
        throw std::runtime_error("its format version " + std::to_string(card.format_version) +
                                 " is not known to this program");
    }
    const json& program = member(j, "program");
    card.program_name = stringMember(program, "name");
    card.program_version = stringMember(program, "version");
    card.weights_file = stringMember(j, "weights_file");
    card.weights_sha256 = stringMember(j, "weights_sha256");
    card.written = stringMember(j, "written");
    const json& sensors = member(j, "sensors");
    if (!sensors.is_array() || sensors.empty()) {
        throw std::runtime_error("\"sensors\" is not a list of sensors");
    }
    for (const json& s : sensors) {
        // The upper limit is tested as unsigned first, which makes the signed comparison and the
        // cast after it exact. Each index must be above the one before: 0, 2, 5 passes, while 0,
        // 2, 2 and 2, 0 are refused. sensorSelectionConflict relies on this order when it compares
        // lists element by element.
        if (!s.is_number_unsigned() || s.get<std::uint64_t>() > INT32_MAX ||
            (!card.sensors.empty() && s.get<std::int64_t>() <= card.sensors.back())) {
            throw std::runtime_error("\"sensors\" is not an ascending list of sensor indexes");
        }
        card.sensors.push_back(static_cast<std::int32_t>(s.get<std::int64_t>()));
    }
    card.data_points = unsignedMember<std::size_t>(j, "data_points");
    card.hidden_neurons = unsignedMember<std::size_t>(j, "hidden_neurons");
    card.epochs = unsignedMember<std::uint64_t>(j, "epochs");
    const json& rate = member(j, "learning_rate");
    if (!rate.is_number()) throw std::runtime_error("\"learning_rate\" is not a number");
    card.learning_rate = rate.get<double>();
    // Cards written before weight decay was recorded trained without it.
    if (const auto decay = j.find("weight_decay"); decay != j.end()) {
        if (!decay->is_number()) throw std::runtime_error("\"weight_decay\" is not a number");
        card.weight_decay = decay->get<double>();
    }
    if (const auto smoothing = j.find("label_smoothing"); smoothing != j.end()) {
        // The negated comparisons also refuse a NaN, for which every ordered comparison is false.
        // 0 is allowed and 0.5 is not.
        if (!smoothing->is_number() || !(smoothing->get<double>() >= 0.0) ||
            !(smoothing->get<double>() < 0.5)) {
            throw std::runtime_error("\"label_smoothing\" is not a number from 0 to below 0.5");
        }
        card.label_smoothing = smoothing->get<double>();
    }
    card.seed = unsignedMember<std::uint32_t>(j, "seed");
    card.restarts = unsignedMember<unsigned>(j, "restarts");
    card.kept_seed = unsignedMember<std::uint32_t>(j, "kept_seed");
    const json& files = member(j, "training_files");
    if (!files.is_array()) throw std::runtime_error("\"training_files\" is not a list");
    for (const json& f : files) {
        TrainingFileEntry entry;
        entry.name = stringMember(f, "name");
        const std::string label = stringMember(f, "class");
        if (label != "Positive" && label != "Negative") {
            throw std::runtime_error("a training file's class is neither Positive nor Negative");
        }
        entry.positive = label == "Positive";
        entry.sha256 = stringMember(f, "sha256");
        card.training_files.push_back(std::move(entry));
    }
    card.training = parseConfusion(member(member(j, "training"), "confusion"));
    const json& cv = member(j, "cross_validation");
    // The note is looked up only when there is no cross-validation. It is information for the
    // reader, so a note that is not a text is passed over and does not spoil the card.
    if (!cv.is_null()) {
        CrossValidation c;
        c.folds = unsignedMember<std::size_t>(cv, "folds");
        c.failed_folds = unsignedMember<std::size_t>(cv, "failed_folds");
        c.confusion = parseConfusion(member(cv, "confusion"));
        card.cross_validation = c;
    } else if (const auto note = j.find("cross_validation_note");
               note != j.end() && note->is_string()) {
        card.cross_validation_note = note->get<std::string>();
    }
    if (const auto inputs = j.find("inputs"); inputs != j.end()) {
        if (!inputs->is_object()) throw std::runtime_error("\"inputs\" is not an object");
        card.inputs = parseInputs(*inputs);
    }
    if (const auto weak = j.find("weak"); weak != j.end()) {
        if (!weak->is_boolean()) throw std::runtime_error("\"weak\" is not true or false");
        card.weak = weak->get<bool>();
    }
    // A card without this key keeps the defaults, "random" and penalty 0. The name is checked
    // against the known kinds before it is stored, so the comparison with "random" below has only
    // known names to tell apart.
    if (const auto start = j.find("start"); start != j.end()) {
        if (!start->is_string() || !startKindFromName(start->get<std::string>())) {
            throw std::runtime_error("\"start\" is neither \"linear fit\" nor \"random\"");
        }
        card.start = start->get<std::string>();
        if (card.start != "random") {
            const json& penalty = member(j, "linear_penalty");
            if (!penalty.is_number() || !(penalty.get<double>() > 0.0)) {
                throw std::runtime_error("\"linear_penalty\" is not a number above 0");
            }
            card.linear_penalty = penalty.get<double>();
        }
    }
    return card;
}

// Each check that fails returns at once with a warning and without card or shape, so a caller sees
// either a card that passed all of them or the reason there is none. The order matters: the card
// must be parsed before its hash can be compared, and the hash must match before the shape in the
// weights is worth comparing.
ModelCardLoad loadModelCard(const std::string& weights_path) {
    ModelCardLoad result;
    const std::string cardPath = modelCardPath(weights_path);
    const std::string unchecked = "the sensors the network was trained on cannot be checked.";
    std::error_code ec;
    // The form with an error code does not throw on a file system error; a path that cannot be
    // examined then counts as having no card.
    if (!fs::exists(cardPath, ec)) {
        result.warning = "The weights file " + quoted(weights_path) + " has no model card " +
                         quoted(cardPath) + " beside it: " + unchecked;
        return result;
    }
    const io::BoundedText text = io::readBounded(cardPath, io::kMaxModelCardBytes, "a model card");
    ModelCard card;
    try {
        // A failed read is thrown into the handler below, so that an unreadable file and faulty
        // contents lead to the same warning, each with its own reason.
        if (!text.text) throw std::runtime_error(text.error);
        card = parseModelCard(*text.text);
    } catch (const std::exception& e) {
        result.warning = "The model card " + quoted(cardPath) + " cannot be used (" + e.what() +
                         ") and is ignored: " + unchecked;
        return result;
    }
    // The weights file is read as every load reads it (a regular file, bounded by the largest
    // network): its SHA-256 must be the card's, and its shape the card's, before a network is
    // sized from the card.
    const WeightsFileText weights = read_weights_file(weights_path);
    // Weights that cannot be read end in this same warning, as nothing ties the card to them. The
    // hash and the shape further down come from the same text in memory, so a file replaced in
    // between cannot give the hash of one network and the shape of another.
    if (!weights.text || sha256Hex(*weights.text) != card.weights_sha256) {
        result.warning = "The model card " + quoted(cardPath) +
                         " describes another weights file (the SHA-256 of " + quoted(weights_path) +
                         " does not match it) and is ignored: " + unchecked;
        return result;
    }
    // A card that leaves a part of the shape out (0) says nothing about that part.
    const WeightsShapeResult shape = weights_shape_of(*weights.text, weights_path);
    // Its inputs: the sensors, and the humidity when the card's preparation takes it.
    const std::size_t columns =
        card.inputs ? card.inputs->columns(card.sensors.size()) : card.sensors.size();
    const WeightsShape described{columns, card.data_points, card.hidden_neurons};
    const auto differs = [](std::size_t said, std::size_t is) { return said != 0 && said != is; };
    // (A file that holds no network at all is refused by whatever loads it; the card comes
    // without a shape then, and nothing is sized from it.)
    if (shape.shape && (differs(described.num_sensors, shape.shape->num_sensors) ||
                        differs(described.num_measurements, shape.shape->num_measurements) ||
                        differs(described.hidden_layer_size, shape.shape->hidden_layer_size))) {
        result.warning = "The model card " + quoted(cardPath) + " describes a network of " +
                         std::to_string(described.num_sensors) + " sensors, " +
                         std::to_string(described.num_measurements) + " data points and " +
                         std::to_string(described.hidden_layer_size) +
                         " hidden neurons, which is not the network in " + quoted(weights_path) +
                         ", and is ignored: " + unchecked;
        return result;
    }
    // Done last because the warnings above still need the card's values. The shape stays empty if
    // the file holds no network, so a caller must test it separately from the card.
    result.card = std::move(card);
    result.shape = shape.shape;
    return result;
}

SaveWeightsResult saveNetworkWithCard(const NeuralNetwork& network, ModelCard& card,
                                      const std::string& weights_path,
                                      const io::OutputRules& rules) {
    // The weights go first because the card needs the hash of the saved file. If this save fails,
    // the function returns before it touches the card, and a card from an earlier save stays
    // beside the path.
    SaveWeightsResult saved = network.save_weights(weights_path, rules);
    if (!saved) return saved;

    const std::string cardPath = modelCardPath(weights_path);
    // Shared exit for failures after the weights are saved. An older card would carry the hash of
    // the previous weights, so it is removed; the error code keeps a failed removal from throwing
    // and hiding the real reason. The new weights stay in place, which the message tells the user.
    auto cardFailed = [&](const std::string& reason) {
        std::error_code ec;
        fs::remove(cardPath, ec);
        SaveWeightsResult result;
        result.error = "The weights were saved to " + quoted(weights_path) +
                       ", but the model card " + quoted(cardPath) + " could not be: " + reason +
                       ".";
        return result;
    };
    // The hash is taken from the file on disk and not from the network in memory, since
    // loadModelCard will compare it with the file's bytes. The size limit bounds the read.
    std::string error;
    const std::optional<std::string> hash =
        sha256OfFile(weights_path, &error, largestWeightsFileBytes());
    if (!hash) return cardFailed("the saved weights file cannot be read back (" + error + ")");
    // These three fields must be set before modelCardJson runs below. They are written into the
    // caller's card, which keeps them even if saving the card fails afterwards.
    card.weights_file = fs::path(weights_path).filename().string();
    card.weights_sha256 = *hash;
    card.written = text::utcTimestamp();
    const std::string target = io::saveTarget(cardPath);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return cardFailed("a folder of that name is in the way");
    // A copy, so that the extra protected file applies to the card alone and the caller's rules
    // stay as they were. The identity is taken after the weights were saved, so it belongs to the
    // file that is at the path now.
    io::OutputRules cardRules = rules;
    if (const std::optional<io::FileIdentity> weights = io::identityOf(weights_path)) {
        cardRules.protectedFiles.push_back({*weights, weights_path, "the weights file"});
    }
    try {
        io::AtomicFile file(cardPath, cardRules);
        file.write(modelCardJson(card));
        file.commit(true);
    } catch (const io::AtomicFileError& e) {
        return cardFailed(io::saveFailureText(e));
    }
    return saved;
}

std::string sensorListText(const std::vector<std::int32_t>& sensors) {
    std::string text;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(sensors[i]);
    }
    return text;
}

std::optional<std::string> sensorSelectionConflict(const ModelCard& card,
                                                   const std::vector<std::int32_t>& selection,
                                                   const std::string& weights_path,
                                                   const std::string& advice) {
    // The comparison is by order as well as by content: for a card with 0, 2 the selection 2, 0 is
    // a conflict, so callers need to pass the indexes ascending. An empty selection also
    // conflicts, because a parsed card has at least one sensor, and the sentence then says that
    // none was selected.
    if (selection == card.sensors) return std::nullopt;
    const std::string network =
        weights_path.empty() ? std::string("The network") : "The network " + quoted(weights_path);
    const std::string source =
        weights_path.empty()
            ? std::string(" (its model card says so)")
            : " (its model card " + quoted(modelCardPath(weights_path)) + " says so)";
    const std::string selected = selection.empty()
                                     ? std::string("no sensor was selected")
                                     : "sensors " + sensorListText(selection) + " were selected";
    return network + " was trained on sensors " + sensorListText(card.sensors) + source + ", but " +
           selected + "; " + advice;
}

// Needs a trained result that holds a network, as its sizes are read from it directly. The weights
// file's name, its hash and the time stay empty here; saveNetworkWithCard fills them in.
std::optional<ModelCard> cardOfTraining(const TrainedNetwork& trained,
                                        const std::vector<std::int32_t>& sensors,
                                        const TrainingSettings& settings,
                                        const std::vector<std::string>& positive,
                                        const std::vector<std::string>& negative,
                                        std::string program_name, std::string& error) {
    ModelCard card;
    card.program_name = std::move(program_name);
    card.program_version = programVersion();
    card.sensors = sensors;
    card.data_points = trained.network->num_measurements();
    card.hidden_neurons = trained.network->hidden_layer_size();
    card.epochs = settings.epochs;
    card.learning_rate = settings.learning_rate;
    card.weight_decay = settings.weight_decay;
    card.label_smoothing = settings.label_smoothing;
    card.seed = settings.seed;
    card.restarts = settings.restarts;
    card.kept_seed = trained.seed;
    // Without a linear fit the card keeps its default start, "random", and modelCardJson then
    // leaves the penalty out.
    if (trained.linear_fit) {
        card.start = startKindName(StartKind::LinearFit);
        card.linear_penalty = settings.linear_penalty;
    }
    card.training = trained.training;
    // The loop goes over the addresses of the two lists, so comparing the pointer with that of the
    // Positive list below gives each file's class, even when both lists have equal contents. One
    // unreadable report drops the whole card, so a card never lists only some of its training
    // files.
    for (const auto* paths : {&positive, &negative}) {
        for (const std::string& path : *paths) {
            std::string reason;
            const std::optional<std::string> hash = sha256OfFile(path, &reason);
            if (!hash) {
                error = "Could not read the training report \"" + path +
                        "\" again for its model card entry: " + reason;
                return std::nullopt;
            }
            card.training_files.push_back({path, paths == &positive, *hash});
        }
    }
    return card;
}

}  // namespace orvane

namespace orvane {

// Lets the overload above build the card from the trained network, then adds what only the whole
// run knows. If that fails, the error it set is passed on unchanged. The input preparation matters
// beyond information: without it inputsOf would treat the network as fed with raw readings.
std::optional<ModelCard> cardOfTraining(const TrainingRunResult& run,
                                        const std::vector<std::int32_t>& sensors,
                                        const TrainingSettings& settings,
                                        const std::vector<std::string>& positive,
                                        const std::vector<std::string>& negative,
                                        std::string program_name, std::string& error) {
    std::optional<ModelCard> card = cardOfTraining(run.trained, sensors, settings, positive,
                                                   negative, std::move(program_name), error);
    if (!card) return card;
    card->cross_validation = run.cross_validation;
    card->cross_validation_note = run.cross_validation_note;
    card->inputs = run.inputs;
    card->weak = run.trained.weak;
    return card;
}

}  // namespace orvane
