/*
 * Gives the report tests paths to their data files, scopes that switch a code page for one test,
 * and a comparison of two records that names the first difference. The scopes work on settings
 * that outlive a single test, so each undoes its change in the destructor, even when an assertion
 * returns from the test early.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "report/measurements.h"
#include "support/Capture.h"
#include "support/CaseName.h"
#include "support/Locale.h"
#include "support/SameDouble.h"
#include "support/TempDir.h"

namespace orvane::test {

// ORVANE_SOURCE_DIR must be defined when this header is compiled and must be something a
// std::string can be built from. The slash is added here, so relative paths are passed without a
// leading one.
inline std::string sourcePath(const std::string& relative) {
    return std::string(ORVANE_SOURCE_DIR) + "/" + relative;
}

inline std::string corpusPath(const std::string& name) {
    return sourcePath("tests/data/reports/" + name);
}

// Sets the ANSI code page for one test and puts UTF-8 back afterwards.
class CodePageScope {
  public:
    // A refused name does not throw; it only makes ok() false, so a test should assert ok() before
    // it relies on the page.
    explicit CodePageScope(const char* name) : ok_(setAnsiCodePage(name)) {}
    // Puts back UTF-8, not the page that was set before, so an inner scope would also end the
    // effect of an outer one.
    ~CodePageScope() { setAnsiCodePage("UTF-8"); }
    // A copy would reset the page in its own destructor while the first scope is still in use.
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// Sets the code page of reports that are not UTF-8 for one test and puts the default back.
class ReportCodePageScope {
  public:
    explicit ReportCodePageScope(const char* name) : ok_(setReportCodePage(name)) {}
    // Runs whether or not the name was accepted, and returns to the fixed default instead of an
    // earlier setting.
    ~ReportCodePageScope() { setReportCodePage(kDefaultReportCodePage); }
    ReportCodePageScope(const ReportCodePageScope&) = delete;
    ReportCodePageScope& operator=(const ReportCodePageScope&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

// Returns an AssertionResult so that EXPECT_TRUE prints which part differs. Checks run from the
// header to the rows and stop at the first mismatch.
inline ::testing::AssertionResult sameRecord(const measurements_t& a, const measurements_t& b) {
    const auto fail = [](const std::string& what) { return ::testing::AssertionFailure() << what; };
    if (a.date != b.date) return fail("date: " + a.date + " vs " + b.date);
    if (a.time != b.time) return fail("time: " + a.time + " vs " + b.time);
    if (a.experiment_name != b.experiment_name) {
        return fail("experiment_name: " + a.experiment_name + " vs " + b.experiment_name);
    }
    if (a.repeat_no != b.repeat_no) return fail("repeat_no");
    // Both arrays must list the fields in the same order, since they are compared by position and
    // the message gives only the index: "header integer 4" means flush.
    const std::int32_t ai[] = {a.baseline,
                               a.absorb,
                               a.pause,
                               a.desorb,
                               a.flush,
                               a.wait,
                               a.total_profile_time,
                               a.points_per_second,
                               a.points_stored};
    const std::int32_t bi[] = {b.baseline,
                               b.absorb,
                               b.pause,
                               b.desorb,
                               b.flush,
                               b.wait,
                               b.total_profile_time,
                               b.points_per_second,
                               b.points_stored};
    // The bound must match the length of both arrays, so a new header integer needs an entry in
    // each and a higher count here.
    for (int i = 0; i < 9; ++i) {
        if (ai[i] != bi[i]) return fail("header integer " + std::to_string(i));
    }
    // Has to precede the loop, which uses the row count of a to index b as well.
    if (a.tbl_rows.size() != b.tbl_rows.size()) {
        return fail("rows: " + std::to_string(a.tbl_rows.size()) + " vs " +
                    std::to_string(b.tbl_rows.size()));
    }
    for (std::size_t r = 0; r < a.tbl_rows.size(); ++r) {
        const auto& x = a.tbl_rows[r];
        const auto& y = b.tbl_rows[r];
        // The reading counts are compared here so that the inner loop can index both rows by the
        // length of x.
        if (x.id != y.id || !sameDouble(x.humidity, y.humidity) ||
            x.readings.size() != y.readings.size()) {
            return fail("row " + std::to_string(r));
        }
        for (std::size_t k = 0; k < x.readings.size(); ++k) {
            if (!sameDouble(x.readings[k], y.readings[k])) {
                return fail("row " + std::to_string(r) + " reading " + std::to_string(k));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace orvane::test
