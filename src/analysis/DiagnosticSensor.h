#pragma once

#include <cstddef>
#include <optional>

// Which sensor's series the calculations of the calling thread work on, so that a caller that
// collects their one-line diagnostics can say which sensor a line is about. The calculations
// themselves know only their series.
namespace orvane {

// The sensor index set by the innermost DiagnosticSensorScope of this thread; nothing outside.
std::optional<std::size_t> diagnosticSensor();

// Sets the calling thread's diagnostic sensor while it lives.
class DiagnosticSensorScope {
  public:
    explicit DiagnosticSensorScope(std::size_t sensor);
    ~DiagnosticSensorScope();
    DiagnosticSensorScope(const DiagnosticSensorScope&) = delete;
    DiagnosticSensorScope& operator=(const DiagnosticSensorScope&) = delete;

  private:
    std::optional<std::size_t> previous_;
};

}  // namespace orvane
