/*
 * Holds a per-thread sensor index that scopes overwrite and restore.
 */
#include "DiagnosticSensor.h"

namespace orvane {

namespace {
thread_local std::optional<std::size_t> tlsSensor;
}

std::optional<std::size_t> diagnosticSensor() { return tlsSensor; }

DiagnosticSensorScope::DiagnosticSensorScope(std::size_t sensor) : previous_(tlsSensor) {
    tlsSensor = sensor;
}

// Nested scopes must end in reverse order of creation.
DiagnosticSensorScope::~DiagnosticSensorScope() { tlsSensor = previous_; }

}  // namespace orvane
