/*
 * Checks the text that print and print_tbl_row_ts write to std::cout, and the format state they
 * leave on it. A record is parsed by worked() or filled by hand, then printed while a
 * StreamCapture collects the output, which is compared with literals. std::cout is shared by the
 * whole process, so the tests run in a fixture that saves its format before the test body and puts
 * it back afterwards.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <string>

#include "TestSupport.h"
#include "report/measurements.h"

namespace orvane {
namespace {

// Readings print with three decimals, humidity with two. The report parsed by worked() has no
// second reading for points 2 and 3 and no humidity for point 3, so those places print as zeros.
const char* const kWorkedDump =
    "Date: 12/03/2024\n"
    "Time: 11:41:00\n"
    "Name of the experiment: Test 1\n"
    "Repeat No.: 1\n"
    "BaseLine: 10\n"
    "Absorb: 20\n"
    "Pause: 5\n"
    "Desorb: 20\n"
    "Flush: 10\n"
    "Wait: 5\n"
    "Total Profile Time: 70 in sec\n"
    "Acquired data point per second: 2\n"
    "Total data point stored: 140\n"
    "Data Point 1: 0.512 0.498 Humidity: 45.20\n"
    "Data Point 2: 0.515 0.000 Humidity: 45.30\n"
    "Data Point 3: 0.517 0.000 Humidity: 0.00\n";

std::unique_ptr<measurements_t> worked() {
    return measurements_t::parse_results(
        "Date=12/03/2024\nTime=11:41:00\nName of the experiment = Test 1\nRepeat No.=1\n"
        "BaseLine=10\nAbsorb=20\nPause=5\nDesorb=20\nFlush=10\nWait=5\n"
        "Total Profile Time=70\nAcquired data point per second=2\nTotal data point stored=140\n"
        "Data Points\tS1\tS2\n1\t0.512\t0.498\t45.2\n2\t0.515\t\t45.3\n3\t0.517\n"
        "End of iteration.\n");
}

// Puts std::cout's format state back after a test that changes it.
class CoutState : public ::testing::Test {
  protected:
    void SetUp() override { saved_.copyfmt(std::cout); }
    void TearDown() override { std::cout.copyfmt(saved_); }

  private:
    // Built on a null buffer because it just stores settings: copyfmt carries flags, precision,
    // fill and locale, but not the buffer.
    std::ios saved_{nullptr};
};

using Dump = CoutState;

TEST_F(Dump, WorkedExample) {
    test::StreamCapture out(std::cout);
    worked()->print();
    EXPECT_EQ(out.text(), kWorkedDump);
}

TEST_F(Dump, RecordWithoutRowsIsThirteenHeaderLinesAndLeavesTheStreamAlone) {
    measurements_t r;
    test::StreamCapture out(std::cout);
    r.print();
    EXPECT_EQ(out.text(),
              "Date: 01/01/1970\nTime: 00:00:00\nName of the experiment: \nRepeat No.: \n"
              "BaseLine: 0\nAbsorb: 0\nPause: 0\nDesorb: 0\nFlush: 0\nWait: 0\n"
              "Total Profile Time: 0 in sec\nAcquired data point per second: 0\n"
              "Total data point stored: 0\n");
    // The header sets no fixed notation, so 1.0 prints as "1"; with two fixed decimals it would be
    // "1.00" and the last character "0".
    std::cout << 1.0;
    EXPECT_EQ(out.text().substr(out.text().size() - 1), "1");
}

TEST_F(Dump, RowsAndTheStreamStateTheyLeave) {
    measurements_t r;
    // 0.125 lies exactly between two results and rounds to the even digit, giving 0.12. The double
    // nearest 0.0005 is slightly above it and gives 0.001.
    r.tbl_rows = {
        {7, {}, 0.0},
        {-2,
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity(), 1e20, 0.0005, -0.0},
         0.125}};
    test::StreamCapture out(std::cout);
    r.print_tbl_row_ts();
    std::cout << 3.14159 << '|' << 42;
    EXPECT_EQ(out.text(),
              "Data Point 7: Humidity: 0.00\n"
              "Data Point -2: nan inf -inf 100000000000000000000.000 0.001 -0.000 Humidity: 0.12\n"
              // Fixed notation with 2 digits stays in force after the dump.
              "3.14|42");
}

TEST_F(Dump, TextsAreWrittenByteForByte) {
    measurements_t r;
    r.experiment_name = std::string("Caf\xE9\0x", 6);
    r.repeat_no = "\t\r";
    test::StreamCapture out(std::cout);
    r.print();
    EXPECT_NE(out.text().find(std::string("Name of the experiment: Caf\xE9\0x\n", 30)),
              std::string::npos);
    EXPECT_NE(out.text().find("Repeat No.: \t\r\n"), std::string::npos);
}

// Neither a decimal-comma locale (imbued or global) nor format flags left on std::cout change
// the dump.
TEST_F(Dump, IsTheSameUnderAGermanLocaleAndOtherStreamFlags) {
    test::DecimalCommaLocale german;
    if (!german.ok()) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    auto r = worked();
    auto big = std::make_unique<measurements_t>(*r);
    // German digit grouping would show this count as 1.234.567, and the reading below as
    // 1.234,500.
    big->points_stored = 1234567;
    big->tbl_rows[0].readings[0] = 1234.5;
    test::StreamCapture out(std::cout);
    std::cout.imbue(std::locale("de_DE.UTF-8"));
    std::cout << std::hex << std::showpos << std::uppercase << std::scientific << std::setw(9)
              << std::setfill('*');
    r->print();
    EXPECT_EQ(out.text(), kWorkedDump);
    const std::size_t before = out.text().size();
    big->print();
    const std::string second = out.text().substr(before);
    EXPECT_NE(second.find("Total data point stored: 1234567\n"), std::string::npos);
    EXPECT_NE(second.find("Data Point 1: 1234.500 0.498 Humidity: 45.20\n"), std::string::npos);
    // imbue also reaches the stream buffer, whose locale the copyfmt in TearDown does not touch.
    std::cout.imbue(std::locale::classic());
}

}  // namespace
}  // namespace orvane
