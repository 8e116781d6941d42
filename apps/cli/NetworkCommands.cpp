#include <iostream>
#include <memory>
#include <string>

#include "Commands.h"
#include "nn/NeuralNetwork.h"
#include "nn/Training.h"
#include "nn/WeightsFile.h"
#include "report/measurements.h"
#include "table/NumberText.h"

namespace orvane::cli {

int runTrain(const TrainArgs& args) {
    std::optional<TrainingSet> set;
    try {
        set = readTrainingSet(args.positive, args.negative, args.sensors);
    } catch (const TrainingSetError& e) {
        std::cerr << e.what() << std::endl;
        return kExitFailed;
    }
    // As the window's training step: the sample count, then one "Epoch 1/1 completed" line per
    // epoch, one call of train per epoch.
    std::unique_ptr<NeuralNetwork> network = buildAndNormalize(set->samples);
    trainEpochs(*network, set->samples, args.learningRate, args.epochs);

    SaveWeightsResult saved = network->save_weights(args.output);
    if (!saved) {
        std::cerr << saved.error << std::endl;
        return kExitFailed;
    }
    std::cerr << "Network of " << network->num_sensors() << " sensors and "
              << network->num_measurements() << " data points trained on " << set->samples.size()
              << " reports (" << set->positive_count << " positive) and saved to \"" << args.output
              << "\"" << std::endl;
    return kExitOk;
}

int runClassify(const ClassifyArgs& args) {
    WeightsShapeResult shape = read_weights_shape(args.network);
    if (!shape.shape) {
        std::cerr << shape.error << std::endl;
        return kExitFailed;
    }
    NeuralNetwork network(shape.shape->num_sensors, shape.shape->num_measurements,
                          shape.shape->hidden_layer_size);
    LoadWeightsResult loaded = network.load_weights(args.network);
    if (!loaded.opened) {
        std::cerr << loaded.error << std::endl;
        return kExitFailed;
    }
    if (!loaded.matches_shape()) {
        std::cerr << loaded.message(args.network) << std::endl;
        return kExitFailed;
    }

    int exitCode = kExitOk;
    for (const std::string& path : args.reports) {
        std::unique_ptr<measurements_t> report;
        try {
            report = openReport(path);
        } catch (const std::exception& e) {
            std::cerr << path << ": " << e.what() << std::endl;
            exitCode = kExitFailed;
            continue;
        }
        Classification c = classifyReport(network, *report, args.sensors);
        if (!c.p_score) {
            std::cerr << path << ": " << c.error << std::endl;
            exitCode = kExitFailed;
            continue;
        }
        const double p = *c.p_score;
        const Verdict verdict = verdictFor(p, args.threshold);
        if (verdict == Verdict::Unclassifiable) exitCode = kExitFailed;
        std::cout << path << "\tP score: " << numberText(p) << "\tN score: " << numberText(1.0 - p)
                  << "\t" << verdictText(verdict) << std::endl;
    }
    return exitCode;
}

int runDump(const std::string& reportPath) {
    std::unique_ptr<measurements_t> report;
    try {
        report = openReport(reportPath);
    } catch (const std::exception& e) {
        std::cerr << reportPath << ": " << e.what() << std::endl;
        return kExitFailed;
    }
    report->print();
    return kExitOk;
}

}  // namespace orvane::cli
