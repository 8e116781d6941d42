/*
 * Copies the readings of each table row, in order, into a sample's rows.
 */
#include "nn/NNReport.h"

namespace orvane {

NNReport::NNReport(std::int32_t label_, const measurements_t& report) : label(label_) {
    rows.reserve(report.tbl_rows.size());
    for (const auto& row : report.tbl_rows) rows.push_back(row.readings);
}

}  // namespace orvane
