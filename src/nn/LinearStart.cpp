#include "nn/LinearStart.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// log(1 + e^x) without overflow.
double softplus(double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

double sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

struct Problem {
    MatrixXd x;       // one sample a row, its inputs flattened data point by data point
    VectorXd y;       // 1 Positive, 0 Negative
    VectorXd weight;  // per sample, so that each class weighs half of the total
    double penalty = 1.0;
    double smoothing = 0.0;  // targets smoothing and 1 - smoothing

    double objective(const VectorXd& w, double b) const {
        const VectorXd score = (x * w).array() + b;
        double total = 0.5 * penalty * w.squaredNorm();
        for (Eigen::Index i = 0; i < score.size(); ++i) {
            // -t log(p) - (1 - t) log(1 - p) with p the sigmoid of the score.
            const double t = y[i] > 0.5 ? 1.0 - smoothing : smoothing;
            total += weight[i] * (t * softplus(-score[i]) + (1.0 - t) * softplus(score[i]));
        }
        return total;
    }
};

}  // namespace

std::optional<LinearFit> fitLogistic(const std::vector<NNReport>& samples, double penalty,
                                     double smoothing) {
    if (samples.empty() || samples.front().rows.empty() || !(penalty > 0.0)) return std::nullopt;
    const std::size_t rows = samples.front().rows.size();
    const std::size_t cols = samples.front().rows.front().size();
    const auto n = static_cast<Eigen::Index>(samples.size());
    const auto p = static_cast<Eigen::Index>(rows * cols);
    Problem pr;
    pr.penalty = penalty;
    pr.smoothing = smoothing;
    pr.x.resize(n, p);
    pr.y.resize(n);
    pr.weight.resize(n);
    std::size_t positives = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
        const NNReport& s = samples[static_cast<std::size_t>(i)];
        if (s.rows.size() != rows) return std::nullopt;
        for (std::size_t r = 0; r < rows; ++r) {
            if (s.rows[r].size() != cols) return std::nullopt;
            for (std::size_t c = 0; c < cols; ++c) {
                pr.x(i, static_cast<Eigen::Index>(r * cols + c)) = s.rows[r][c];
            }
        }
        pr.y[i] = s.label == 1 ? 1.0 : 0.0;
        positives += s.label == 1 ? 1 : 0;
    }
    if (!pr.x.allFinite()) return std::nullopt;
    const std::size_t negatives = samples.size() - positives;
    if (positives == 0 || negatives == 0) return std::nullopt;
    for (Eigen::Index i = 0; i < n; ++i) {
        const std::size_t inClass = pr.y[i] > 0.5 ? positives : negatives;
        pr.weight[i] = static_cast<double>(samples.size()) / (2.0 * static_cast<double>(inClass));
    }

    // Newton's method. The Hessian of the weights, X^T D X + penalty I, is p x p with p in the
    // hundreds while there are only tens of samples, so it is inverted through the n x n matrix
    // penalty I + S X X^T S (S = D^(1/2)); the intercept is solved for by block elimination.
    const MatrixXd gram = pr.x * pr.x.transpose();
    VectorXd w = VectorXd::Zero(p);
    double b = 0.0;
    double f = pr.objective(w, b);
    for (int iteration = 0; iteration < 100; ++iteration) {
        const VectorXd score = (pr.x * w).array() + b;
        VectorXd residual(n), curvature(n);
        for (Eigen::Index i = 0; i < n; ++i) {
            const double q = sigmoid(score[i]);
            const double t = pr.y[i] > 0.5 ? 1.0 - pr.smoothing : pr.smoothing;
            residual[i] = pr.weight[i] * (q - t);
            curvature[i] = std::max(pr.weight[i] * q * (1.0 - q), 1e-300);
        }
        const VectorXd gw = pr.x.transpose() * residual + penalty * w;
        const double gb = residual.sum();
        const VectorXd root = curvature.array().sqrt();
        MatrixXd inner = root.asDiagonal() * gram * root.asDiagonal();
        inner.diagonal().array() += penalty;
        const Eigen::LDLT<MatrixXd> solver(inner);
        // A^-1 v with A = X^T D X + penalty I.
        const auto solveA = [&](const VectorXd& v) -> VectorXd {
            const VectorXd xv = root.asDiagonal() * (pr.x * v);
            return (v - pr.x.transpose() * (root.asDiagonal() * solver.solve(xv))) / penalty;
        };
        const VectorXd u = pr.x.transpose() * curvature;  // X^T D 1
        const double d = curvature.sum();
        const VectorXd aInvG = solveA(gw);
        const VectorXd aInvU = solveA(u);
        const double schur = d - u.dot(aInvU);
        const double db = schur > 0 ? (gb - u.dot(aInvG)) / schur : 0.0;
        const VectorXd dw = aInvG - aInvU * db;
        if (!dw.allFinite() || !std::isfinite(db)) return std::nullopt;
        // Halve the step until the objective falls.
        double step = 1.0;
        double next = f;
        for (int halving = 0; halving < 40; ++halving) {
            next = pr.objective(w - step * dw, b - step * db);
            if (next <= f) break;
            step *= 0.5;
        }
        if (!(next <= f)) break;
        w -= step * dw;
        b -= step * db;
        const double decrease = f - next;
        f = next;
        if (decrease <= 1e-12 * std::max(1.0, std::abs(f))) break;
    }
    if (!w.allFinite() || !std::isfinite(b)) return std::nullopt;
    LinearFit fit;
    fit.intercept = b;
    fit.weights.assign(rows, std::vector<double>(cols, 0.0));
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            fit.weights[r][c] = w[static_cast<Eigen::Index>(r * cols + c)];
        }
    }
    return fit;
}

void setLinearStart(NeuralNetwork& network, const LinearFit& fit,
                    const std::vector<NNReport>& samples) {
    const std::size_t S = network.input_layer.size();
    const std::size_t H = network.hidden_layer.size();
    const std::size_t M = network.num_measurements();
    // Each sensor's part of the score on every sample, its mean and its widest departure.
    std::vector<double> mean(S, 0.0), reach(S, 0.0);
    std::vector<std::vector<double>> part(samples.size(), std::vector<double>(S, 0.0));
    for (std::size_t k = 0; k < samples.size(); ++k) {
        for (std::size_t r = 0; r < M; ++r) {
            for (std::size_t i = 0; i < S; ++i) {
                part[k][i] += fit.weights[r][i] * samples[k].rows[r][i];
            }
        }
        for (std::size_t i = 0; i < S; ++i) mean[i] += part[k][i];
    }
    for (double& m : mean) m /= static_cast<double>(std::max<std::size_t>(samples.size(), 1));
    double sumMean = 0.0;
    for (std::size_t i = 0; i < S; ++i) {
        sumMean += mean[i];
        for (const auto& sample : part)
            reach[i] = std::max(reach[i], std::abs(sample[i] - mean[i]));
    }
    double totalReach = 0.0;
    for (const auto& sample : part) {
        double t = 0.0;
        for (std::size_t i = 0; i < S; ++i) t += sample[i] - mean[i];
        totalReach = std::max(totalReach, std::abs(t));
    }
    // Pre-activations of at most 1/2 on the training samples: there the sigmoid departs from its
    // tangent 1/2 + u/4 by under 2 % of u/4.
    constexpr double kReach = 0.5;
    std::vector<double> scale(S);
    for (std::size_t i = 0; i < S; ++i) {
        scale[i] = reach[i] > 0 ? kReach / reach[i] : 1.0;
        std::vector<double>& w = network.input_layer[i].weights;
        for (std::size_t r = 0; r < M; ++r) w[r] = scale[i] * fit.weights[r][i];
        w[M] = -scale[i] * mean[i];
    }
    // a_i - 1/2 is about scale_i (part_i - mean_i) / 4; each hidden neuron sums the parts back,
    // scaled by g into its own middle.
    const double g = totalReach > 0 ? kReach / totalReach : 1.0;
    for (Perceptron& hidden : network.hidden_layer) {
        double bias = 0.0;
        for (std::size_t i = 0; i < S; ++i) {
            hidden.weights[i] = 4.0 * g / scale[i];
            bias -= 0.5 * hidden.weights[i];
        }
        hidden.weights[S] = bias;
    }
    // h - 1/2 is about g (score - intercept - sum of means) / 4 in every hidden neuron.
    std::vector<double>& out = network.output_neuron.weights;
    const double each = 4.0 / (static_cast<double>(H) * g);
    for (std::size_t j = 0; j < H; ++j) out[j] = each;
    out[H] = fit.intercept + sumMean - 2.0 / g;
}

}  // namespace orvane
