/*
 * Puts the curves of several reports on one time grid. overlay takes the sensors from the first
 * member, looks each up in the members with curveOf, and brings the curve it finds to the
 * reference's step with resample, which reads it through valueAt.
 */
#include "plot/Overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::plot {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The sensor of curve `i` of `c`: its report index, else its position.
std::int64_t sensorOf(const CurveSet& c, std::size_t i) {
    return i < c.sensors.size() ? c.sensors[i] : static_cast<std::int64_t>(i);
}

// The first match wins when a sensor occurs twice. The pointer refers into `c` and is valid no
// longer than it.
const std::vector<double>* curveOf(const CurveSet& c, std::int64_t sensor) {
    for (std::size_t i = 0; i < c.series.size(); ++i)
        if (sensorOf(c, i) == sensor) return &c.series[i];
    return nullptr;
}

}  // namespace

double valueAt(const std::vector<double>& values, double timeStep, double t) {
    if (values.empty() || !(timeStep > 0) || !(t >= 0)) return nan;
    const double position = t / timeStep;
    const double last = static_cast<double>(values.size() - 1);
    // A time that rounds onto the last data point is that point.
    if (position > last + 1e-9) return nan;
    const auto i = static_cast<std::size_t>(std::min(std::floor(position), last));
    const double f = position - static_cast<double>(i);
    // A time on a data point takes that value alone, so a NaN after it does not spread. Otherwise,
    // for values 10 and 20 at step 0.5, t = 0.2 gives position 0.4 and the result 14.
    if (f < 1e-9 || i + 1 >= values.size()) return values[i];
    return values[i] + (values[i + 1] - values[i]) * f;
}

std::vector<double> resample(const std::vector<double>& values, double step, double targetStep) {
    if (values.empty() || !(step > 0) || !(targetStep > 0)) return {};
    if (step == targetStep) return values;
    const double duration = static_cast<double>(values.size() - 1) * step;
    // Five points at 0.5 s last 2 s, so a 1 s grid gets 3 points. The 1e-9 keeps the last one when
    // the division falls just short of a whole number.
    const auto n = static_cast<std::size_t>(std::floor(duration / targetStep + 1e-9)) + 1;
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = valueAt(values, step, static_cast<double>(i) * targetStep);
    return out;
}

CurveSet overlay(const std::vector<OverlayMember>& members, bool difference) {
    CurveSet out;
    if (members.empty()) return out;
    const CurveSet& ref = members.front().curves;
    out.timeStep = ref.timeStep;
    out.phases = ref.phases;
    out.title = ref.title;
    out.fileName = ref.fileName;
    // `m` stays the member's index when the reference is skipped, so a member keeps its colour in
    // both modes.
    for (std::size_t m = difference ? 1 : 0; m < members.size(); ++m) {
        const OverlayMember& member = members[m];
        for (std::size_t i = 0; i < ref.series.size(); ++i) {
            const std::int64_t sensor = sensorOf(ref, i);
            const std::vector<double>* values = curveOf(member.curves, sensor);
            if (!values) continue;
            std::vector<double> curve = resample(*values, member.curves.timeStep, ref.timeStep);
            if (difference) {
                const std::vector<double>& base = ref.series[i];
                // Both curves are on the reference's grid by now, so equal indices mean equal
                // times.
                for (std::size_t k = 0; k < curve.size(); ++k)
                    curve[k] = k < base.size() ? curve[k] - base[k] : nan;
            }
            const std::string name =
                i < ref.names.size() ? ref.names[i] : "Sensor-" + std::to_string(sensor);
            out.names.push_back(member.label + " " + name + (difference ? " - reference" : ""));
            out.series.push_back(std::move(curve));
            out.sensors.push_back(static_cast<std::int32_t>(sensor));
            out.colours.push_back(m);
        }
    }
    return out;
}

}  // namespace orvane::plot
