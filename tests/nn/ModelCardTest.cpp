/*
 * Exercises the JSON card that is kept beside a weights file, from the SHA-256 helper underneath
 * it up to saving, loading and building one from a training run. sampleCard() supplies a filled-in
 * card that the tests alter one aspect at a time, as a value or as JSON text. The SavedCard
 * fixture saves a small network with its card into a temporary folder, and its tests then damage
 * one of the two files. The digest of the weights ties the pair together: loading yields a card
 * when the file still matches it, and otherwise a warning that says why not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "nn/ModelCard.h"
#include "nn/Sha256.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    // Binary mode keeps the bytes as stored, which matters because the result is both compared and
    // hashed. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next reader opens it. Existing content is truncated.
    std::ofstream(path, std::ios::binary) << text;
}

// The million letters fill exactly 15625 blocks of 64 bytes, so the padding there needs a block of
// its own.
TEST(Sha256, KnownDigests) {
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The length labels a failure, so that a million characters are not printed.
    for (const auto& c : cases) EXPECT_EQ(sha256Hex(c.input), c.digest) << c.input.size();

    test::TempDir dir;
    writeAll(dir.file("abc"), "abc");
    EXPECT_EQ(sha256OfFile(dir.file("abc")), sha256Hex("abc"));
    std::string error;
    EXPECT_FALSE(sha256OfFile(dir.file("missing"), &error));
    EXPECT_FALSE(error.empty());
}

// A field is best given a value here that differs from its default: one that the writer and the
// parser both forget would otherwise still compare equal after a round trip.
ModelCard sampleCard() {
    ModelCard card;
    card.program_name = "orvane-cli";
    card.program_version = programVersion();
    card.sensors = {0, 2, 5};
    card.data_points = 4;
    card.hidden_neurons = 5;
    card.epochs = 100;
    card.learning_rate = 0.01;
    // Above 2147483647, so a seed that passed through a signed 32-bit integer would not come back
    // the same.
    card.seed = 4000000000u;
    card.weight_decay = 0.003;
    card.label_smoothing = 0.05;
    card.start = "linear fit";
    card.linear_penalty = 0.1;
    card.restarts = 3;
    card.kept_seed = 4000000002u;
    // The space and the non-ASCII letter in the first path have to survive the JSON text
    // unchanged.
    card.training_files = {{"p/ä 1.txt", true, sha256Hex("p")}, {"n1.txt", false, sha256Hex("n")}};
    card.training = Confusion{3, 0, 1, 2};
    CrossValidation cv;
    cv.folds = 3;
    cv.confusion = Confusion{2, 1, 0, 3};
    cv.failed_folds = 1;
    card.cross_validation = cv;
    card.written = "2026-05-04T13:02:11Z";
    card.weights_file = "net.nn";
    card.weights_sha256 = sha256Hex("weights");
    return card;
}

// Equality of whole cards decides here, so a field is covered only if operator== compares it.
TEST(ModelCardJson, RoundTripKeepsEveryField) {
    const ModelCard card = sampleCard();
    EXPECT_EQ(parseModelCard(modelCardJson(card)), card);

    ModelCard without = card;
    without.cross_validation.reset();
    without.cross_validation_note = "Cross-validation needs at least 2 reports of each class";
    EXPECT_EQ(parseModelCard(modelCardJson(without)), without);

    // A card written before the weight decay or the label smoothing was recorded trained
    // without them.
    nlohmann::json old = nlohmann::json::parse(modelCardJson(card));
    old.erase("weight_decay");
    old.erase("label_smoothing");
    // The start and its penalty go together: a card without a start reads as "random" and then
    // needs no penalty, whereas the linear fit further down is refused without one.
    old.erase("start");
    old.erase("linear_penalty");
    EXPECT_EQ(parseModelCard(old.dump()).weight_decay, 0.0);
    EXPECT_EQ(parseModelCard(old.dump()).start, "random");
    EXPECT_EQ(parseModelCard(old.dump()).label_smoothing, 0.0);
    // The upper bound is exclusive. At 0.5 the targets 1 - 0.5 and 0.5 of the two classes would
    // coincide and leave nothing to learn.
    for (const double bad : {-0.1, 0.5, 2.0}) {
        nlohmann::json j = nlohmann::json::parse(modelCardJson(card));
        j["label_smoothing"] = bad;
        EXPECT_THROW(parseModelCard(j.dump()), std::runtime_error) << bad;
    }
    nlohmann::json unknownStart = nlohmann::json::parse(modelCardJson(card));
    unknownStart["start"] = "somewhere";
    EXPECT_THROW(parseModelCard(unknownStart.dump()), std::runtime_error);
    nlohmann::json noPenalty = nlohmann::json::parse(modelCardJson(card));
    noPenalty.erase("linear_penalty");
    EXPECT_THROW(parseModelCard(noPenalty.dump()), std::runtime_error);
}

// inputsOf gives Raw both for a card that has no inputs and for no card at all, so callers need
// not tell the two apart.
TEST(ModelCardJson, InputsRoundTripAndACardWithoutThemReadsAsRaw) {
    ModelCard card = sampleCard();
    EXPECT_FALSE(parseModelCard(modelCardJson(card)).inputs);
    EXPECT_EQ(inputsOf(card).kind, InputKind::Raw);
    EXPECT_EQ(inputsOf(std::nullopt).kind, InputKind::Raw);

    InputSpec spec;
    spec.kind = InputKind::RelativeToBaseline;
    // The counts have to agree: 60 blocks of 10 data points use 600 of the 605 and leave 5 over.
    spec.data_points = 605;
    spec.block_size = 10;
    spec.blocks = 60;
    spec.left_over = 5;
    spec.humidity = true;
    spec.profile.points_per_second = 10;
    spec.profile.phases = PhaseDurations{10, 20, 5, 15, 5, 5};
    spec.profile.report_sensors = 8;
    // 1/3 has no finite decimal form, so it comes back equal only if the text carries enough
    // digits for a double.
    spec.profile.input_min = {0.95, 1.0 / 3.0, 30.25};
    spec.profile.input_max = {1.25, 2.0, 70.5};
    card.inputs = spec;
    card.weak = true;
    const std::string text = modelCardJson(card);
    EXPECT_NE(text.find("\"kind\": \"relative to baseline\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"left_over\": 5"), std::string::npos) << text;
    EXPECT_EQ(parseModelCard(text), card);

    // Raw with a training profile whose rate and phases differed between the reports.
    spec = InputSpec{};
    spec.profile.report_sensors = 3;
    spec.profile.input_min = {-1.0};
    spec.profile.input_max = {1.0};
    card.inputs = spec;
    card.weak = false;
    EXPECT_EQ(parseModelCard(modelCardJson(card)), card);

    // An inputs object that does not add up is refused, not guessed at.
    std::string bad = text;
    bad.replace(bad.find("\"left_over\": 5"), 15, "\"left_over\": 6");
    EXPECT_THROW(parseModelCard(bad), std::runtime_error);
}

TEST(ModelCardJson, SameTextUnderTheDecimalCommaLocale) {
    // Written before the locale changes, as the reference for both directions. A parser bound to
    // the locale would stop at the point in 0.01 and read 0.
    const std::string plain = modelCardJson(sampleCard());
    test::DecimalCommaLocale comma;
    if (!comma.ok()) GTEST_SKIP() << test::kNoLocale;
    EXPECT_EQ(modelCardJson(sampleCard()), plain);
    EXPECT_EQ(parseModelCard(plain).learning_rate, 0.01);
}

TEST(ModelCardJson, RefusesWhatIsNotACardOfThisFormat) {
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"format\": ", "not JSON"},
        {"other JSON", "{\"a\": 1}", "\"format\" is missing"},
        {"later version",
         [] {
             std::string t = modelCardJson(sampleCard());
             t.replace(t.find("\"format_version\": 1"), 19, "\"format_version\": 2");
             return t;
         }(),
         "format version 2"},
        {"sensors not ascending",
         [] {
             std::string t = modelCardJson(sampleCard());
             // A 5 directly before a line break has no comma after it, so it ends its list:
             // sensors 0, 2, 5 become 0, 2, 1.
             t.replace(t.find("5\n"), 1, "1");
             return t;
         }(),
         "ascending"},
    };
    for (const auto& c : cases) {
        try {
            parseModelCard(c.text);
            // Does not leave the function, unlike FAIL, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

class SavedCard : public ::testing::Test {
  protected:
    void SetUp() override {
        test::drawWeights(net_, 3, false);
        net_.norm_means = {1.5, -2.0};
        net_.norm_stddevs = {0.25, 3.0};
        card_ = sampleCard();
        // Two sensors and three data points match the shape of net_; the values from sampleCard()
        // describe a larger network.
        card_.sensors = {1, 3};
        card_.data_points = 3;
        // Saving also fills in card_: the tests below find the file name, the digest and the time
        // in it. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(saveNetworkWithCard(net_, card_, weights_)) << weights_;
    }
    NeuralNetwork net_{2, 3, 5};
    ModelCard card_;
    test::TempDir dir_;
    // Initialised from dir_, which therefore has to be declared before it.
    std::string weights_ = dir_.file("net.nn");
};

TEST_F(SavedCard, WeightsFileIsWhatSaveWeightsWritesAndTheCardDescribesIt) {
    ASSERT_TRUE(net_.save_weights(dir_.file("plain.nn")));
    EXPECT_EQ(readAll(weights_), readAll(dir_.file("plain.nn")));
    EXPECT_EQ(card_.weights_sha256, sha256Hex(readAll(weights_)));
    EXPECT_EQ(card_.weights_file, "net.nn");
    // The time varies from run to run, so only its length is checked: "2026-05-04T13:02:11Z" has
    // 20 characters.
    EXPECT_EQ(card_.written.size(), 20u) << card_.written;

    const ModelCardLoad loaded = loadModelCard(weights_);
    ASSERT_TRUE(loaded.card) << loaded.warning;
    EXPECT_TRUE(loaded.warning.empty());
    EXPECT_EQ(*loaded.card, card_);
    EXPECT_EQ(modelCardPath(weights_), weights_ + ".json");
    EXPECT_TRUE(fs::exists(weights_ + ".json"));
}

TEST_F(SavedCard, ACardThatDoesNotDescribeItsWeightsFileIsIgnoredWithAWarning) {
    std::string text = readAll(weights_);
    // Picks a character that differs from the present one whatever that is, so the digest must
    // change while the file size does not.
    text[0] = text[0] == '1' ? '2' : '1';
    writeAll(weights_, text);
    const ModelCardLoad changed = loadModelCard(weights_);
    EXPECT_FALSE(changed.card);
    EXPECT_NE(changed.warning.find("describes another weights file"), std::string::npos)
        << changed.warning;
    EXPECT_NE(changed.warning.find("cannot be checked"), std::string::npos) << changed.warning;

    writeAll(weights_ + ".json", "{ not json");
    const ModelCardLoad broken = loadModelCard(weights_);
    EXPECT_FALSE(broken.card);
    EXPECT_NE(broken.warning.find("cannot be used"), std::string::npos) << broken.warning;

    fs::remove(weights_ + ".json");
    const ModelCardLoad none = loadModelCard(weights_);
    EXPECT_FALSE(none.card);
    EXPECT_NE(none.warning.find("has no model card"), std::string::npos) << none.warning;
    EXPECT_NE(none.warning.find("cannot be checked"), std::string::npos) << none.warning;
}

TEST_F(SavedCard, ACardThatCannotBeSavedLeavesNoStaleCard) {
    // A folder in the way of the card: the weights are saved, the old card is gone.
    fs::remove(weights_ + ".json");
    fs::create_directory(weights_ + ".json");
    // Something inside keeps the folder from being deleted by a plain remove, which would succeed
    // on an empty one.
    fs::create_directory(weights_ + ".json/inside");
    // A copy, because saving writes into the card it is given.
    ModelCard card = card_;
    const SaveWeightsResult saved = saveNetworkWithCard(net_, card, weights_);
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.find("model card"), std::string::npos) << saved.error;
    EXPECT_NE(saved.error.find("folder"), std::string::npos) << saved.error;
    EXPECT_FALSE(loadModelCard(weights_).card);
}

TEST(CardOfTraining, DescribesTheRunAndHashesEveryTrainingReport) {
    test::TempDir dir;
    writeAll(dir.file("p.txt"), "p");
    writeAll(dir.file("n.txt"), "n");
    TrainedNetwork trained;
    trained.network = std::make_unique<NeuralNetwork>(2, 7, 5);
    // Differs from the seed in the settings below, so that mixing up the requested and the kept
    // seed would show.
    trained.seed = 43;
    trained.training = Confusion{1, 0, 0, 1};
    TrainingSettings settings;
    settings.epochs = 20;
    settings.learning_rate = 0.05;
    settings.seed = 42;
    settings.restarts = 2;

    std::string error;
    const std::optional<ModelCard> card = cardOfTraining(
        trained, {1, 4}, settings, {dir.file("p.txt")}, {dir.file("n.txt")}, "orvane", error);
    ASSERT_TRUE(card) << error;
    EXPECT_EQ(card->program_name, "orvane");
    EXPECT_EQ(card->program_version, programVersion());
    EXPECT_EQ(card->sensors, (std::vector<std::int32_t>{1, 4}));
    // The shape comes from the network itself, built above for 7 data points and 5 hidden neurons;
    // neither number is in the settings.
    EXPECT_EQ(card->data_points, 7u);
    EXPECT_EQ(card->hidden_neurons, 5u);
    EXPECT_EQ(card->epochs, 20u);
    EXPECT_EQ(card->learning_rate, 0.05);
    EXPECT_EQ(card->seed, 42u);
    EXPECT_EQ(card->restarts, 2u);
    EXPECT_EQ(card->kept_seed, 43u);
    EXPECT_EQ(card->training, trained.training);
    EXPECT_EQ(card->training_files,
              (std::vector<TrainingFileEntry>{{dir.file("p.txt"), true, sha256Hex("p")},
                                              {dir.file("n.txt"), false, sha256Hex("n")}}));

    // A training report that can no longer be read gives no card and names the file.
    EXPECT_FALSE(cardOfTraining(trained, {1, 4}, settings, {dir.file("p.txt")},
                                {dir.file("gone.txt")}, "orvane", error));
    EXPECT_NE(error.find("gone.txt"), std::string::npos) << error;
}

TEST(SensorSelectionConflict, NamesBothSelections) {
    const ModelCard card = sampleCard();
    // The same selection gives an empty result; a conflict gives the message to show, with the
    // card's sensors and the chosen ones.
    EXPECT_FALSE(sensorSelectionConflict(card, {0, 2, 5}, "net.nn"));
    const auto conflict = sensorSelectionConflict(card, {5, 6, 7}, "net.nn");
    ASSERT_TRUE(conflict);
    EXPECT_NE(conflict->find("trained on sensors 0, 2, 5"), std::string::npos) << *conflict;
    EXPECT_NE(conflict->find("sensors 5, 6, 7 were selected"), std::string::npos) << *conflict;
}

}  // namespace
}  // namespace orvane
