/*
 * Turns English sentences from the core into the window's language by recognising their shape,
 * since they arrive as finished text with names and numbers already filled in. A table pairs a
 * regular expression for each sentence with a translatable wording, and the captured groups are
 * put into that wording. coreText() tries the whole text first, then its parts split at "; ", then
 * its single sentences; known() and fill() call each other, so a reason quoted inside a sentence
 * is worded too. Text that fits no shape comes back in English as it was. The table's order
 * matters, because the first matching shape decides.
 */
#include "ui/CoreText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <iterator>
#include <optional>
#include <vector>

namespace orvane::ui {

namespace {

// One sentence shape of the core: the whole sentence as a regular expression whose groups are
// its variable parts, and the window's wording with %1, %2 ... for those groups in order.
struct Shape {
    // Written without anchors, because expressions() adds them, so the pattern has to cover the
    // sentence from its first to its last character, full stop included. Groups are numbered from
    // 1 in the order they open, and a choice that is not a variable part uses (?:...) so that the
    // numbers do not shift, as in "(?:is|are) ticked". A form such as "reports?" accepts the
    // singular and the plural of the core. Patterns containing )" need the R"x(...)x" form,
    // because )" would end a plain R"(...)" literal early.
    const char* pattern;
    // The source text under which the translation is looked up; the macros around it in the table
    // expand to the bare literal and exist so that Qt's lupdate can find it. It must read like the
    // core's own sentence: known() compares the translated wording with it to see whether the
    // window has a wording of its own, and uses it as it stands when only a part of the sentence
    // is translated. Changing a character here detaches the existing translations of that entry.
    const char* text;
    // The group whose count chooses the wording's plural form (its text then a
    // QT_TRANSLATE_N_NOOP); 0: one wording for every count.
    int count = 0;
};

// Has to equal the first argument of the QT_TRANSLATE_NOOP macros in the table, since a
// translation is filed under its context and source text together. With a different value here the
// lookups in known() would find nothing and the sentences would stay English. The macros and
// quotedList() spell the literal out because lupdate reads the source code and does not evaluate a
// constant.
constexpr const char* kContext = "CoreText";

// clang-format off
constexpr Shape kShapes[] = {
    // The training's evidence.
    Shape{R"(Training accuracy: (\S+) % \((\d+) of (\d+) reports?\))",
          QT_TRANSLATE_N_NOOP("CoreText", "Training accuracy: %1 % (%2 of %3 reports)"), 3},
    Shape{R"(Cross-validated accuracy: (\S+) % \((\d+) of (\d+) reports?, (\d+)-fold\))",
          QT_TRANSLATE_N_NOOP("CoreText",
                              "Cross-validated accuracy: %1 % (%2 of %3 reports, %4-fold)"),
          3},
    Shape{R"(Confusion \(true P: called P, N; true N: called P, N\): (\d+) (\d+); (\d+) (\d+))",
          QT_TRANSLATE_NOOP("CoreText",
                            "Confusion (true P: called P, N; true N: called P, N): %1 %2; %3 %4")},
    Shape{R"(Balanced accuracy: (\S+) % \(Positive (\d+) of (\d+), Negative (\d+) of (\d+)\))",
          QT_TRANSLATE_NOOP("CoreText",
                            "Balanced accuracy: %1 % (Positive %2 of %3, Negative %4 of %5)")},
    Shape{R"(Cross-validation needs at least 2 reports of each class)",
          QT_TRANSLATE_NOOP("CoreText", "Cross-validation needs at least 2 reports of each class")},
    Shape{R"(Cross-validation was skipped\.)",
          QT_TRANSLATE_NOOP("CoreText", "Cross-validation was skipped.")},
    // The training's warnings.
    Shape{R"(The network is weak: no start told its own training reports apart, and it was kept only because that was asked for; every classification with it will say so\.)",
          QT_TRANSLATE_NOOP("CoreText", "The network is weak: no start told its own training reports apart, and it was kept only because that was asked for; every classification with it will say so.")},
    Shape{R"(The network calls (\d+) of its (\d+) training reports? wrongly: this start did not separate them\.)",
          QT_TRANSLATE_NOOP("CoreText", "The network calls %1 of its %2 training reports wrongly: this start did not separate them.")},
    Shape{R"((\d+) of (\d+) folds could not be trained \(a sensor does not vary within the other folds, or no start told their reports apart\); their reports count as called wrongly\.)",
          QT_TRANSLATE_N_NOOP("CoreText", "%1 of %2 folds could not be trained (a sensor does not vary within the other folds, or no start told their reports apart); their reports count as called wrongly."), 1},
    Shape{R"(The training accuracy \((\S+) %\) is far below the cross-validated accuracy \((\S+) %\): the kept network fits its own reports worse than the folds' networks fitted theirs, so the cross-validated figure overstates it\.)",
          QT_TRANSLATE_NOOP("CoreText", "The training accuracy (%1 %) is far below the cross-validated accuracy (%2 %): the kept network fits its own reports worse than the folds' networks fitted theirs, so the cross-validated figure overstates it.")},
    // The training's refusals.
    Shape{R"(The one start of the training gave a network that tells its own training reports apart \(best balanced accuracy (\S+) %, P scores varying by (\S+) at most\), so it was not kept\.)",
          QT_TRANSLATE_NOOP("CoreText", "The one start of the training gave a network that tells its own training reports apart (best balanced accuracy %1 %, P scores varying by %2 at most), so it was not kept.")},
    Shape{R"(None of the (\d+) starts of the training gave a network that tells its own training reports apart \(best balanced accuracy (\S+) %, P scores varying by (\S+) at most\), so it was not kept\.)",
          QT_TRANSLATE_NOOP("CoreText", "None of the %1 starts of the training gave a network that tells its own training reports apart (best balanced accuracy %2 %, P scores varying by %3 at most), so it was not kept.")},
    Shape{R"(Likely cause: the network gives every report nearly the same score, which a learning rate \((\S+)\) too large or too small for these reports does; or the selected sensors do not differ between the lists\.)",
          QT_TRANSLATE_NOOP("CoreText", "Likely cause: the network gives every report nearly the same score, which a learning rate (%1) too large or too small for these reports does; or the selected sensors do not differ between the lists.")},
    Shape{R"(Likely cause: the Positive and Negative reports do not differ in the selected sensors, or many reports are in the wrong list\.)",
          QT_TRANSLATE_NOOP("CoreText", "Likely cause: the Positive and Negative reports do not differ in the selected sensors, or many reports are in the wrong list.")},
    Shape{R"(The training left weights that are not finite numbers, so the network was not kept; train with a smaller learning rate\.)",
          QT_TRANSLATE_NOOP("CoreText", "The training left weights that are not finite numbers, so the network was not kept; train with a smaller learning rate.")},
    Shape{R"(Every start of the training left weights that are not finite numbers, so the network was not kept; train with a smaller learning rate\.)",
          QT_TRANSLATE_NOOP("CoreText", "Every start of the training left weights that are not finite numbers, so the network was not kept; train with a smaller learning rate.")},
    // A training set that cannot be trained on, or a report that does not fit the network.
    Shape{R"(No sensor is selected: tick at least one sensor to train\.)", QT_TRANSLATE_NOOP("CoreText", "No sensor is selected: tick at least one sensor to train.")},
    Shape{R"(There are no training reports\.)", QT_TRANSLATE_NOOP("CoreText", "There are no training reports.")},
    Shape{R"x(The report "(.*)" is in both the Positive and the Negative list: a report cannot teach the network both verdicts; remove it from one list\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" is in both the Positive and the Negative list: a report cannot teach the network both verdicts; remove it from one list.")},
    Shape{R"x(The report "(.*)" is in both the Positive and the Negative list \(as "(.*)", the same bytes\): a report cannot teach the network both verdicts; remove it from one list\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" is in both the Positive and the Negative list (as \"%2\", the same bytes): a report cannot teach the network both verdicts; remove it from one list.")},
    Shape{R"x(Could not read the training report "(.*)" again for its model card entry: (.+))x",
          QT_TRANSLATE_NOOP("CoreText", "Could not read the training report \"%1\" again for its model card entry: %2")},
    Shape{R"x(Could not read the training report "(.*)": (.+))x",
          QT_TRANSLATE_NOOP("CoreText", "Could not read the training report \"%1\": %2")},
    Shape{R"x(The training report "(.*)" has a reading that is not a number at data point (-?\d+), (Sensor-\d+): a network cannot be trained on it; correct the report or untick that sensor\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The training report \"%1\" has a reading that is not a number at data point %2, %3: a network cannot be trained on it; correct the report or untick that sensor.")},
    Shape{R"x(The training report "(.*)" has a reading that is infinite at data point (-?\d+), (Sensor-\d+): a network cannot be trained on it; correct the report or untick that sensor\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The training report \"%1\" has a reading that is infinite at data point %2, %3: a network cannot be trained on it; correct the report or untick that sensor.")},
    Shape{R"x(The first training report "(.*)" has no data points, so no network can be sized from it\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The first training report \"%1\" has no data points, so no network can be sized from it.")},
    Shape{R"x(The training report "(.*)" has no sensor readings to train on\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The training report \"%1\" has no sensor readings to train on.")},
    Shape{R"x(The training report "(.*)" has (\d+) data points?, the first report "(.*)" has (\d+): all training reports must have the same number of data points\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The training report \"%1\" has %2 data points, the first report \"%3\" has %4: all training reports must have the same number of data points.")},
    Shape{R"x(The training report "(.*)" has (\d+) readings? at data point (\d+), the first report "(.*)" has (\d+): all training reports must have the same sensors\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The training report \"%1\" has %2 readings at data point %3, the first report \"%4\" has %5: all training reports must have the same sensors.")},
    Shape{R"((Sensor-\d+|The sensor in column \d+) has the same reading at every data point of every training report, so the network cannot tell the reports apart by it: untick it to train\.)",
          QT_TRANSLATE_NOOP("CoreText", "%1 has the same reading at every data point of every training report, so the network cannot tell the reports apart by it: untick it to train.")},
    Shape{R"((Sensor-\d+|The sensor in column \d+) has readings whose mean or deviation is not a finite number \(readings too large, or not numbers\), so the network cannot be trained on it; untick it to train\.)",
          QT_TRANSLATE_NOOP("CoreText", "%1 has readings whose mean or deviation is not a finite number (readings too large, or not numbers), so the network cannot be trained on it; untick it to train.")},
    Shape{R"((Sensor-\d+|The sensor in column \d+) varies too little over the training reports \(its deviation is 0 or too small to divide by\), so the network cannot tell the reports apart by it: untick it to train\.)",
          QT_TRANSLATE_NOOP("CoreText", "%1 varies too little over the training reports (its deviation is 0 or too small to divide by), so the network cannot tell the reports apart by it: untick it to train.")},
    Shape{R"(The sensor in column (\d+))", QT_TRANSLATE_NOOP("CoreText", "The sensor in column %1")},
    Shape{R"(the sensor in column (\d+))", QT_TRANSLATE_NOOP("CoreText", "the sensor in column %1")},
    Shape{R"x(The report "(.*)" has (\d+) data points?, the network was trained on reports of (\d+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" has %2 data points, the network was trained on reports of %3.")},
    Shape{R"(The report has (\d+) data points?, the network was trained on reports of (\d+)\.)",
          QT_TRANSLATE_NOOP("CoreText", "The report has %1 data points, the network was trained on reports of %2.")},
    Shape{R"x(The report "(.*)" has no BaseLine phase in its header, so its readings cannot be taken relative to their baseline; train with raw inputs to use such reports\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" has no BaseLine phase in its header, so its readings cannot be taken relative to their baseline; train with raw inputs to use such reports.")},
    Shape{R"x(The report "(.*)" has no humidity column, which the network takes as an input\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" has no humidity column, which the network takes as an input.")},
    Shape{R"x(The report "(.*)" has (\d+) readings? at data point (\d+) and (\d+) at the first: its data points must have the same sensors\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" has %2 readings at data point %3 and %4 at the first: its data points must have the same sensors.")},
    Shape{R"(The report has (\d+) readings? at data point (\d+) and (\d+) at the first: its data points must have the same sensors\.)",
          QT_TRANSLATE_NOOP("CoreText", "The report has %1 readings at data point %2 and %3 at the first: its data points must have the same sensors.")},
    Shape{R"x(The report "(.*)" has a BaseLine-phase mean of 0 for (Sensor-\d+|the sensor in column \d+), so its readings cannot be taken relative to it; untick that sensor or train with raw inputs\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" has a BaseLine-phase mean of 0 for %2, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.")},
    Shape{R"x(The report "(.*)" has a BaseLine-phase mean of no finite value for (Sensor-\d+|the sensor in column \d+), so its readings cannot be taken relative to it; untick that sensor or train with raw inputs\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The report \"%1\" has a BaseLine-phase mean of no finite value for %2, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.")},
    Shape{R"(The report has a BaseLine-phase mean of 0 for (Sensor-\d+|the sensor in column \d+), so its readings cannot be taken relative to it; untick that sensor or train with raw inputs\.)",
          QT_TRANSLATE_NOOP("CoreText", "The report has a BaseLine-phase mean of 0 for %1, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.")},
    Shape{R"(The report has a BaseLine-phase mean of no finite value for (Sensor-\d+|the sensor in column \d+), so its readings cannot be taken relative to it; untick that sensor or train with raw inputs\.)",
          QT_TRANSLATE_NOOP("CoreText", "The report has a BaseLine-phase mean of no finite value for %1, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.")},
    Shape{R"(The network was trained on reports with (\d+) data points? and (\d+) selected sensors?; this report has (\d+) data points? and (\d+) selected sensors?\.)",
          QT_TRANSLATE_N_NOOP("CoreText", "The network was trained on reports with %1 data points and %2 selected sensors; this report has %3 data points and %4 selected sensors."), 4},
    Shape{R"(The network holds normalisation values for (\d+) sensors?; this report has (\d+) selected sensors?\.)",
          QT_TRANSLATE_N_NOOP("CoreText", "The network holds normalisation values for %1 sensors; this report has %2 selected sensors."), 2},
    Shape{R"(The network was trained with (\d+) sensors?, but (\d+) sensors? (?:is|are) ticked\. Tick the sensors the network was trained with to normalise the readings\.)",
          QT_TRANSLATE_N_NOOP("CoreText", "The network was trained with %1 sensors, but %2 sensors are ticked. Tick the sensors the network was trained with to normalise the readings."), 2},
    Shape{R"(Model is not trained yet, can't normalize data)",
          QT_TRANSLATE_NOOP("CoreText", "Model is not trained yet, can't normalize data")},
    Shape{R"(The sensor selection does not fit this report: sensor (-?\d+) is not in the report: data point (-?\d+) has (\d+) readings\.)",
          QT_TRANSLATE_NOOP("CoreText", "The sensor selection does not fit this report: sensor %1 is not in the report: data point %2 has %3 readings.")},
    // Why a classification may not hold.
    Shape{R"(it has (\d+) sensors?, the training reports had (\d+))",
          QT_TRANSLATE_NOOP("CoreText", "it has %1 sensors, the training reports had %2")},
    Shape{R"(its rate \((\S+) points per second\) differs from the training reports' \((\S+)\))",
          QT_TRANSLATE_NOOP("CoreText", "its rate (%1 points per second) differs from the training reports' (%2)")},
    Shape{R"(its phase durations \((.+)\) differ from the training reports' \((.+)\))",
          QT_TRANSLATE_NOOP("CoreText", "its phase durations (%1) differ from the training reports' (%2)")},
    Shape{R"(its inputs of (Sensor-\d+) lie far outside the range the network was trained on)",
          QT_TRANSLATE_NOOP("CoreText", "its inputs of %1 lie far outside the range the network was trained on")},
    Shape{R"(its inputs of the humidity lie far outside the range the network was trained on)",
          QT_TRANSLATE_NOOP("CoreText", "its inputs of the humidity lie far outside the range the network was trained on")},
    Shape{R"(the network was saved weak: it did not tell its own training reports apart)",
          QT_TRANSLATE_NOOP("CoreText", "the network was saved weak: it did not tell its own training reports apart")},
    // Why a report file could not be read.
    Shape{R"x(report file "(.*)" not found)x",
          QT_TRANSLATE_NOOP("CoreText", "report file \"%1\" not found")},
    Shape{R"x(cannot open report file "(.*)": the folder "(.*)" does not exist)x",
          QT_TRANSLATE_NOOP("CoreText", "cannot open report file \"%1\": the folder \"%2\" does not exist")},
    Shape{R"x(cannot open report file "(.*)": not a regular file)x",
          QT_TRANSLATE_NOOP("CoreText", "cannot open report file \"%1\": not a regular file")},
    Shape{R"x(cannot open report file "(.*)": the path holds a NUL character)x",
          QT_TRANSLATE_NOOP("CoreText", "cannot open report file \"%1\": the path holds a NUL character")},
    Shape{R"x(cannot open report file "(.*)": (.+))x",
          QT_TRANSLATE_NOOP("CoreText", "cannot open report file \"%1\": %2")},
    Shape{R"x(cannot read report file "(.*)": (.+))x",
          QT_TRANSLATE_NOOP("CoreText", "cannot read report file \"%1\": %2")},
    // A line of a report that cannot be read (the report's own text is quoted as it stands).
    Shape{R"x(line (\d+): (.+): the key before "=" is empty)x",
          QT_TRANSLATE_NOOP("CoreText", "line %1: %2: the key before \"=\" is empty")},
    Shape{R"x(line (\d+): (.+): the value after "=" is empty)x",
          QT_TRANSLATE_NOOP("CoreText", "line %1: %2: the value after \"=\" is empty")},
    Shape{R"(line (\d+): value of (.+) \((.*)\) is not a whole number)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: value of %2 (%3) is not a whole number")},
    Shape{R"(line (\d+): value of (.+) \((.*)\) is outside the 32-bit range)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: value of %2 (%3) is outside the 32-bit range")},
    Shape{R"(line (\d+): humidity of data point (-?\d+) \((.*)\) is not a number)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: humidity of data point %2 (%3) is not a number")},
    Shape{R"(line (\d+): humidity of data point (-?\d+) \((.*)\) is too large for a double)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: humidity of data point %2 (%3) is too large for a double")},
    Shape{R"(line (\d+): reading (\d+) of data point (-?\d+) \((.*)\) is not a number)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: reading %2 of data point %3 (%4) is not a number")},
    Shape{R"(line (\d+): reading (\d+) of data point (-?\d+) \((.*)\) is too large for a double)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: reading %2 of data point %3 (%4) is too large for a double")},
    Shape{R"x(line (\d+): blank line in the data-point table \(expected a data point or "End of iteration\."\))x",
          QT_TRANSLATE_NOOP("CoreText", "line %1: blank line in the data-point table (expected a data point or \"End of iteration.\")")},
    Shape{R"(line (\d+): data point id (.+) is not a number)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: data point id %2 is not a number")},
    Shape{R"(line (\d+): data point id (.+) is outside the 32-bit range)",
          QT_TRANSLATE_NOOP("CoreText", "line %1: data point id %2 is outside the 32-bit range")},
    // What looked wrong in a report that was read all the same.
    Shape{R"x("(.*)": (\d+) data-point line\(s\) hold no tab \(the first is line (\d+)\) although the "Data Points" line names (\d+) sensor\(s\): their readings read as 0\. Are the columns separated by spaces\?)x",
          QT_TRANSLATE_NOOP("CoreText", "\"%1\": %2 data-point line(s) hold no tab (the first is line %3) although the \"Data Points\" line names %4 sensor(s): their readings read as 0. Are the columns separated by spaces?")},
    Shape{R"x("(.*)": read as UTF-16 without a byte-order mark, but its first bytes are not UTF-16 text \(8-bit text before UTF-16\?\): they read as other characters)x",
          QT_TRANSLATE_NOOP("CoreText", "\"%1\": read as UTF-16 without a byte-order mark, but its first bytes are not UTF-16 text (8-bit text before UTF-16?): they read as other characters")},
    Shape{R"x("(.*)": the text ends at a NUL character at byte (\d+) of (\d+); the rest of the file is not read)x",
          QT_TRANSLATE_NOOP("CoreText", "\"%1\": the text ends at a NUL character at byte %2 of %3; the rest of the file is not read")},
    // Ticks that differ from the sensors the network was trained on (the advice follows "; ").
    Shape{R"x(The network "(.*)" was trained on sensors ([\d, ]+) \(its model card "(.*)" says so\), but sensors ([\d, ]+) were selected)x",
          QT_TRANSLATE_NOOP("CoreText", "The network \"%1\" was trained on sensors %2 (its model card \"%3\" says so), but sensors %4 were selected")},
    Shape{R"x(The network "(.*)" was trained on sensors ([\d, ]+) \(its model card "(.*)" says so\), but no sensor was selected)x",
          QT_TRANSLATE_NOOP("CoreText", "The network \"%1\" was trained on sensors %2 (its model card \"%3\" says so), but no sensor was selected")},
    Shape{R"(The network was trained on sensors ([\d, ]+) \(its model card says so\), but sensors ([\d, ]+) were selected)",
          QT_TRANSLATE_NOOP("CoreText", "The network was trained on sensors %1 (its model card says so), but sensors %2 were selected")},
    Shape{R"(The network was trained on sensors ([\d, ]+) \(its model card says so\), but no sensor was selected)",
          QT_TRANSLATE_NOOP("CoreText", "The network was trained on sensors %1 (its model card says so), but no sensor was selected")},
    // A weights file and its model card.
    Shape{R"x(The weights file "(.*)" has no model card "(.*)" beside it: the sensors the network was trained on cannot be checked\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights file \"%1\" has no model card \"%2\" beside it: the sensors the network was trained on cannot be checked.")},
    Shape{R"x(The model card "(.*)" cannot be used \((.*)\) and is ignored: the sensors the network was trained on cannot be checked\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The model card \"%1\" cannot be used (%2) and is ignored: the sensors the network was trained on cannot be checked.")},
    Shape{R"x(The model card "(.*)" describes another weights file \(the SHA-256 of "(.*)" does not match it\) and is ignored: the sensors the network was trained on cannot be checked\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The model card \"%1\" describes another weights file (the SHA-256 of \"%2\" does not match it) and is ignored: the sensors the network was trained on cannot be checked.")},
    Shape{R"x(The model card "(.*)" describes a network of (\d+) sensors, (\d+) data points and (\d+) hidden neurons, which is not the network in "(.*)", and is ignored: the sensors the network was trained on cannot be checked\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The model card \"%1\" describes a network of %2 sensors, %3 data points and %4 hidden neurons, which is not the network in \"%5\", and is ignored: the sensors the network was trained on cannot be checked.")},
    // Why a model card cannot be used (inside "cannot be used (...)").
    Shape{R"(it is not JSON \((.*)\))", QT_TRANSLATE_NOOP("CoreText", "it is not JSON (%1)")},
    Shape{R"(it is not a model card)", QT_TRANSLATE_NOOP("CoreText", "it is not a model card")},
    Shape{R"(its format version (\d+) is not known to this program)", QT_TRANSLATE_NOOP("CoreText", "its format version %1 is not known to this program")},
    Shape{R"(an object was expected)", QT_TRANSLATE_NOOP("CoreText", "an object was expected")},
    Shape{R"x("([^"]*)" is missing)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is missing")},
    Shape{R"x("([^"]*)" is not a count)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not a count")},
    Shape{R"x("([^"]*)" is not a text)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not a text")},
    Shape{R"x("([^"]*)" is not a list)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not a list")},
    Shape{R"x("([^"]*)" is not an object)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not an object")},
    Shape{R"x("([^"]*)" is not a number)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not a number")},
    Shape{R"x("([^"]*)" is not a whole number)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not a whole number")},
    Shape{R"x("([^"]*)" is not true or false)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not true or false")},
    Shape{R"x("([^"]*)" holds a value that is not a number)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" holds a value that is not a number")},
    Shape{R"x("inputs" has a kind that is not known to this program)x", QT_TRANSLATE_NOOP("CoreText", "\"inputs\" has a kind that is not known to this program")},
    Shape{R"x("inputs" has blocks that do not add up to its data points)x", QT_TRANSLATE_NOOP("CoreText", "\"inputs\" has blocks that do not add up to its data points")},
    Shape{R"x("input_min" and "input_max" differ in length)x", QT_TRANSLATE_NOOP("CoreText", "\"input_min\" and \"input_max\" differ in length")},
    Shape{R"x("sensors" is not a list of sensors)x", QT_TRANSLATE_NOOP("CoreText", "\"sensors\" is not a list of sensors")},
    Shape{R"x("sensors" is not an ascending list of sensor indexes)x", QT_TRANSLATE_NOOP("CoreText", "\"sensors\" is not an ascending list of sensor indexes")},
    Shape{R"x("label_smoothing" is not a number from 0 to below 0\.5)x", QT_TRANSLATE_NOOP("CoreText", "\"label_smoothing\" is not a number from 0 to below 0.5")},
    Shape{R"(a training file's class is neither Positive nor Negative)", QT_TRANSLATE_NOOP("CoreText", "a training file's class is neither Positive nor Negative")},
    Shape{R"x("start" is neither "linear fit" nor "random")x", QT_TRANSLATE_NOOP("CoreText", "\"start\" is neither \"linear fit\" nor \"random\"")},
    Shape{R"x("linear_penalty" is not a number above 0)x", QT_TRANSLATE_NOOP("CoreText", "\"linear_penalty\" is not a number above 0")},
    Shape{R"x(The weights file "(.*)" holds (\d+) numbers?; a network of (\d+) sensors?, (\d+) data points? and (\d+) hidden neurons? needs (\d+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights file \"%1\" holds %2 numbers; a network of %3 sensors, %4 data points and %5 hidden neurons needs %6.")},
    Shape{R"x(The weights file "(.*)" holds (\d+) numbers? before text that is not a number; a network of (\d+) sensors?, (\d+) data points? and (\d+) hidden neurons? needs (\d+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights file \"%1\" holds %2 numbers before text that is not a number; a network of %3 sensors, %4 data points and %5 hidden neurons needs %6.")},
    Shape{R"x(Could not open the weights file "(.*)": (.+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "Could not open the weights file \"%1\": %2.")},
    Shape{R"x(The file "(.*)" is not a weights file: (.+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The file \"%1\" is not a weights file: %2.")},
    Shape{R"x(The weights file '(.*)' cannot be loaded: (.+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights file '%1' cannot be loaded: %2.")},
    Shape{R"(it is empty)", QT_TRANSLATE_NOOP("CoreText", "it is empty")},
    Shape{R"(it holds binary data, not numbers)", QT_TRANSLATE_NOOP("CoreText", "it holds binary data, not numbers")},
    Shape{R"(it holds text, not numbers \(line (\d+) has (.*)\))", QT_TRANSLATE_NOOP("CoreText", "it holds text, not numbers (line %1 has %2)")},
    Shape{R"(line (\d+) holds (\d+) numbers? where (\d+) were expected)", QT_TRANSLATE_NOOP("CoreText", "line %1 holds %2 numbers where %3 were expected")},
    Shape{R"(it has (\d+) lines? of numbers, a weights file at least 4)", QT_TRANSLATE_N_NOOP("CoreText", "it has %1 lines of numbers, a weights file at least 4"), 1},
    Shape{R"(its first line holds no normalisation values)", QT_TRANSLATE_NOOP("CoreText", "its first line holds no normalisation values")},
    Shape{R"(with (\d+) sensors? it needs at least (\d+) lines, it has (\d+))", QT_TRANSLATE_NOOP("CoreText", "with %1 sensors it needs at least %2 lines, it has %3")},
    Shape{R"(the folder does not exist)", QT_TRANSLATE_NOOP("CoreText", "the folder does not exist")},
    Shape{R"(the file cannot be opened)", QT_TRANSLATE_NOOP("CoreText", "the file cannot be opened")},
    Shape{R"(it is longer than a weights file of the largest network this program builds \((\d+) sensors?, (\d+) data points? and (\d+) hidden neurons?, (\d+) bytes\))", QT_TRANSLATE_NOOP("CoreText", "it is longer than a weights file of the largest network this program builds (%1 sensors, %2 data points and %3 hidden neurons, %4 bytes)")},
    Shape{R"(The last (\d+) values? of the network were left as they were\.)",
          QT_TRANSLATE_N_NOOP("CoreText", "The last %1 values of the network were left as they were."), 1},
    Shape{R"(It was probably saved for another network\.)",
          QT_TRANSLATE_NOOP("CoreText", "It was probably saved for another network.")},
    Shape{R"x(The weights file '(.*)' was saved for a network of (\d+) sensors?, (\d+) data points? and (\d+) hidden neurons?; the network in use has (\d+) sensors?, (\d+) data points? and (\d+) hidden neurons?\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights file '%1' was saved for a network of %2 sensors, %3 data points and %4 hidden neurons; the network in use has %5 sensors, %6 data points and %7 hidden neurons.")},
    Shape{R"(Nothing was loaded\.)",
          QT_TRANSLATE_NOOP("CoreText", "Nothing was loaded.")},
    // Why a file could not be saved; the reason is worded on its own where it is known.
    Shape{R"x(Cannot save "(.*)": (.+))x",
          QT_TRANSLATE_NOOP("CoreText", "Cannot save \"%1\": %2")},
    Shape{R"x(Could not save the weights file "(.*)": (.+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "Could not save the weights file \"%1\": %2.")},
    Shape{R"x(The weights were saved to "(.*)", but the model card "(.*)" could not be: (.+)\.)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights were saved to \"%1\", but the model card \"%2\" could not be: %3.")},
    Shape{R"(the file could not be replaced \((.+)\))",
          QT_TRANSLATE_NOOP("CoreText", "the file could not be replaced (%1)")},
    Shape{R"x(the folder "(.*)" does not exist)x",
          QT_TRANSLATE_NOOP("CoreText", "the folder \"%1\" does not exist")},
    Shape{R"(the saved weights file cannot be read back \((.+)\))", QT_TRANSLATE_NOOP("CoreText", "the saved weights file cannot be read back (%1)")},
    Shape{R"(cannot write the file: (.+))", QT_TRANSLATE_NOOP("CoreText", "cannot write the file: %1")},
    Shape{R"(the table has ([\d,]+) columns; a worksheet holds at most ([\d,]+) columns)", QT_TRANSLATE_NOOP("CoreText", "the table has %1 columns; a worksheet holds at most %2 columns")},
    Shape{R"(the table has ([\d,]+) rows and a header row; a worksheet holds at most ([\d,]+) rows \(([\d,]+) below the header\))", QT_TRANSLATE_NOOP("CoreText", "the table has %1 rows and a header row; a worksheet holds at most %2 rows (%3 below the header)")},
    Shape{R"(the cell at row (\d+), column (\d+) holds ([\d,]+) characters; a worksheet cell holds at most ([\d,]+))", QT_TRANSLATE_NOOP("CoreText", "the cell at row %1, column %2 holds %3 characters; a worksheet cell holds at most %4")},
    Shape{R"((cannot create the file|cannot write the file|cannot close the file|cannot name the file|cannot flush the file|cannot replace the file|could not create a temporary file in the folder|could not start the workbook|could not write the workbook) \((.+)\))", QT_TRANSLATE_NOOP("CoreText", "%1 (%2)")},
    Shape{R"(cannot create the file)", QT_TRANSLATE_NOOP("CoreText", "cannot create the file")},
    Shape{R"(cannot close the file)", QT_TRANSLATE_NOOP("CoreText", "cannot close the file")},
    Shape{R"(cannot name the file)", QT_TRANSLATE_NOOP("CoreText", "cannot name the file")},
    Shape{R"(cannot flush the file)", QT_TRANSLATE_NOOP("CoreText", "cannot flush the file")},
    Shape{R"(cannot replace the file)", QT_TRANSLATE_NOOP("CoreText", "cannot replace the file")},
    Shape{R"(cannot write the file)", QT_TRANSLATE_NOOP("CoreText", "cannot write the file")},
    Shape{R"(could not create a temporary file in the folder)", QT_TRANSLATE_NOOP("CoreText", "could not create a temporary file in the folder")},
    Shape{R"(could not start the workbook)", QT_TRANSLATE_NOOP("CoreText", "could not start the workbook")},
    Shape{R"(could not write the workbook)", QT_TRANSLATE_NOOP("CoreText", "could not write the workbook")},
    Shape{R"(the program is stopping)", QT_TRANSLATE_NOOP("CoreText", "the program is stopping")},
    Shape{R"(writing failed)", QT_TRANSLATE_NOOP("CoreText", "writing failed")},
    Shape{R"(no permission to write there)", QT_TRANSLATE_NOOP("CoreText", "no permission to write there")},
    Shape{R"(no such folder)", QT_TRANSLATE_NOOP("CoreText", "no such folder")},
    Shape{R"(the disk is full \(no space left on the device\))", QT_TRANSLATE_NOOP("CoreText", "the disk is full (no space left on the device)")},
    Shape{R"(the file system is read-only)", QT_TRANSLATE_NOOP("CoreText", "the file system is read-only")},
    Shape{R"(the path is a folder)", QT_TRANSLATE_NOOP("CoreText", "the path is a folder")},
    Shape{R"(a part of the path is not a folder)", QT_TRANSLATE_NOOP("CoreText", "a part of the path is not a folder")},
    Shape{R"(the file name is too long)", QT_TRANSLATE_NOOP("CoreText", "the file name is too long")},
    Shape{R"(the file would be larger than the file system or the file size limit allows)", QT_TRANSLATE_NOOP("CoreText", "the file would be larger than the file system or the file size limit allows")},
    Shape{R"(too many open files)", QT_TRANSLATE_NOOP("CoreText", "too many open files")},
    Shape{R"(input/output error on the device)", QT_TRANSLATE_NOOP("CoreText", "input/output error on the device")},
    Shape{R"(a folder of that name is in the way)", QT_TRANSLATE_NOOP("CoreText", "a folder of that name is in the way")},
    // Why a file was not read (the bounded reader's words, without the path).
    Shape{R"(the path holds a NUL character)", QT_TRANSLATE_NOOP("CoreText", "the path holds a NUL character")},
    Shape{R"(the file does not exist)", QT_TRANSLATE_NOOP("CoreText", "the file does not exist")},
    Shape{R"(it is a folder)", QT_TRANSLATE_NOOP("CoreText", "it is a folder")},
    Shape{R"(it is a device, not a regular file)", QT_TRANSLATE_NOOP("CoreText", "it is a device, not a regular file")},
    Shape{R"(it is a pipe \(FIFO\), not a regular file)", QT_TRANSLATE_NOOP("CoreText", "it is a pipe (FIFO), not a regular file")},
    Shape{R"(it is a socket, not a regular file)", QT_TRANSLATE_NOOP("CoreText", "it is a socket, not a regular file")},
    Shape{R"(it is longer than (\d+) bytes, more than a report can be)", QT_TRANSLATE_NOOP("CoreText", "it is longer than %1 bytes, more than a report can be")},
    Shape{R"(it is longer than (\d+) bytes, more than a model card can be)", QT_TRANSLATE_NOOP("CoreText", "it is longer than %1 bytes, more than a model card can be")},
    Shape{R"(it is longer than (\d+) bytes, more than a weights file can be)", QT_TRANSLATE_NOOP("CoreText", "it is longer than %1 bytes, more than a weights file can be")},
    Shape{R"(it is longer than (\d+) bytes, more than a workbook can be)", QT_TRANSLATE_NOOP("CoreText", "it is longer than %1 bytes, more than a workbook can be")},
    Shape{R"(it is longer than (\d+) bytes, more than a summary can be)", QT_TRANSLATE_NOOP("CoreText", "it is longer than %1 bytes, more than a summary can be")},
    Shape{R"(it is longer than (\d+) bytes, more than this file can be)", QT_TRANSLATE_NOOP("CoreText", "it is longer than %1 bytes, more than this file can be")},
    // A report larger than the reader takes.
    Shape{R"(the report has ([\d,]+) sensors, more than the ([\d,]+) that are read)", QT_TRANSLATE_NOOP("CoreText", "the report has %1 sensors, more than the %2 that are read")},
    Shape{R"(the report has more than ([\d,]+) data points, the most that are read)", QT_TRANSLATE_NOOP("CoreText", "the report has more than %1 data points, the most that are read")},
    Shape{R"(the report has ([\d,]+) sensors; a worksheet holds at most ([\d,]+) columns \(([\d,]+) sensors beside the ID and Humidity columns\))", QT_TRANSLATE_NOOP("CoreText", "the report has %1 sensors; a worksheet holds at most %2 columns (%3 sensors beside the ID and Humidity columns)")},
    Shape{R"(the report has more than ([\d,]+) data points; a worksheet holds at most ([\d,]+) rows \(([\d,]+) below the header\))", QT_TRANSLATE_NOOP("CoreText", "the report has more than %1 data points; a worksheet holds at most %2 rows (%3 below the header)")},
    Shape{R"x(line (\d+): the data-point lines hold far fewer readings than the ([\d,]+) sensors of the "Data Points" line; read as 0, the missing ones would take more than (\d+) times the table's size in memory)x", QT_TRANSLATE_NOOP("CoreText", "line %1: the data-point lines hold far fewer readings than the %2 sensors of the \"Data Points\" line; read as 0, the missing ones would take more than %3 times the table's size in memory")},
    Shape{R"x(the "Data Points" line names ([\d,]+) sensors over only ([\d,]+) data-point line\(s\): their results would take more than (\d+) times the table's size in memory)x", QT_TRANSLATE_NOOP("CoreText", "the \"Data Points\" line names %1 sensors over only %2 data-point line(s): their results would take more than %3 times the table's size in memory")},
    Shape{R"(the report does not parse: (.+))", QT_TRANSLATE_NOOP("CoreText", "the report does not parse: %1")},
    Shape{R"(out of memory)", QT_TRANSLATE_NOOP("CoreText", "out of memory")},
    // Why the output rules refuse a path (after "Cannot save ...: ").
    Shape{R"x(it is the same file as the report "(.*)", which is not replaced)x", QT_TRANSLATE_NOOP("CoreText", "it is the same file as the report \"%1\", which is not replaced")},
    Shape{R"x(it is the same file as the summary "(.*)", which is not replaced)x", QT_TRANSLATE_NOOP("CoreText", "it is the same file as the summary \"%1\", which is not replaced")},
    Shape{R"x(it is the same file as the weights file "(.*)", which is not replaced)x", QT_TRANSLATE_NOOP("CoreText", "it is the same file as the weights file \"%1\", which is not replaced")},
    Shape{R"(it is a device, not a regular file; nothing is written to it)", QT_TRANSLATE_NOOP("CoreText", "it is a device, not a regular file; nothing is written to it")},
    Shape{R"(it is a pipe \(FIFO\), not a regular file; nothing is written to it)", QT_TRANSLATE_NOOP("CoreText", "it is a pipe (FIFO), not a regular file; nothing is written to it")},
    Shape{R"(it is a socket, not a regular file; nothing is written to it)", QT_TRANSLATE_NOOP("CoreText", "it is a socket, not a regular file; nothing is written to it")},
    Shape{R"(it is a link to a device, not to a regular file; nothing is written to it)", QT_TRANSLATE_NOOP("CoreText", "it is a link to a device, not to a regular file; nothing is written to it")},
    Shape{R"(it is a link to a pipe \(FIFO\), not to a regular file; nothing is written to it)", QT_TRANSLATE_NOOP("CoreText", "it is a link to a pipe (FIFO), not to a regular file; nothing is written to it")},
    Shape{R"(it is a link to a socket, not to a regular file; nothing is written to it)", QT_TRANSLATE_NOOP("CoreText", "it is a link to a socket, not to a regular file; nothing is written to it")},
    Shape{R"(the link cannot be followed \((.+)\))", QT_TRANSLATE_NOOP("CoreText", "the link cannot be followed (%1)")},
    Shape{R"(no file name given)", QT_TRANSLATE_NOOP("CoreText", "no file name given")},
    Shape{R"x("(.*)" is not a folder)x", QT_TRANSLATE_NOOP("CoreText", "\"%1\" is not a folder")},
    // What the summary could not hold.
    Shape{R"(the Summary sheet has no room for the features of the last (\d+) sensors? \(a worksheet holds 16,384 columns\))", QT_TRANSLATE_NOOP("CoreText", "the Summary sheet has no room for the features of the last %1 sensors (a worksheet holds 16,384 columns)")},
    Shape{R"(the Features sheet holds every sensor)", QT_TRANSLATE_NOOP("CoreText", "the Features sheet holds every sensor")},
    Shape{R"((\d+) header texts? (?:is|are) longer than a worksheet cell holds \(([\d,]+) characters\) and cut to fit in the summary: (.+))", QT_TRANSLATE_NOOP("CoreText", "%1 header texts are longer than a worksheet cell holds (%2 characters) and cut to fit in the summary: %3")},
    Shape{R"x((\d+) reports? (?:has|have) a date and time that do not read as a date-time, kept as text in the summary's "Date text" column: (.+))x", QT_TRANSLATE_NOOP("CoreText", "%1 reports have a date and time that do not read as a date-time, kept as text in the summary's \"Date text\" column: %2")},
    // A verdict's PDF that could not be written.
    Shape{R"x(The PDF could not be written to '(.*)': (.+))x", QT_TRANSLATE_NOOP("CoreText", "The PDF could not be written to '%1': %2")},
    Shape{R"(the PDF painter did not start)", QT_TRANSLATE_NOOP("CoreText", "the PDF painter did not start")},
    Shape{R"(the PDF painter did not finish)", QT_TRANSLATE_NOOP("CoreText", "the PDF painter did not finish")},
    // The lines of a conversion run.
    Shape{R"(Report: (.+) converted)",
          QT_TRANSLATE_NOOP("CoreText", "Report: %1 converted")},
    Shape{R"(Process: (.+) done)",
          QT_TRANSLATE_NOOP("CoreText", "Process: %1 done")},
    Shape{R"(Done: (\d+) reports? converted, (\d+) up to date, (\d+) skipped \(no data points\), (\d+) failed)",
          QT_TRANSLATE_N_NOOP("CoreText", "Done: %1 reports converted, %2 up to date, %3 skipped (no data points), %4 failed"), 1},
    Shape{R"(Done: (\d+) reports? converted, (\d+) skipped \(no data points\), (\d+) failed)",
          QT_TRANSLATE_N_NOOP("CoreText", "Done: %1 reports converted, %2 skipped (no data points), %3 failed"), 1},
    Shape{R"((.+): Opened report doesn't contains a sensor values)",
          QT_TRANSLATE_NOOP("CoreText", "%1: Opened report doesn't contains a sensor values")},
    Shape{R"x(Cannot list the folder "(.*)": (.+))x", QT_TRANSLATE_NOOP("CoreText", "Cannot list the folder \"%1\": %2")},
    Shape{R"x(Cannot watch "(.*)": (.+))x", QT_TRANSLATE_NOOP("CoreText", "Cannot watch \"%1\": %2")},
    Shape{R"x(Cannot read "(.*)": (.+))x", QT_TRANSLATE_NOOP("CoreText", "Cannot read \"%1\": %2")},
    Shape{R"(it is neither a report file nor a folder)", QT_TRANSLATE_NOOP("CoreText", "it is neither a report file nor a folder")},
    Shape{R"((.+): skipped: (.+))", QT_TRANSLATE_NOOP("CoreText", "%1: skipped: %2")},
    Shape{R"(a folder)", QT_TRANSLATE_NOOP("CoreText", "a folder")},
    Shape{R"(a symbolic link that loops)", QT_TRANSLATE_NOOP("CoreText", "a symbolic link that loops")},
    Shape{R"(a symbolic link to nothing)", QT_TRANSLATE_NOOP("CoreText", "a symbolic link to nothing")},
    Shape{R"(a symbolic link that cannot be followed \((.+)\))", QT_TRANSLATE_NOOP("CoreText", "a symbolic link that cannot be followed (%1)")},
    Shape{R"(not a regular file \(a pipe, socket or device\))", QT_TRANSLATE_NOOP("CoreText", "not a regular file (a pipe, socket or device)")},
    // Trends of a folder's summary: the summary, the reference and the rules.
    Shape{R"x('(.*)' cannot be opened: (.+))x", QT_TRANSLATE_NOOP("CoreText", "'%1' cannot be opened: %2")},
    Shape{R"x('(.*)' cannot be read: (.+))x", QT_TRANSLATE_NOOP("CoreText", "'%1' cannot be read: %2")},
    Shape{R"x('(.*)' holds no summary: it has no header row)x", QT_TRANSLATE_NOOP("CoreText", "'%1' holds no summary: it has no header row")},
    Shape{R"x('(.*)' holds no summary: it has no column "File")x", QT_TRANSLATE_NOOP("CoreText", "'%1' holds no summary: it has no column \"File\"")},
    Shape{R"x(the summary has no column "([^"]*)")x", QT_TRANSLATE_NOOP("CoreText", "the summary has no column \"%1\"")},
    Shape{R"x(its columns for a trend are (".*"))x", QT_TRANSLATE_NOOP("CoreText", "its columns for a trend are %1")},
    Shape{R"x(The weights file "(.*)" has no model card "(.*)" beside it: the network's Positive training reports are not known)x",
          QT_TRANSLATE_NOOP("CoreText", "The weights file \"%1\" has no model card \"%2\" beside it: the network's Positive training reports are not known")},
    Shape{R"x(The model card "(.*)" cannot be used \((.*)\) and is ignored: the network's Positive training reports are not known)x",
          QT_TRANSLATE_NOOP("CoreText", "The model card \"%1\" cannot be used (%2) and is ignored: the network's Positive training reports are not known")},
    Shape{R"x(The model card "(.*)" describes another weights file \(the SHA-256 of "(.*)" does not match it\) and is ignored: the network's Positive training reports are not known)x",
          QT_TRANSLATE_NOOP("CoreText", "The model card \"%1\" describes another weights file (the SHA-256 of \"%2\" does not match it) and is ignored: the network's Positive training reports are not known")},
    Shape{R"x(The model card "(.*)" describes a network of (\d+) sensors, (\d+) data points and (\d+) hidden neurons, which is not the network in "(.*)", and is ignored: the network's Positive training reports are not known)x",
          QT_TRANSLATE_NOOP("CoreText", "The model card \"%1\" describes a network of %2 sensors, %3 data points and %4 hidden neurons, which is not the network in \"%5\", and is ignored: the network's Positive training reports are not known")},
    Shape{R"x(the model card of '(.*)' names no Positive report)x", QT_TRANSLATE_NOOP("CoreText", "the model card of '%1' names no Positive report")},
    Shape{R"x(none of the network's Positive training reports \((.*)\) is in the summary with a value in "(.*)"; convert them with the lot to use them as the reference)x",
          QT_TRANSLATE_NOOP("CoreText", "none of the network's Positive training reports (%1) is in the summary with a value in \"%2\"; convert them with the lot to use them as the reference")},
    Shape{R"x(the reference holds (\d+) runs? with a value in "(.*)"; control limits need at least 2)x",
          QT_TRANSLATE_NOOP("CoreText", "the reference holds %1 runs with a value in \"%2\"; control limits need at least 2")},
    Shape{R"x(every run holds (\d+) runs? with a value in "(.*)"; control limits need at least 2)x",
          QT_TRANSLATE_NOOP("CoreText", "every run holds %1 runs with a value in \"%2\"; control limits need at least 2")},
    Shape{R"x(the first (\d+) runs holds (\d+) runs? with a value in "(.*)"; control limits need at least 2)x",
          QT_TRANSLATE_NOOP("CoreText", "the first %1 runs holds %2 runs with a value in \"%3\"; control limits need at least 2")},
    Shape{R"x(the selected runs holds (\d+) runs? with a value in "(.*)"; control limits need at least 2)x",
          QT_TRANSLATE_NOOP("CoreText", "the selected runs holds %1 runs with a value in \"%2\"; control limits need at least 2")},
    Shape{R"x(the network's Positive training reports holds (\d+) runs? with a value in "(.*)"; control limits need at least 2)x",
          QT_TRANSLATE_NOOP("CoreText", "the network's Positive training reports holds %1 runs with a value in \"%2\"; control limits need at least 2")},
    Shape{R"(Outside the limits)", QT_TRANSLATE_NOOP("CoreText", "Outside the limits")},
    Shape{R"(2 of 3 beyond 2 sigma)", QT_TRANSLATE_NOOP("CoreText", "2 of 3 beyond 2 sigma")},
    Shape{R"(4 of 5 beyond 1 sigma)", QT_TRANSLATE_NOOP("CoreText", "4 of 5 beyond 1 sigma")},
    Shape{R"(7 in a row on one side)", QT_TRANSLATE_NOOP("CoreText", "7 in a row on one side")},
    Shape{R"(6 in a row rising or falling)", QT_TRANSLATE_NOOP("CoreText", "6 in a row rising or falling")},
    // A workbook that cannot be read back.
    Shape{R"x('(.*)' is not a workbook: (.+))x", QT_TRANSLATE_NOOP("CoreText", "'%1' is not a workbook: %2")},
    Shape{R"(too short for a ZIP archive)", QT_TRANSLATE_NOOP("CoreText", "too short for a ZIP archive")},
    Shape{R"(no ZIP directory)", QT_TRANSLATE_NOOP("CoreText", "no ZIP directory")},
    Shape{R"(too big to read here)", QT_TRANSLATE_NOOP("CoreText", "too big to read here")},
    Shape{R"(a damaged ZIP directory)", QT_TRANSLATE_NOOP("CoreText", "a damaged ZIP directory")},
    Shape{R"(no worksheet)", QT_TRANSLATE_NOOP("CoreText", "no worksheet")},
    Shape{R"(it has no (\S+\.xml))", QT_TRANSLATE_NOOP("CoreText", "it has no %1")},
    Shape{R"x('(.*)': the part (\S+) is damaged)x", QT_TRANSLATE_NOOP("CoreText", "'%1': the part %2 is damaged")},
    Shape{R"x('(.*)': the part (\S+) is too big)x", QT_TRANSLATE_NOOP("CoreText", "'%1': the part %2 is too big")},
    Shape{R"x('(.*)': the part (\S+) is compressed in a way this reader does not know)x", QT_TRANSLATE_NOOP("CoreText", "'%1': the part %2 is compressed in a way this reader does not know")},
    Shape{R"x('(.*)': a cell of sheet "(.*)" names a text that is not there)x", QT_TRANSLATE_NOOP("CoreText", "'%1': a cell of sheet \"%2\" names a text that is not there")},
    Shape{R"x('(.*)' has no sheet "(.*)")x", QT_TRANSLATE_NOOP("CoreText", "'%1' has no sheet \"%2\"")},
    Shape{R"x('(.*)': sheet "(.*)" is too sparse to read)x", QT_TRANSLATE_NOOP("CoreText", "'%1': sheet \"%2\" is too sparse to read")},
    // Reports that cannot be put on the map.
    Shape{R"(No report to put on the map)", QT_TRANSLATE_NOOP("CoreText", "No report to put on the map")},
    Shape{R"(No sensor is selected: the map has no features)", QT_TRANSLATE_NOOP("CoreText", "No sensor is selected: the map has no features")},
    Shape{R"((.+): the report has no data points)", QT_TRANSLATE_NOOP("CoreText", "%1: the report has no data points")},
    Shape{R"((.+): the report has (\d+) sensors?, the first one (\d+) sensors?)", QT_TRANSLATE_NOOP("CoreText", "%1: the report has %2 sensors, the first one %3 sensors")},
    Shape{R"((.+): the report has no sensor (-?\d+) \(it has (\d+) sensors?, counted from 0\))", QT_TRANSLATE_NOOP("CoreText", "%1: the report has no sensor %2 (it has %3 sensors, counted from 0)")},
    Shape{R"x((.+?): ((?:cannot (?:open|read) )?report file ".*))x", QT_TRANSLATE_NOOP("CoreText", "%1: %2")},
    Shape{R"((.+?): (line \d+: .+))", QT_TRANSLATE_NOOP("CoreText", "%1: %2")},
    Shape{R"((.+): out of memory)", QT_TRANSLATE_NOOP("CoreText", "%1: out of memory")},
    Shape{R"((PC\d+) \(none\))", QT_TRANSLATE_NOOP("CoreText", "%1 (none)")},
    Shape{R"(the principal components could not be computed)", QT_TRANSLATE_NOOP("CoreText", "the principal components could not be computed")},
    // The decimal separator a number box expects.
    Shape{R"x(This computer uses a comma as decimal separator, as in "(.*)"\.)x",
          QT_TRANSLATE_NOOP("CoreText", "This computer uses a comma as decimal separator, as in \"%1\".")},
    Shape{R"x(This computer uses a point as decimal separator, as in "(.*)"\.)x",
          QT_TRANSLATE_NOOP("CoreText", "This computer uses a point as decimal separator, as in \"%1\".")},
    Shape{R"x(This computer uses "(.*)" as decimal separator, as in "(.*)"\.)x",
          QT_TRANSLATE_NOOP("CoreText", "This computer uses \"%1\" as decimal separator, as in \"%2\".")},
    // The operating system's own reasons (as glibc words them, whatever the locale), where a
    // sentence above ends in one; others stay as they read.
    Shape{R"(No such file or directory)", QT_TRANSLATE_NOOP("CoreText", "No such file or directory")},
    Shape{R"(Permission denied)", QT_TRANSLATE_NOOP("CoreText", "Permission denied")},
    Shape{R"(Operation not permitted)", QT_TRANSLATE_NOOP("CoreText", "Operation not permitted")},
    Shape{R"(Is a directory)", QT_TRANSLATE_NOOP("CoreText", "Is a directory")},
    Shape{R"(Not a directory)", QT_TRANSLATE_NOOP("CoreText", "Not a directory")},
    Shape{R"(Directory not empty)", QT_TRANSLATE_NOOP("CoreText", "Directory not empty")},
    Shape{R"(No space left on device)", QT_TRANSLATE_NOOP("CoreText", "No space left on device")},
    Shape{R"(Disk quota exceeded)", QT_TRANSLATE_NOOP("CoreText", "Disk quota exceeded")},
    Shape{R"(Read-only file system)", QT_TRANSLATE_NOOP("CoreText", "Read-only file system")},
    Shape{R"(Input/output error)", QT_TRANSLATE_NOOP("CoreText", "Input/output error")},
    Shape{R"(Too many open files)", QT_TRANSLATE_NOOP("CoreText", "Too many open files")},
    Shape{R"(Too many open files in system)", QT_TRANSLATE_NOOP("CoreText", "Too many open files in system")},
    Shape{R"(File exists)", QT_TRANSLATE_NOOP("CoreText", "File exists")},
    Shape{R"(File name too long)", QT_TRANSLATE_NOOP("CoreText", "File name too long")},
    Shape{R"(File too large)", QT_TRANSLATE_NOOP("CoreText", "File too large")},
    Shape{R"(Too many levels of symbolic links)", QT_TRANSLATE_NOOP("CoreText", "Too many levels of symbolic links")},
    Shape{R"(Cannot allocate memory)", QT_TRANSLATE_NOOP("CoreText", "Cannot allocate memory")},
    Shape{R"(Device or resource busy)", QT_TRANSLATE_NOOP("CoreText", "Device or resource busy")},
    Shape{R"(Text file busy)", QT_TRANSLATE_NOOP("CoreText", "Text file busy")},
    Shape{R"(No such device or address)", QT_TRANSLATE_NOOP("CoreText", "No such device or address")},
    Shape{R"(No such device)", QT_TRANSLATE_NOOP("CoreText", "No such device")},
    Shape{R"(Resource temporarily unavailable)", QT_TRANSLATE_NOOP("CoreText", "Resource temporarily unavailable")},
    Shape{R"(Invalid argument)", QT_TRANSLATE_NOOP("CoreText", "Invalid argument")},
    Shape{R"(Stale file handle)", QT_TRANSLATE_NOOP("CoreText", "Stale file handle")},
    Shape{R"(Operation not supported)", QT_TRANSLATE_NOOP("CoreText", "Operation not supported")},
    Shape{R"(Connection timed out)", QT_TRANSLATE_NOOP("CoreText", "Connection timed out")},
    Shape{R"(Value too large for defined data type)", QT_TRANSLATE_NOOP("CoreText", "Value too large for defined data type")},
};
// clang-format on

const std::vector<QRegularExpression>& expressions() {
    // Built once, on the first call, and kept until the program ends, because every lookup walks
    // the list and building some hundreds of expressions each time would be wasteful. C++
    // guarantees that the initialisation of a local static runs only once even if two threads
    // arrive together. Only the core's English patterns are kept here, no translated text, so a
    // change of the window's language does not make the list stale.
    static const std::vector<QRegularExpression> compiled = [] {
        std::vector<QRegularExpression> out;
        out.reserve(std::size(kShapes));
        // Keeps the order of kShapes without leaving an entry out: known() uses one index for both
        // lists, so the expression at position i must belong to kShapes[i]. Skipping or sorting
        // entries here would pair sentences with the wording of another shape.
        for (const Shape& shape : kShapes) {
            // The anchored pattern matches only when the whole string fits. Without it the short
            // shapes, such as "it is empty" or "a folder", would match inside longer sentences and
            // replace them by a fragment. The wrapper Qt adds is a non-capturing group, so group 1
            // of the table's pattern is still group 1 here.
            out.emplace_back(QRegularExpression::anchoredPattern(QString::fromUtf8(shape.pattern)));
        }
        return out;
    }();
    // Returned by reference to the static list, which outlives every caller, so nothing is copied.
    return compiled;
}

// Declared ahead of its definition because fill() calls it for each captured group while it calls
// fill() for the sentence found. The recursion ends because each shape in the table has fixed text
// outside its groups, so a group is always shorter than the sentence it came from.
std::optional<QString> known(const QString& sentence, const QString& decimal);

// A decimal number of the core ("83.3"), which a worded sentence writes with `decimal`.
QString numberPart(const QString& part, const QString& decimal) {
    // Accepts only an optional minus, digits, one point and digits. "83.3" and "-0.25" fit; "12"
    // has no point, "16,384" has a comma and "1.5e-05" has an exponent, so these three are left as
    // the core wrote them.
    static const QRegularExpression number(QStringLiteral(R"(^-?\d+\.\d+$)"));
    // An empty `decimal` means that the caller wants the numbers unchanged. The test for it comes
    // first, so the expression is not run in that case.
    if (decimal.isEmpty() || !number.match(part).hasMatch()) return part;
    // QString::replace() changes the string it is called on and `part` is const, so the work is
    // done on a copy.
    QString out = part;
    // The expression above allows exactly one point, so just that one is replaced: with "," as the
    // separator "83.3" becomes "83,3". If the separator is itself a point, the text comes out
    // unchanged.
    return out.replace(QLatin1Char('.'), decimal);
}

// A list of quoted names as the core joins them (""Sensor-0" to "Sensor-8", "P score" and
// "N score""), with the window's quotation marks and joining words; nothing when `part` is no
// such list or the window words it as the core does.
std::optional<QString> quotedList(const QString& part) {
    // Needs at least two quoted names, because the group holding a joining word and a further name
    // must occur once or more. A single quoted name is therefore no list and falls through to the
    // other treatments in fill(). A name may hold anything but a quotation mark, which is what
    // marks its end. Being anchored, the expression also refuses a text that merely contains a
    // list.
    static const QRegularExpression list(QRegularExpression::anchoredPattern(
        QStringLiteral(R"x("[^"]*"(?:(?: to |, | and )"[^"]*")+)x")));
    // Past this point the text is known to consist of nothing but quoted names and the three
    // joints, which lets the loop further down pick the items out one by one without checking for
    // text between them.
    if (!list.match(part).hasMatch()) return std::nullopt;
    // The third argument is a note for the translator and also part of the key of the translation,
    // which keeps this "%1" in quotation marks apart from other uses of the same source text. The
    // wording is looked up on each call and not kept in a static, so it follows the translator
    // installed at that moment.
    const QString quote =
        QCoreApplication::translate("CoreText", "\"%1\"", "a name quoted in a list of names");
    // The spaces belong to the source text and to its translation: the names are put together
    // below without adding any, so a translation without its spaces would run the names into each
    // other.
    const QString to = QCoreApplication::translate("CoreText", " to ",
                                                   "between the first and last name of a range");
    // As with the range word, the surrounding spaces are part of the text. The comma has no entry
    // of its own and is carried over as the core wrote it.
    const QString andWord =
        QCoreApplication::translate("CoreText", " and ", "before the last name of a list");
    // All three must be equal to the core's for the list to count as unchanged; one translated
    // word or another style of quotation mark is enough to build the list anew.
    if (quote == QLatin1String("\"%1\"") && to == QLatin1String(" to ") &&
        andWord == QLatin1String(" and ")) {
        // Returning the rebuilt but identical list would make fill() report a part as worded anew,
        // and known() would then return a sentence that is no different in place of "nothing". The
        // callers rely on an empty result to mean that there is no wording of the window's own.
        return std::nullopt;
    }
    // One name and the joint after it. The joint is optional because the last name has none. This
    // expression is not anchored, since it has to find the items one after another inside the
    // list, and it uses the same three joints as the expression for the whole list; a joint added
    // to one must be added to the other, or it would be dropped here.
    static const QRegularExpression item(QStringLiteral(R"x("([^"]*)"( to |, | and )?)x"));
    QString out;
    // The matches come from left to right without overlapping, each starting where the one before
    // ended, so the order of the names is kept. For "Sensor-0" to "Sensor-8", "P score" there are
    // three: Sensor-0 with the joint " to ", Sensor-8 with ", " and P score with none.
    for (QRegularExpressionMatchIterator it = item.globalMatch(part); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The name is taken without its quotation marks, and the wording brings the window's own.
        // With '%1' as the translated form, "Sensor-0" comes out as 'Sensor-0'. A name that itself
        // holds "%1" does no harm, as arg() is called once and does not look at the text it has
        // put in.
        out += quote.arg(m.captured(1));
        // Empty after the last name, where the optional group took no part in the match. The
        // choice below then appends the empty joint, so nothing follows the last name.
        const QString joint = m.captured(2);
        // Only the range word and the "and" are exchanged; the last branch passes on both the
        // comma and the empty joint after the final name. With " bis " for " to ", the list
        // "Sensor-0" to "Sensor-8", "P score" keeps its comma and changes only between the first
        // two names.
        out += joint == QLatin1String(" to ")    ? to
               : joint == QLatin1String(" and ") ? andWord
                                                 : joint;
    }
    return out;
}

// `wording` with each %n (n = 1 ... 9) replaced by group n of `match` in one pass, so that a
// group holding "%2" (a file name, say) stays as it is. A group that is itself a known sentence
// (the reason after "Cannot save ...: ") is worded too, and a decimal number takes `decimal`.
// `worded` (when given) says whether a group was worded anew.
QString fill(const QString& wording, const QRegularExpressionMatch& match, const QString& decimal,
             bool* worded = nullptr) {
    QString out;
    // The allowance of 32 characters is only a guess at the length of the inserted parts. The
    // string grows by itself when long paths need more, so the result does not depend on it.
    out.reserve(wording.size() + 32);
    // Walks the wording and never the output, and this is what makes it a single pass: text that
    // has been inserted is not looked at again. Chained calls of QString::arg() would go over the
    // inserted text too, and a file called "a%2.txt" would have its "%2" replaced by the next
    // group.
    for (qsizetype i = 0; i < wording.size(); ++i) {
        const QChar c = wording[i];
        // The bounds test comes before the look at the next character, so a percent sign at the
        // very end of the wording is copied as plain text. A marker has one digit only: "%10"
        // would be read as marker 1 followed by a "0", and the table stays within that limit. A
        // percent sign meant literally, as in "%1 % (%2 of %3 reports)", is followed by a space
        // and so is not taken for a marker.
        if (c == QLatin1Char('%') && i + 1 < wording.size() && wording[i + 1] >= QLatin1Char('1') &&
            wording[i + 1] <= QLatin1Char('9')) {
            // The condition above has let through only the digits 1 to 9, so the group number lies
            // in that range and group 0, the whole sentence, cannot be asked for.
            const int group = wording[i + 1].digitValue();
            // A translation may name a marker that its shape has no group for. With two groups
            // captured, "%5" fails this test and control falls through to the plain copy below, so
            // the marker stays visible in the text and does not vanish into an empty string.
            if (group <= match.lastCapturedIndex()) {
                // The translation decides the order and the number of uses: a language that needs
                // the second group first writes "%2" before "%1", and a marker written twice
                // inserts its group twice.
                const QString part = match.captured(group);
                // A list of names is tried first because no shape in the table stands for a bare
                // list; known() would find nothing in it and the names would keep the core's
                // quotation marks and joining words.
                std::optional<QString> anew = quotedList(part);
                // Goes down one level for a reason inside a sentence, and that level may go down
                // again. In a message that the model card could not be saved, the third group may
                // be "the file could not be replaced (Permission denied)", which has a shape of
                // its own, and its group "Permission denied" has one as well. Each is worded
                // separately and put into the wording around it.
                if (!anew) anew = known(part, decimal);
                // Only ever set to true, never back to false, so one part worded anew is enough
                // and the caller has to start with false. A number that merely changes its decimal
                // separator does not count: otherwise a sentence with no translation would be
                // reported as worded because of a comma.
                if (anew && worded) *worded = true;
                // A part that is neither a list nor a known sentence is a name, a path or a
                // number. It goes in as captured, apart from the decimal point of a plain number.
                // A part worded anew has already had its own numbers treated further down in the
                // recursion, so it is not passed through numberPart() again.
                out += anew.value_or(numberPart(part, decimal));
                // Steps over the digit of the marker; the loop's own increment then moves past it.
                // Without this step the digit would be copied behind the inserted part, and "%1"
                // filled with "83.3" would read "83.31".
                ++i;
                // Skips the plain copy at the end of the loop body, which would otherwise put the
                // marker's percent sign, still held in `c`, behind the inserted part.
                continue;
            }
        }
        // Reached by ordinary characters, by a percent sign with no digit from 1 to 9 after it,
        // and by a marker without a group. In the last case only the percent sign is copied now,
        // and the digit follows in the next round as an ordinary character.
        out += c;
    }
    return out;
}

// The sentence in the window's language, or nothing when its shape is not known or the window
// has no wording for it other than the core's.
std::optional<QString> known(const QString& sentence, const QString& decimal) {
    // A reference to the shared list, taken at every level of the recursion at no cost.
    const std::vector<QRegularExpression>& shapes = expressions();
    // The index is needed in place of a range loop because it also selects the row of kShapes that
    // belongs to the expression.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Options are left at Qt's defaults, so matching respects upper and lower case, which is
        // why "The sensor in column" and "the sensor in column" are separate rows. By default a
        // dot does not match a line break either, so a sentence with a line break inside a dotted
        // group is not recognised by that shape.
        const QRegularExpressionMatch match = shapes[i].match(sentence);
        // The first match ends the search, so a special shape has to stand above a general one
        // that also fits. For example, cannot open report file "a.txt": not a regular file fits
        // both its own row and the later row that ends in any reason. If the general row came
        // first, the reason "not a regular file" would be looked up by itself, match no shape and
        // stay English within a translated sentence.
        if (!match.hasMatch()) continue;
        // Holds a group number and not a quantity: 3 for "Training accuracy: 83.3 % (5 of 6
        // reports)", whose third group is "6". Moving or adding groups in a pattern means changing
        // this number in the same row.
        const int count = kShapes[i].count;
        // Chooses the plural form by the captured number: with group 3 holding "6" the form for 6
        // is taken. The value -1 tells Qt that the text has no plural forms. toInt() gives 0 for
        // digits too large for an int, which affects only the choice of the form, because the
        // number shown is the captured text itself. When no translation is installed for the text,
        // translate() returns the source text.
        const QString wording = QCoreApplication::translate(
            kContext, kShapes[i].text, nullptr, count > 0 ? match.captured(count).toInt() : -1);
        // A wording other than the source text means that the window has its own, and then the
        // result counts even if no part could be worded: the names and unknown reasons are put in
        // as they are. This holds for an English translation with plural forms too, where the form
        // for 1 may read "report" and so differs from the source.
        if (wording != QString::fromUtf8(kShapes[i].text)) return fill(wording, match, decimal);
        // Worded as the core words it ("%1: %2"): anew only when a part of it is.
        bool partWorded = false;
        const QString filled = fill(wording, match, decimal, &partWorded);
        // Returning the filled text regardless could make the sentence worse, since the table
        // holds the plural form only: "it has 1 line of numbers, a weights file at least 4" would
        // come back as "it has 1 lines of numbers". With no result the caller keeps the core's own
        // sentence. The search also stops here and does not go on to later shapes.
        if (!partWorded) return std::nullopt;
        return filled;
    }
    // No shape fits. This is the normal outcome for names, paths and numbers, which fill() passes
    // in as groups, and also for reasons that the table does not list.
    return std::nullopt;
}

// `text` split at `separator` (a regular expression), each part worded by `word`; nothing when
// no part was worded anew.
template <typename Word>
std::optional<QString> byParts(const QString& text, const QRegularExpression& separator,
                               const QString& joiner, Word word) {
    // Empty parts are kept, as is the default of split(), so joining the parts again restores the
    // text, provided that `joiner` is the same text that `separator` removed. Both callers in this
    // code keep to that: "; " with "; " and one space with one space.
    const QStringList parts = text.split(separator);
    // A text without the separator comes back as one part, the text itself, which the callers have
    // already tried as a whole. Returning here saves a second search through all the shapes.
    if (parts.size() < 2) return std::nullopt;
    // Remembers whether any part gave a result. The joined text alone cannot tell, because parts
    // without a result are added to it as well.
    bool changed = false;
    QStringList out;
    // The parts are handled independently, so one that is not recognised does not keep its
    // neighbours from being translated. The result may then mix the window's language with
    // English, in the original order.
    for (const QString& part : parts) {
        // Which treatment a part gets is up to the caller: sentenceOrParts() looks for one known
        // sentence, while coreText() passes a function that may split the part once more at "; ".
        const std::optional<QString> worded = word(part);
        changed = changed || worded.has_value();
        // A part without a wording is put back as it was, so no piece of the message is lost. That
        // includes an empty part, which fits no shape and still has to keep its place between two
        // separators.
        out << worded.value_or(part);
    }
    // Keeps to the rule shared by these helpers that an empty result means nothing was translated,
    // so the caller can go on to its next attempt or to the English text.
    if (!changed) return std::nullopt;
    return out.join(joiner);
}

// Words one sentence, or a row of clauses joined by "; " such as the reasons why a classification
// may not hold. coreText() uses it twice, for the whole text and then for each sentence of it.
// Returns nothing when neither the whole nor any clause has a wording of its own.
std::optional<QString> sentenceOrParts(const QString& sentence, const QString& decimal) {
    // The whole has to be tried before it is split, because some shapes contain "; " themselves.
    // One of them ends in "so the network was not kept; train with a smaller learning rate."; cut
    // at the semicolon, neither half would fit any shape and the sentence would stay English.
    if (std::optional<QString> whole = known(sentence, decimal)) return whole;
    // Includes the space, so a semicolon directly followed by other text, as a file name may
    // contain, does not split the sentence.
    static const QRegularExpression semicolon(QStringLiteral("; "));
    // Each clause goes to known() and not back to this function, as no "; " is left in it after
    // the split. In "it has 8 sensors, the training reports had 6; its inputs of the humidity lie
    // far outside the range the network was trained on" both clauses have a shape and are worded
    // separately. The lambda may hold `decimal` by reference because it is called only while
    // byParts() runs.
    return byParts(sentence, semicolon, QStringLiteral("; "),
                   [&decimal](const QString& part) { return known(part, decimal); });
}

}  // namespace

// The entry point for one message of the core. It goes from the largest unit to the smallest and
// stops at the first attempt that gives a result. It always returns a text: a message with no
// known shape, or with no translation installed, comes back with the core's words and its decimal
// points untouched. An empty `decimalSeparator` leaves the numbers as they are in translated
// sentences too.
QString coreText(const std::string& text, const QString& decimalSeparator) {
    // Reads the bytes as UTF-8, so file names with letters beyond ASCII reach the patterns as
    // proper characters and are put into the translated sentence whole.
    const QString english = QString::fromStdString(text);
    // Comes before the split into sentences because a shape may span two of them: "The network was
    // trained with 8 sensors, but 6 sensors are ticked. Tick the sensors the network was trained
    // with to normalise the readings." is one row of the table. Split first, neither sentence
    // would fit it. The plural there follows the second group, the 6 ticked sensors.
    if (std::optional<QString> whole = sentenceOrParts(english, decimalSeparator)) return *whole;
    // Sentences end at a full stop followed by a space and a capital letter ("0.5" is no end).
    static const QRegularExpression sentenceEnd(QStringLiteral(R"((?<=\.) (?=\p{Lu}))"));
    // The separator consumes only the space, since the full stop and the capital letter are merely
    // looked at; each sentence therefore keeps its full stop, which the patterns expect. "Nothing
    // was loaded. It was probably saved for another network." becomes two sentences, each with its
    // own row in the table, and the single space used as joiner puts them together again. If no
    // sentence has a wording, the English text is returned.
    return byParts(english, sentenceEnd, QStringLiteral(" "),
                   [&decimalSeparator](const QString& sentence) {
                       // Not known() directly, because a single sentence of a longer message can
                       // still be a row of clauses joined by "; ", and those should be worded one
                       // by one.
                       return sentenceOrParts(sentence, decimalSeparator);
                   })
        .value_or(english);
}

// Makes one line out of several warnings, in the order given. An empty list gives an empty string,
// so no separator appears without a warning beside it.
QString coreWarningsText(const std::vector<std::string>& warnings,
                         const QString& decimalSeparator) {
    QStringList out;
    // Each warning is worded before the joining, because joining first would hide where one ends:
    // coreText() would split the line at every "; ", including those inside a warning such as the
    // one about folds that could not be trained, whose halves fit no shape. Done this way, a
    // warning that is not recognised stays English without affecting the others.
    for (const std::string& w : warnings) out << coreText(w, decimalSeparator);
    // The same separator the core uses between clauses. It is added after the translation and is
    // not itself looked up, so it is the same in every language.
    return out.join(QStringLiteral("; "));
}

}  // namespace orvane::ui
