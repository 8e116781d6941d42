#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Principal components of a table of report features: where each report lies among the
// Positive and Negative reports it is compared with.
namespace orvane {

enum class MapClass { Positive, Negative, Unlabelled };

// "Positive", "Negative" or "unlabelled".
const char* mapClassText(MapClass c);

// One row of features per report, all rows as long as `names`.
struct FeatureSet {
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
    std::vector<MapClass> classes;  // one per row
};

struct ReportMap {
    // The features that entered the components, in the order of FeatureSet::names, with the
    // mean and the sample standard deviation of each over the labelled reports.
    std::vector<std::size_t> kept;  // indexes into FeatureSet::names
    std::vector<std::string> features;
    std::vector<double> means;
    std::vector<double> deviations;
    // loadings[f][c]: weight of kept feature f in component c; each component has unit length
    // and its largest weight (by size) positive.
    std::vector<std::vector<double>> loadings;
    // Share of the total variance of the standardised features per component, largest first.
    std::vector<double> explained;
    // scores[r][c]: report r's coordinate on component c (NaN where a kept feature of an
    // unlabelled report is not finite).
    std::vector<std::vector<double>> scores;
    // For the user, one sentence per reason that features were left out, naming them all.
    std::vector<std::string> notes;

    std::size_t components() const { return explained.size(); }
};

// Standardises every feature over the labelled reports (mean 0, sample deviation 1) and takes the
// principal components of the labelled reports. A feature that is the same in every labelled
// report, or not a finite number in one of them, is left out and named in a note. Unlabelled
// reports do not move the means, deviations or components: they are projected onto them.
// Components whose variance is zero (at most labelled reports - 1 remain) are dropped, so that
// every component kept is fixed up to its sign, which the largest-loading rule then fixes. Fewer
// than two labelled reports, or no feature that varies, give no components at all.
// std::invalid_argument when a row's length differs from names' or classes' size from rows'.
ReportMap computeMap(const FeatureSet& set);

}  // namespace orvane
