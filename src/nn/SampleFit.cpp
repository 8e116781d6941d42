/*
 * Reduces a sample's rows to a few counts, compares them with what a network takes, and words the
 * difference. shapeOf does the counting, sampleFit sets the result beside the network's own sizes,
 * and SampleFit::fits decides. fitMessage repeats the decision to choose a text, so a change to a
 * rule in fits needs a matching look at its wording. fitProblem ties these steps together for
 * callers that hold a network and a sample, while sameShapeProblem compares samples with one
 * another and needs no network.
 */
#include "nn/SampleFit.h"

#include <algorithm>

#include "nn/MessageText.h"
#include "nn/NeuralNetwork.h"

namespace orvane {

using nn_text::countText;
using nn_text::plural;

RowsShape shapeOf(const std::vector<std::vector<double>>& rows) {
    RowsShape shape;
    shape.data_points = rows.size();
    if (rows.empty()) return shape;
    shape.readings = rows.front().size();
    // The scan stops at the first row that differs from row 0. Rows of 2, 2, 1 and 3 readings give
    // uneven_row 2 and uneven_readings 1; the last row is not looked at.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() != shape.readings) {
            shape.uneven_row = r;
            shape.uneven_readings = rows[r].size();
            break;
        }
    }
    return shape;
}

std::string describeRows(const RowsShape& shape) {
    std::string text = plural(shape.data_points, "data point", "data points");
    if (shape.data_points == 0) return text;
    // uneven_row counts from 0 and the text counts from 1, so index 2 is printed as data point 3.
    if (shape.uneven_row) {
        return text + " whose readings differ in number (data point 1 has " +
               countText(shape.readings) + ", data point " + countText(*shape.uneven_row + 1) +
               " has " + countText(shape.uneven_readings) + ")";
    }
    return text + " of " + plural(shape.readings, "reading", "readings");
}

std::optional<std::string> sameShapeProblem(const std::vector<NNReport>& samples) {
    if (samples.empty()) return std::nullopt;
    const RowsShape first = shapeOf(samples.front().rows);
    // An uneven first sample cannot serve as the measure for the others, so it is reported before
    // any comparison.
    if (!first.even()) return "sample 1 has " + describeRows(first);
    for (std::size_t s = 1; s < samples.size(); ++s) {
        const RowsShape shape = shapeOf(samples[s].rows);
        const bool same =
            shape.data_points == first.data_points &&
            (shape.data_points == 0 || (shape.even() && shape.readings == first.readings));
        if (!same) {
            return "sample " + countText(s + 1) + " has " + describeRows(shape) +
                   ", the first sample has " + describeRows(first);
        }
    }
    return std::nullopt;
}

// Two of the checks compare the number of data points with the network's, and the other two leave
// it free.
bool SampleFit::fits(FitCheck check) const {
    const RowsShape& s = sample;
    switch (check) {
        case FitCheck::Layout:
            return s.data_points == network_data_points &&
                   (s.data_points == 0 || (s.even() && s.readings == network_sensors));
        case FitCheck::Normalization:
            // Fewer readings than stored values pass here: 3 readings against 4 values fit, 5 do
            // not. A sample without rows passes too, having nothing to normalise.
            return s.data_points == 0 || (s.even() && s.readings <= normalization_values);
        case FitCheck::Classification:
            return s.data_points == network_data_points && s.even() &&
                   s.readings == network_sensors && s.readings <= normalization_values;
        case FitCheck::TickedSensors:
            // Equality is needed, unlike in Normalization, because a missing tick would pair
            // readings with another sensor's values. Only the first row's length is compared, so
            // uneven rows are left for normalize_data to refuse.
            return s.readings == normalization_values;
    }
    return false;
}

SampleFit sampleFit(const NeuralNetwork& network, const NNReport& sample) {
    SampleFit fit;
    fit.sample = shapeOf(sample.rows);
    fit.network_data_points = network.num_measurements();
    fit.network_sensors = network.num_sensors();
    // The shorter vector sets the limit, since normalising a column needs both its mean and its
    // deviation: 4 means and 3 deviations cover 3 sensors.
    fit.normalization_values = std::min(network.norm_means.size(), network.norm_stddevs.size());
    return fit;
}

std::string fitMessage(const SampleFit& fit, FitCheck check) {
    if (fit.fits(check)) return {};
    const RowsShape& s = fit.sample;
    const std::size_t stored = fit.normalization_values;
    switch (check) {
        case FitCheck::Layout:
            return "the network takes " +
                   plural(fit.network_data_points, "data point", "data points") + " of " +
                   plural(fit.network_sensors, "sensor reading", "sensor readings") +
                   ", the sample has " + describeRows(s);
        case FitCheck::Normalization:
            // Unevenness is told first; past this line the only way left to have failed is more
            // readings than stored values.
            if (!s.even()) return "the sample has " + describeRows(s);
            return "the network holds normalisation values for " +
                   plural(stored, "sensor", "sensors") + ", the sample has " +
                   plural(s.readings, "reading", "readings") + " per data point";
        case FitCheck::Classification:
            if (s.data_points != fit.network_data_points || !s.even() ||
                s.readings != fit.network_sensors) {
                return "The network was trained on reports with " +
                       plural(fit.network_data_points, "data point", "data points") + " and " +
                       plural(fit.network_sensors, "selected sensor", "selected sensors") +
                       "; this report has " + plural(s.data_points, "data point", "data points") +
                       " and " + plural(s.readings, "selected sensor", "selected sensors") + ".";
            }
            // Reached when the rows and sensors match the network, so what failed is the number of
            // stored normalisation values.
            return "The network holds normalisation values for " +
                   plural(stored, "sensor", "sensors") + "; this report has " +
                   plural(s.readings, "selected sensor", "selected sensors") + ".";
        case FitCheck::TickedSensors:
            return "The network was trained with " + plural(stored, "sensor", "sensors") +
                   ", but " + plural(s.readings, "sensor", "sensors") +
                   (s.readings == 1 ? " is" : " are") +
                   " ticked. Tick the sensors the network was trained with to normalise the "
                   "readings.";
    }
    return {};
}

std::optional<std::string> fitProblem(const NeuralNetwork& network, const NNReport& sample,
                                      FitCheck check) {
    const SampleFit fit = sampleFit(network, sample);
    if (fit.fits(check)) return std::nullopt;
    return fitMessage(fit, check);
}

}  // namespace orvane
