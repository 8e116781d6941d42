#pragma once

#include "report/measurements.h"

namespace orvane {

// True when reading a file gave nothing a report has: no data points and every header field at
// its default. The reader accepts any text (an empty file, a picture, binary data) this way, so
// a window asks this before taking such a file as the current report.
inline bool holdsNoReport(const measurements_t& record) {
    const measurements_t blank;
    return record.tbl_rows.empty() && record.date == blank.date && record.time == blank.time &&
           record.experiment_name.empty() && record.repeat_no.empty() && record.baseline == 0 &&
           record.absorb == 0 && record.pause == 0 && record.desorb == 0 && record.flush == 0 &&
           record.wait == 0 && record.total_profile_time == 0 && record.points_per_second == 0 &&
           record.points_stored == 0;
}

}  // namespace orvane
