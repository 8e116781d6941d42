/*
 * Turns a table of report features into a principal component map: which features count, how each
 * is scaled, the component directions and every report's coordinates on them. computeMap checks
 * the table's shape, then standardiseFeatures fills in the kept features, means and deviations,
 * from which principalComponents builds and decomposes the correlation matrix. Both steps use
 * labelled reports only; the final projection covers all rows with the same scaling. The helpers
 * share state through the ReportMap they are handed, so their order matters.
 */
#include "ReportMap.h"

#include <Eigen/Dense>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvane {

const char* mapClassText(MapClass c) {
    switch (c) {
        case MapClass::Positive:
            return "Positive";
        case MapClass::Negative:
            return "Negative";
        case MapClass::Unlabelled:
            break;
    }
    return "unlabelled";
}

namespace {

// Relative size below which a component's variance counts as zero: the rounding left by the
// eigen solver on standardised features is some 1e-15 of the total.
constexpr double kZeroVariance = 1e-10;
// Loadings that differ by less than this count as equally large for the sign rule, so that
// rounding cannot pick a different one on another machine.
constexpr double kSameSize = 1e-12;

// Flips v in place when its first entry of the largest size is negative: (-0.7071, 0.7071) becomes
// (0.7071, -0.7071). An eigenvector is determined only up to its sign, so without this the map
// could come out mirrored. v must not be empty, as maxCoeff has no result then.
void fixSign(Eigen::Ref<Eigen::VectorXd> v) {
    const double largest = v.cwiseAbs().maxCoeff();
    for (Eigen::Index i = 0; i < v.size(); ++i) {
        if (std::abs(v[i]) >= largest - kSameSize) {
            if (v[i] < 0) v = -v;
            return;
        }
    }
}

// Keeps every feature that is finite and varies over the labelled reports, with its mean and
// sample deviation; names the others in the map's notes.
void standardiseFeatures(const FeatureSet& set, const std::vector<std::size_t>& labelled,
                         ReportMap& map) {
    const std::size_t n = labelled.size();
    std::vector<std::string> notFinite, constant;
    for (std::size_t f = 0; f < set.names.size(); ++f) {
        bool finite = true;
        double lo = std::numeric_limits<double>::infinity(), hi = -lo, sum = 0;
        for (std::size_t r : labelled) {
            const double x = set.rows[r][f];
            finite = finite && std::isfinite(x);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            sum += x;
        }
        if (!finite) {
            notFinite.push_back(set.names[f]);
            continue;
        }
        // With fewer than two labelled reports n - 1 is 0 or wraps around, so every finite feature
        // lands here. Equal lo and hi would give a deviation of 0, by which standardised divides.
        if (n < 2 || lo == hi) {
            constant.push_back(set.names[f]);
            continue;
        }
        const double mean = sum / static_cast<double>(n);
        double squares = 0;
        for (std::size_t r : labelled) squares += (set.rows[r][f] - mean) * (set.rows[r][f] - mean);
        // These four lists grow together: position f means the same feature in each, while kept[f]
        // is its column in the set.
        map.kept.push_back(f);
        map.features.push_back(set.names[f]);
        map.means.push_back(mean);
        // Values 1, 2, 3 have mean 2 and squares 2, so the deviation is sqrt(2 / 2) = 1.
        map.deviations.push_back(std::sqrt(squares / static_cast<double>(n - 1)));
    }

    const auto note = [&](const char* why, const std::vector<std::string>& names) {
        if (names.empty()) return;
        std::string text = "Left out of the map, ";
        text += why;
        text += ": ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) text += ", ";
            text += names[i];
        }
        map.notes.push_back(std::move(text));
    };
    note("the same in every labelled report", constant);
    note("not a number in at least one labelled report", notFinite);
}

// Report r's kept features, standardised with the map's means and deviations.
Eigen::RowVectorXd standardised(const FeatureSet& set, const ReportMap& map, std::size_t r) {
    const std::size_t k = map.kept.size();
    Eigen::RowVectorXd z(static_cast<Eigen::Index>(k));
    for (std::size_t f = 0; f < k; ++f) {
        z[static_cast<Eigen::Index>(f)] =
            (set.rows[r][map.kept[f]] - map.means[f]) / map.deviations[f];
    }
    return z;
}

// The components of the labelled reports' standardised features with a variance above zero, as
// columns, largest first; their shares of the total variance go into map.explained.
Eigen::MatrixXd principalComponents(const FeatureSet& set, const std::vector<std::size_t>& labelled,
                                    ReportMap& map) {
    const std::size_t n = labelled.size();
    const std::size_t k = map.kept.size();
    Eigen::MatrixXd components(static_cast<Eigen::Index>(k), 0);
    // A kept feature implies at least two labelled reports, so past this line n - 1 is at least 1.
    if (k == 0) return components;
    Eigen::MatrixXd z(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(k));
    for (std::size_t i = 0; i < n; ++i)
        z.row(static_cast<Eigen::Index>(i)) = standardised(set, map, labelled[i]);
    // Dividing by n - 1, as the deviations do, puts 1 on the diagonal up to rounding, so the trace
    // below is about k.
    const Eigen::MatrixXd correlation = (z.transpose() * z) / static_cast<double>(n - 1);
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(correlation);
    if (solver.info() != Eigen::Success) {
        throw std::runtime_error("the principal components could not be computed");
    }
    const Eigen::VectorXd& values = solver.eigenvalues();  // ascending
    const double total = correlation.trace();
    // Centred rows sum to zero, so n of them span at most n - 1 directions: 4 reports with 10
    // features give last = 3, and the loop visits at most indexes 9, 8 and 7.
    const Eigen::Index last =
        std::min<Eigen::Index>(values.size(), static_cast<Eigen::Index>(n - 1));
    std::vector<Eigen::Index> taken;
    for (Eigen::Index i = values.size() - 1; i >= values.size() - last; --i) {
        // Values fall along this walk, so the first negligible one ends it.
        if (values[i] <= kZeroVariance * total) break;
        taken.push_back(i);
    }
    components.resize(static_cast<Eigen::Index>(k), static_cast<Eigen::Index>(taken.size()));
    for (std::size_t c = 0; c < taken.size(); ++c) {
        components.col(static_cast<Eigen::Index>(c)) = solver.eigenvectors().col(taken[c]);
        fixSign(components.col(static_cast<Eigen::Index>(c)));
        // One share per column of components; computeMap takes the component count from this list.
        map.explained.push_back(values[taken[c]] / total);
    }
    return components;
}

}  // namespace

ReportMap computeMap(const FeatureSet& set) {
    const std::size_t p = set.names.size();
    if (set.classes.size() != set.rows.size()) {
        throw std::invalid_argument("computeMap: one class per report expected");
    }
    for (const auto& row : set.rows) {
        if (row.size() != p) throw std::invalid_argument("computeMap: one value per feature");
    }
    std::vector<std::size_t> labelled;
    for (std::size_t r = 0; r < set.rows.size(); ++r) {
        if (set.classes[r] != MapClass::Unlabelled) labelled.push_back(r);
    }

    ReportMap map;
    standardiseFeatures(set, labelled, map);
    const Eigen::MatrixXd components = principalComponents(set, labelled, map);

    const std::size_t k = map.kept.size();
    const std::size_t m = map.explained.size();
    map.loadings.assign(k, std::vector<double>(m));
    for (std::size_t f = 0; f < k; ++f) {
        for (std::size_t c = 0; c < m; ++c) {
            map.loadings[f][c] =
                components(static_cast<Eigen::Index>(f), static_cast<Eigen::Index>(c));
        }
    }
    // Every report gets a row, an empty one when there are no components, so that scores can be
    // indexed by report either way.
    map.scores.assign(set.rows.size(), std::vector<double>(m));
    if (m > 0) {
        for (std::size_t r = 0; r < set.rows.size(); ++r) {
            // A 1 x k row times the k x m components gives the m coordinates: (1, -1) on (0.7071,
            // -0.7071) scores 1.4142.
            const Eigen::RowVectorXd score = standardised(set, map, r) * components;
            for (std::size_t c = 0; c < m; ++c)
                map.scores[r][c] = score[static_cast<Eigen::Index>(c)];
        }
    }
    return map;
}

}  // namespace orvane
