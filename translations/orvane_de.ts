<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>orvane::ui::Application</name>
    <message>
        <source>An unknown error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to complete the operation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::BatchProcessForm</name>
    <message>
        <source>Open directory with device reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open directory where to save results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network file for the summary&apos;s verdicts (optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also write %1 with every report&apos;s features in one table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep watching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After the run, convert each new or changed report of the input folder as it appears, until this is unticked or the window closes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop for reports without data points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show trends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary: %1 written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verdict: %1: %2 (P score %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watching: %1 converted, %2 Positive, %3 Negative, %4 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer results for entire directory</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::CurveChartWindow</name>
    <message>
        <source>Curves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw the same sensors of other reports over these (or drop report files on the window)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference to the reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These curves show normalised readings; other reports are drawn as read. Show the curves without normalising to compare reports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not have the sensors these curves show.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text report (*.txt)|*.txt|Any file (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: sensor %2 of the report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curves - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image could not be written to &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::Dialogs</name>
    <message>
        <source>%1: no program of this desktop opens it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::HelpWindow</name>
    <message>
        <source>User guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane PASS/FAIL user guide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::MainFrm</name>
    <message>
        <source>Welcome text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What this program does with a report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One entry per sensor of the opened report; the ticked ones are shown and trained on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens one of the reports opened last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reports marked Positive; Delete removes the selected ones, Ctrl+Z puts them back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reports marked Negative; Delete removes the selected ones, Ctrl+Z puts them back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One row per data point: its ID, the ticked sensors&apos; readings and the humidity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculation results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The nine curve features of every sensor of the report, one row each</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wizard pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open report…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recent reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Trends…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print / Export PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Orvane PASS/FAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane PASS/FAIL %1

Reads the reports of a gas-sensor array, computes the features of every sensor&apos;s curve and classifies reports with a network trained on reports marked Positive or Negative.

Licence: GPL-3.0-or-later
Qt %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Orvane PASS/FAIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user guide workflow.md was not found beside the program (share/doc/orvane).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The trained network has not been saved. Exit without saving it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Orvane PASS/FAIL application was made because no real hardware was available: it is a proof of concept that tests the calculation code which will later be moved onto the real device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With application could be analyzed a report file from the device(like: &apos;Test-report-2806241141.txt&apos;).In the first step, the application will be trying to open and parse it and do next calculations per sensor : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Finding minimum and maximum values in sensors values </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Enclosed trapezoidal area&apos; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Time to stabilize&apos; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Ratio of standard deviations&apos; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Maximum and minimum gradients&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Smoothness&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Curve length&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Skewness of curve&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Calculating &apos;Surface area to volume ratio (about revolution)&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next values will be compared with some relative values, which are next gives an answer, was tested measurement pass or fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open report file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Train neural network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View report results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a calculation parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neural network results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use entire folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A column of a folder&apos;s summary over the runs, with control limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report code page: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code page of reports that are neither UTF-8 nor UTF-16/32, such as those written on a Windows PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workbook compression: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the saved workbooks are compressed: fast writes several times faster, small gives files about a sixth smaller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training simple neural network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or open dataset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List with files marked Positive (P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List with files marked Negative (N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add P file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete P file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add N file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete N file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Epochs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Learning rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross-validate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save dataset (NN dataset)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inputs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>relative to baseline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>raw readings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total profile time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BaseLine:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absorb:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquired data point per second:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desorb:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total data points stored:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flush:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensors count:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalize sensor values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show curves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a comparable values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to stablize - Threshold:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to stabilize - Minimum stable count:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neural network analysis results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis per sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P-Score:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N-Score:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threshold:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print / Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sensor is selected: tick at least one sensor on the first page to show the map.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time To Stabilize threshold value couldn&apos;t be parsed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time To Stabilize stable count value couldn&apos;t be parsed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No map: no feature varies across the listed reports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tick the network&apos;s sensors on the first page to classify with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning: %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P score: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N score: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong threshold
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened report doesn&apos;t contains a sensor values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The file &apos;%1&apos; holds neither a report header nor data points; it was not opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network was trained with sensors %1; this report has %2 sensors.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensors %1 are ticked: the network was trained with them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network was trained with sensors %1, but no sensor is ticked: tick its sensors again to classify with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network was trained with sensors %1, but sensors %2 are ticked: tick its sensors again to classify with it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> p/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: sensor %2 of the report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &apos;%1&apos; not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exception &apos;%1&apos;<byte value="xd"/>
Make a screenshot of this window and send to the developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (normalised)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stable count is a whole number, such as 5 (group separators only between whole thousands).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Removed %n file(s): Ctrl+Z on the list puts them back.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Learning rate value couldn&apos;t be parsed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cross-validating %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sensor is selected: tick at least one sensor on the first page to train.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No report is opened: open a report on the first page and tick the sensors to train with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training cancelled: the network held before stays.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Train again: every training starts from a new seed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network could not be saved to &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a report first (&quot;Open report&quot; on the first page): a loaded network classifies the opened report at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open dataset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The weights file &apos;%1&apos; could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a report, and train or open a network, to write the report of its verdict.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane PASS/FAIL user interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text report (*.txt)|*.txt|Any file (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel 2007 sheet (*.xlsx)|*.xlsx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN dataset (*.nn)|*.nn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::MapChartWindow</name>
    <message>
        <source>Map of reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Positive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, the opened report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image could not be written to &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excel 2007 sheet (*.xlsx)|*.xlsx</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>orvane::ui::TrendChartWindow</name>
    <message>
        <source>Trends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date-time of the run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limits (3 sigma)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breaks a rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Positive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not classified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected runs (Shift+click)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network&apos;s Positive training reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hover a point for its file; click it to open the report; Shift+click selects runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trends - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a summary (summary.xlsx) to draw.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No limits: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre %1
Limits %2 to %3
Sigma %4, from %5 reference runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No point breaks a rule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 run(s) without a value left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some runs have no date-time that reads: the runs are drawn in the summary&apos;s order.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Date-time: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Verdict: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Breaks: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; is not beside the summary. Choose the folder with the reports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; is not in &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The image could not be written to &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary (*.xlsx *.csv)|*.xlsx;*.csv|Any file (*.*)|*.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png|SVG image (*.svg)|*.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)|*.csv|Excel 2007 sheet (*.xlsx)|*.xlsx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN dataset (*.nn)|*.nn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
