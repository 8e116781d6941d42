<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CoreText</name>
    <message numerus="yes">
        <source>Training accuracy: %1 % (%2 of %3 reports)</source>
        <translation>
            <numerusform>Trainingsgenauigkeit: %1 % (%2 von %3 Bericht)</numerusform>
            <numerusform>Trainingsgenauigkeit: %1 % (%2 von %3 Berichten)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cross-validated accuracy: %1 % (%2 of %3 reports, %4-fold)</source>
        <translation>
            <numerusform>Kreuzvalidierte Genauigkeit: %1 % (%2 von %3 Bericht, %4-fach)</numerusform>
            <numerusform>Kreuzvalidierte Genauigkeit: %1 % (%2 von %3 Berichten, %4-fach)</numerusform>
        </translation>
    </message>
    <message>
        <source>Confusion (true P: called P, N; true N: called P, N): %1 %2; %3 %4</source>
        <translation>Verwechslungen (wahr P: erkannt als P, N; wahr N: erkannt als P, N): %1 %2; %3 %4</translation>
    </message>
    <message>
        <source>Balanced accuracy: %1 % (Positive %2 of %3, Negative %4 of %5)</source>
        <translation>Balancierte Genauigkeit: %1 % (positiv %2 von %3, negativ %4 von %5)</translation>
    </message>
    <message>
        <source>Cross-validation needs at least 2 reports of each class</source>
        <translation>Die Kreuzvalidierung braucht mindestens 2 Berichte jeder Klasse</translation>
    </message>
    <message>
        <source>Cross-validation was skipped.</source>
        <translation>Die Kreuzvalidierung wurde übersprungen.</translation>
    </message>
    <message>
        <source>The network is weak: no start told its own training reports apart, and it was kept only because that was asked for; every classification with it will say so.</source>
        <translation>Das Netz ist schwach: Kein Start hat seine eigenen Trainingsberichte unterschieden, und es wurde nur behalten, weil das verlangt war; jede Klassifizierung damit sagt es.</translation>
    </message>
    <message>
        <source>The network calls %1 of its %2 training reports wrongly: this start did not separate them.</source>
        <translation>Das Netz ordnet %1 seiner %2 Trainingsberichte falsch ein: Dieser Start hat sie nicht getrennt.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 folds could not be trained (a sensor does not vary within the other folds, or no start told their reports apart); their reports count as called wrongly.</source>
        <translation>
            <numerusform>%1 von %2 Teilmengen konnte nicht trainiert werden (ein Sensor ändert sich in den anderen Teilmengen nicht, oder kein Start hat ihre Berichte unterschieden); ihre Berichte gelten als falsch eingeordnet.</numerusform>
            <numerusform>%1 von %2 Teilmengen konnten nicht trainiert werden (ein Sensor ändert sich in den anderen Teilmengen nicht, oder kein Start hat ihre Berichte unterschieden); ihre Berichte gelten als falsch eingeordnet.</numerusform>
        </translation>
    </message>
    <message>
        <source>The training accuracy (%1 %) is far below the cross-validated accuracy (%2 %): the kept network fits its own reports worse than the folds&apos; networks fitted theirs, so the cross-validated figure overstates it.</source>
        <translation>Die Trainingsgenauigkeit (%1 %) liegt weit unter der kreuzvalidierten Genauigkeit (%2 %): Das behaltene Netz passt zu seinen eigenen Berichten schlechter als die Netze der Teilmengen zu ihren, die kreuzvalidierte Zahl überschätzt es also.</translation>
    </message>
    <message>
        <source>The one start of the training gave a network that tells its own training reports apart (best balanced accuracy %1 %, P scores varying by %2 at most), so it was not kept.</source>
        <translation>Der eine Start des Trainings hat kein Netz ergeben, das seine eigenen Trainingsberichte unterscheidet (beste balancierte Genauigkeit %1 %, P-Werte schwanken um höchstens %2), deshalb wurde es nicht behalten.</translation>
    </message>
    <message>
        <source>None of the %1 starts of the training gave a network that tells its own training reports apart (best balanced accuracy %2 %, P scores varying by %3 at most), so it was not kept.</source>
        <translation>Keiner der %1 Starts des Trainings hat ein Netz ergeben, das seine eigenen Trainingsberichte unterscheidet (beste balancierte Genauigkeit %2 %, P-Werte schwanken um höchstens %3), deshalb wurde es nicht behalten.</translation>
    </message>
    <message>
        <source>Likely cause: the network gives every report nearly the same score, which a learning rate (%1) too large or too small for these reports does; or the selected sensors do not differ between the lists.</source>
        <translation>Wahrscheinliche Ursache: Das Netz gibt jedem Bericht fast denselben Wert, was eine für diese Berichte zu große oder zu kleine Lernrate (%1) bewirkt; oder die ausgewählten Sensoren unterscheiden sich zwischen den Listen nicht.</translation>
    </message>
    <message>
        <source>Likely cause: the Positive and Negative reports do not differ in the selected sensors, or many reports are in the wrong list.</source>
        <translation>Wahrscheinliche Ursache: Die positiven und negativen Berichte unterscheiden sich in den ausgewählten Sensoren nicht, oder viele Berichte stehen in der falschen Liste.</translation>
    </message>
    <message>
        <source>The training left weights that are not finite numbers, so the network was not kept; train with a smaller learning rate.</source>
        <translation>Das Training hat Gewichte hinterlassen, die keine endlichen Zahlen sind, deshalb wurde das Netz nicht behalten; trainieren Sie mit einer kleineren Lernrate.</translation>
    </message>
    <message>
        <source>Every start of the training left weights that are not finite numbers, so the network was not kept; train with a smaller learning rate.</source>
        <translation>Jeder Start des Trainings hat Gewichte hinterlassen, die keine endlichen Zahlen sind, deshalb wurde das Netz nicht behalten; trainieren Sie mit einer kleineren Lernrate.</translation>
    </message>
    <message>
        <source>it has %1 sensors, the training reports had %2</source>
        <translation>er hat %1 Sensoren, die Trainingsberichte hatten %2</translation>
    </message>
    <message>
        <source>its rate (%1 points per second) differs from the training reports&apos; (%2)</source>
        <translation>seine Rate (%1 Punkte pro Sekunde) weicht von der der Trainingsberichte (%2) ab</translation>
    </message>
    <message>
        <source>its phase durations (%1) differ from the training reports&apos; (%2)</source>
        <translation>seine Phasendauern (%1) weichen von denen der Trainingsberichte (%2) ab</translation>
    </message>
    <message>
        <source>its inputs of %1 lie far outside the range the network was trained on</source>
        <translation>seine Eingaben von %1 liegen weit außerhalb des Bereichs, auf dem das Netz trainiert wurde</translation>
    </message>
    <message>
        <source>its inputs of the humidity lie far outside the range the network was trained on</source>
        <translation>seine Eingaben der Feuchte liegen weit außerhalb des Bereichs, auf dem das Netz trainiert wurde</translation>
    </message>
    <message>
        <source>the network was saved weak: it did not tell its own training reports apart</source>
        <translation>das Netz wurde schwach gespeichert: Es hat seine eigenen Trainingsberichte nicht unterschieden</translation>
    </message>
    <message>
        <source>This computer uses a comma as decimal separator, as in &quot;%1&quot;.</source>
        <translation>Dieser Computer verwendet ein Komma als Dezimaltrennzeichen, wie in „%1“.</translation>
    </message>
    <message>
        <source>This computer uses a point as decimal separator, as in &quot;%1&quot;.</source>
        <translation>Dieser Computer verwendet einen Punkt als Dezimaltrennzeichen, wie in „%1“.</translation>
    </message>
    <message>
        <source>This computer uses &quot;%1&quot; as decimal separator, as in &quot;%2&quot;.</source>
        <translation>Dieser Computer verwendet „%1“ als Dezimaltrennzeichen, wie in „%2“.</translation>
    </message>
    <message>
        <source>report file &quot;%1&quot; not found</source>
        <translation>Berichtsdatei „%1“ nicht gefunden</translation>
    </message>
    <message>
        <source>cannot open report file &quot;%1&quot;: the folder &quot;%2&quot; does not exist</source>
        <translation>Berichtsdatei „%1“ kann nicht geöffnet werden: Der Ordner „%2“ existiert nicht</translation>
    </message>
    <message>
        <source>cannot open report file &quot;%1&quot;: not a regular file</source>
        <translation>Berichtsdatei „%1“ kann nicht geöffnet werden: keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>cannot open report file &quot;%1&quot;: the path holds a NUL character</source>
        <translation>Berichtsdatei „%1“ kann nicht geöffnet werden: Der Pfad enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>cannot open report file &quot;%1&quot;: %2</source>
        <translation>Berichtsdatei „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot read report file &quot;%1&quot;: %2</source>
        <translation>Berichtsdatei „%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Report: %1 converted</source>
        <translation>Bericht: %1 umgewandelt</translation>
    </message>
    <message>
        <source>Process: %1 done</source>
        <translation>Verarbeitung: %1 fertig</translation>
    </message>
    <message numerus="yes">
        <source>Done: %1 reports converted, %2 up to date, %3 skipped (no data points), %4 failed</source>
        <translation>
            <numerusform>Fertig: %1 Bericht umgewandelt, %2 aktuell, %3 übersprungen (keine Datenpunkte), %4 fehlgeschlagen</numerusform>
            <numerusform>Fertig: %1 Berichte umgewandelt, %2 aktuell, %3 übersprungen (keine Datenpunkte), %4 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Done: %1 reports converted, %2 skipped (no data points), %3 failed</source>
        <translation>
            <numerusform>Fertig: %1 Bericht umgewandelt, %2 übersprungen (keine Datenpunkte), %3 fehlgeschlagen</numerusform>
            <numerusform>Fertig: %1 Berichte umgewandelt, %2 übersprungen (keine Datenpunkte), %3 fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: Opened report doesn&apos;t contains a sensor values</source>
        <translation>%1: Der geöffnete Bericht enthält keine Sensorwerte</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2 data-point line(s) hold no tab (the first is line %3) although the &quot;Data Points&quot; line names %4 sensor(s): their readings read as 0. Are the columns separated by spaces?</source>
        <translation>„%1“: %2 Datenpunktzeile(n) ohne Tabulator (die erste ist Zeile %3), obwohl die Zeile „Data Points“ %4 Sensor(en) nennt: Ihre Messwerte werden als 0 gelesen. Sind die Spalten durch Leerzeichen getrennt?</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: read as UTF-16 without a byte-order mark, but its first bytes are not UTF-16 text (8-bit text before UTF-16?): they read as other characters</source>
        <translation>„%1“: als UTF-16 ohne Bytereihenfolge-Markierung gelesen, aber die ersten Bytes sind kein UTF-16-Text (8-Bit-Text vor UTF-16?): Sie werden als andere Zeichen gelesen</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the text ends at a NUL character at byte %2 of %3; the rest of the file is not read</source>
        <translation>„%1“: Der Text endet an einem NUL-Zeichen bei Byte %2 von %3; der Rest der Datei wird nicht gelesen</translation>
    </message>
    <message>
        <source>The network &quot;%1&quot; was trained on sensors %2 (its model card &quot;%3&quot; says so), but sensors %4 were selected</source>
        <translation>Das Netz „%1“ wurde mit den Sensoren %2 trainiert (so steht es in seiner Modellkarte „%3“), ausgewählt sind aber die Sensoren %4</translation>
    </message>
    <message>
        <source>The network &quot;%1&quot; was trained on sensors %2 (its model card &quot;%3&quot; says so), but no sensor was selected</source>
        <translation>Das Netz „%1“ wurde mit den Sensoren %2 trainiert (so steht es in seiner Modellkarte „%3“), ausgewählt ist aber kein Sensor</translation>
    </message>
    <message>
        <source>The network was trained on sensors %1 (its model card says so), but sensors %2 were selected</source>
        <translation>Das Netz wurde mit den Sensoren %1 trainiert (so steht es in seiner Modellkarte), ausgewählt sind aber die Sensoren %2</translation>
    </message>
    <message>
        <source>The network was trained on sensors %1 (its model card says so), but no sensor was selected</source>
        <translation>Das Netz wurde mit den Sensoren %1 trainiert (so steht es in seiner Modellkarte), ausgewählt ist aber kein Sensor</translation>
    </message>
    <message>
        <source>The weights file &quot;%1&quot; has no model card &quot;%2&quot; beside it: the sensors the network was trained on cannot be checked.</source>
        <translation>Neben der Gewichtsdatei „%1“ liegt keine Modellkarte „%2“: Die Sensoren, mit denen das Netz trainiert wurde, lassen sich nicht prüfen.</translation>
    </message>
    <message>
        <source>The model card &quot;%1&quot; cannot be used (%2) and is ignored: the sensors the network was trained on cannot be checked.</source>
        <translation>Die Modellkarte „%1“ ist nicht verwendbar (%2) und wird übergangen: Die Sensoren, mit denen das Netz trainiert wurde, lassen sich nicht prüfen.</translation>
    </message>
    <message>
        <source>The model card &quot;%1&quot; describes another weights file (the SHA-256 of &quot;%2&quot; does not match it) and is ignored: the sensors the network was trained on cannot be checked.</source>
        <translation>Die Modellkarte „%1“ beschreibt eine andere Gewichtsdatei (die SHA-256 von „%2“ passt nicht zu ihr) und wird übergangen: Die Sensoren, mit denen das Netz trainiert wurde, lassen sich nicht prüfen.</translation>
    </message>
    <message>
        <source>The model card &quot;%1&quot; describes a network of %2 sensors, %3 data points and %4 hidden neurons, which is not the network in &quot;%5&quot;, and is ignored: the sensors the network was trained on cannot be checked.</source>
        <translation>Die Modellkarte „%1“ beschreibt ein Netz aus %2 Sensoren, %3 Datenpunkten und %4 verdeckten Neuronen, das nicht das Netz in „%5“ ist, und wird übergangen: Die Sensoren, mit denen das Netz trainiert wurde, lassen sich nicht prüfen.</translation>
    </message>
    <message>
        <source>The weights file &quot;%1&quot; holds %2 numbers; a network of %3 sensors, %4 data points and %5 hidden neurons needs %6.</source>
        <translation>Die Gewichtsdatei „%1“ enthält %2 Zahlen; ein Netz aus %3 Sensoren, %4 Datenpunkten und %5 verdeckten Neuronen braucht %6.</translation>
    </message>
    <message>
        <source>The weights file &quot;%1&quot; holds %2 numbers before text that is not a number; a network of %3 sensors, %4 data points and %5 hidden neurons needs %6.</source>
        <translation>Die Gewichtsdatei „%1“ enthält %2 Zahlen vor einem Text, der keine Zahl ist; ein Netz aus %3 Sensoren, %4 Datenpunkten und %5 verdeckten Neuronen braucht %6.</translation>
    </message>
    <message numerus="yes">
        <source>The last %1 values of the network were left as they were.</source>
        <translation>
            <numerusform>Der letzte Wert des Netzes blieb, wie er war.</numerusform>
            <numerusform>Die letzten %1 Werte des Netzes blieben, wie sie waren.</numerusform>
        </translation>
    </message>
    <message>
        <source>It was probably saved for another network.</source>
        <translation>Sie wurde wahrscheinlich für ein anderes Netz gespeichert.</translation>
    </message>
    <message>
        <source>The weights file &apos;%1&apos; was saved for a network of %2 sensors, %3 data points and %4 hidden neurons; the network in use has %5 sensors, %6 data points and %7 hidden neurons.</source>
        <translation>Die Gewichtsdatei „%1“ wurde für ein Netz aus %2 Sensoren, %3 Datenpunkten und %4 verdeckten Neuronen gespeichert; das verwendete Netz hat %5 Sensoren, %6 Datenpunkte und %7 verdeckte Neuronen.</translation>
    </message>
    <message>
        <source>Nothing was loaded.</source>
        <translation>Es wurde nichts geladen.</translation>
    </message>
    <message>
        <source>line %1: %2: the key before &quot;=&quot; is empty</source>
        <translation>Zeile %1: %2: Der Schlüssel vor „=“ ist leer</translation>
    </message>
    <message>
        <source>line %1: %2: the value after &quot;=&quot; is empty</source>
        <translation>Zeile %1: %2: Der Wert nach „=“ ist leer</translation>
    </message>
    <message>
        <source>line %1: value of %2 (%3) is not a whole number</source>
        <translation>Zeile %1: Der Wert von %2 (%3) ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>line %1: value of %2 (%3) is outside the 32-bit range</source>
        <translation>Zeile %1: Der Wert von %2 (%3) liegt außerhalb des 32-Bit-Bereichs</translation>
    </message>
    <message>
        <source>line %1: humidity of data point %2 (%3) is not a number</source>
        <translation>Zeile %1: Die Feuchte von Datenpunkt %2 (%3) ist keine Zahl</translation>
    </message>
    <message>
        <source>line %1: humidity of data point %2 (%3) is too large for a double</source>
        <translation>Zeile %1: Die Feuchte von Datenpunkt %2 (%3) ist zu groß für eine Gleitkommazahl</translation>
    </message>
    <message>
        <source>line %1: reading %2 of data point %3 (%4) is not a number</source>
        <translation>Zeile %1: Messwert %2 von Datenpunkt %3 (%4) ist keine Zahl</translation>
    </message>
    <message>
        <source>line %1: reading %2 of data point %3 (%4) is too large for a double</source>
        <translation>Zeile %1: Messwert %2 von Datenpunkt %3 (%4) ist zu groß für eine Gleitkommazahl</translation>
    </message>
    <message>
        <source>line %1: blank line in the data-point table (expected a data point or &quot;End of iteration.&quot;)</source>
        <translation>Zeile %1: Leerzeile in der Datenpunkttabelle (erwartet: ein Datenpunkt oder „End of iteration.“)</translation>
    </message>
    <message>
        <source>line %1: data point id %2 is not a number</source>
        <translation>Zeile %1: Die Nummer des Datenpunkts %2 ist keine Zahl</translation>
    </message>
    <message>
        <source>line %1: data point id %2 is outside the 32-bit range</source>
        <translation>Zeile %1: Die Nummer des Datenpunkts %2 liegt außerhalb des 32-Bit-Bereichs</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Could not save the weights file &quot;%1&quot;: %2.</source>
        <translation>Die Gewichtsdatei „%1“ konnte nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>The weights were saved to &quot;%1&quot;, but the model card &quot;%2&quot; could not be: %3.</source>
        <translation>Die Gewichte wurden in „%1“ gespeichert, die Modellkarte „%2“ aber nicht: %3.</translation>
    </message>
    <message>
        <source>the file could not be replaced (%1)</source>
        <translation>die Datei konnte nicht ersetzt werden (%1)</translation>
    </message>
    <message>
        <source>writing failed</source>
        <translation>das Schreiben ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>no permission to write there</source>
        <translation>keine Berechtigung, dort zu schreiben</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>diesen Ordner gibt es nicht</translation>
    </message>
    <message>
        <source>the disk is full (no space left on the device)</source>
        <translation>der Datenträger ist voll (kein Platz mehr auf dem Gerät)</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the path is a folder</source>
        <translation>der Pfad ist ein Ordner</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>ein Teil des Pfads ist kein Ordner</translation>
    </message>
    <message>
        <source>the file name is too long</source>
        <translation>der Dateiname ist zu lang</translation>
    </message>
    <message>
        <source>the file would be larger than the file system or the file size limit allows</source>
        <translation>die Datei wäre größer, als das Dateisystem oder die Dateigrößenbeschränkung erlaubt</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>zu viele offene Dateien</translation>
    </message>
    <message>
        <source>input/output error on the device</source>
        <translation>Ein-/Ausgabefehler auf dem Gerät</translation>
    </message>
    <message>
        <source>a folder of that name is in the way</source>
        <translation>ein Ordner dieses Namens steht im Weg</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>der Ordner „%1“ existiert nicht</translation>
    </message>
    <message>
        <source>Could not open the weights file &quot;%1&quot;: %2.</source>
        <translation>Die Gewichtsdatei „%1“ konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a weights file: %2.</source>
        <translation>Die Datei „%1“ ist keine Gewichtsdatei: %2.</translation>
    </message>
    <message>
        <source>The weights file &apos;%1&apos; cannot be loaded: %2.</source>
        <translation>Die Gewichtsdatei „%1“ kann nicht geladen werden: %2.</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>sie ist leer</translation>
    </message>
    <message>
        <source>it holds binary data, not numbers</source>
        <translation>sie enthält Binärdaten, keine Zahlen</translation>
    </message>
    <message>
        <source>it holds text, not numbers (line %1 has %2)</source>
        <translation>sie enthält Text, keine Zahlen (Zeile %1 enthält %2)</translation>
    </message>
    <message>
        <source>line %1 holds %2 numbers where %3 were expected</source>
        <translation>Zeile %1 enthält %2 Zahlen, wo %3 erwartet wurden</translation>
    </message>
    <message numerus="yes">
        <source>it has %1 lines of numbers, a weights file at least 4</source>
        <translation>
            <numerusform>sie hat %1 Zeile mit Zahlen, eine Gewichtsdatei mindestens 4</numerusform>
            <numerusform>sie hat %1 Zeilen mit Zahlen, eine Gewichtsdatei mindestens 4</numerusform>
        </translation>
    </message>
    <message>
        <source>its first line holds no normalisation values</source>
        <translation>ihre erste Zeile enthält keine Normalisierungswerte</translation>
    </message>
    <message>
        <source>with %1 sensors it needs at least %2 lines, it has %3</source>
        <translation>mit %1 Sensoren braucht sie mindestens %2 Zeilen, sie hat %3</translation>
    </message>
    <message>
        <source>the saved weights file cannot be read back (%1)</source>
        <translation>die gespeicherte Gewichtsdatei lässt sich nicht zurücklesen (%1)</translation>
    </message>
    <message>
        <source>cannot write the file: %1</source>
        <translation>die Datei kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the path holds a NUL character</source>
        <translation>der Pfad enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>es ist ein Gerät, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a pipe (FIFO), not a regular file</source>
        <translation>es ist eine Pipe (FIFO), keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>es ist ein Socket, keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes, more than a report can be</source>
        <translation>sie ist länger als %1 Bytes, mehr, als ein Bericht haben kann</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes, more than a model card can be</source>
        <translation>sie ist länger als %1 Bytes, mehr, als eine Modellkarte haben kann</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes, more than a weights file can be</source>
        <translation>sie ist länger als %1 Bytes, mehr, als eine Gewichtsdatei haben kann</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes, more than a workbook can be</source>
        <translation>sie ist länger als %1 Bytes, mehr, als eine Arbeitsmappe haben kann</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes, more than a summary can be</source>
        <translation>sie ist länger als %1 Bytes, mehr, als eine Zusammenfassung haben kann</translation>
    </message>
    <message>
        <source>it is longer than %1 bytes, more than this file can be</source>
        <translation>sie ist länger als %1 Bytes, mehr, als diese Datei haben kann</translation>
    </message>
    <message>
        <source>the report has %1 sensors, more than the %2 that are read</source>
        <translation>der Bericht hat %1 Sensoren, mehr als die %2, die gelesen werden</translation>
    </message>
    <message>
        <source>the report has more than %1 data points, the most that are read</source>
        <translation>der Bericht hat mehr als %1 Datenpunkte, so viele werden höchstens gelesen</translation>
    </message>
    <message>
        <source>the report has %1 sensors; a worksheet holds at most %2 columns (%3 sensors beside the ID and Humidity columns)</source>
        <translation>der Bericht hat %1 Sensoren; ein Arbeitsblatt fasst höchstens %2 Spalten (%3 Sensoren neben den Spalten ID und Humidity)</translation>
    </message>
    <message>
        <source>the report has more than %1 data points; a worksheet holds at most %2 rows (%3 below the header)</source>
        <translation>der Bericht hat mehr als %1 Datenpunkte; ein Arbeitsblatt fasst höchstens %2 Zeilen (%3 unter der Kopfzeile)</translation>
    </message>
    <message>
        <source>line %1: the data-point lines hold far fewer readings than the %2 sensors of the &quot;Data Points&quot; line; read as 0, the missing ones would take more than %3 times the table&apos;s size in memory</source>
        <translation>Zeile %1: Die Datenpunktzeilen enthalten weit weniger Messwerte als die %2 Sensoren der Zeile „Data Points“; als 0 gelesen, bräuchten die fehlenden mehr als das %3-Fache der Größe der Tabelle im Speicher</translation>
    </message>
    <message>
        <source>the &quot;Data Points&quot; line names %1 sensors over only %2 data-point line(s): their results would take more than %3 times the table&apos;s size in memory</source>
        <translation>die Zeile „Data Points“ nennt %1 Sensoren über nur %2 Datenpunktzeile(n): Ihre Ergebnisse bräuchten mehr als das %3-Fache der Größe der Tabelle im Speicher</translation>
    </message>
    <message>
        <source>the report does not parse: %1</source>
        <translation>der Bericht lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>Cannot list the folder &quot;%1&quot;: %2</source>
        <translation>Der Inhalt des Ordners „%1“ kann nicht aufgelistet werden: %2</translation>
    </message>
    <message>
        <source>Cannot watch &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht beobachtet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is neither a report file nor a folder</source>
        <translation>es ist weder eine Berichtsdatei noch ein Ordner</translation>
    </message>
    <message>
        <source>%1: skipped: %2</source>
        <translation>%1: übersprungen: %2</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a symbolic link that loops</source>
        <translation>eine symbolische Verknüpfung, die im Kreis führt</translation>
    </message>
    <message>
        <source>a symbolic link to nothing</source>
        <translation>eine symbolische Verknüpfung ins Leere</translation>
    </message>
    <message>
        <source>a symbolic link that cannot be followed (%1)</source>
        <translation>eine symbolische Verknüpfung, der nicht gefolgt werden kann (%1)</translation>
    </message>
    <message>
        <source>not a regular file (a pipe, socket or device)</source>
        <translation>keine gewöhnliche Datei (eine Pipe, ein Socket oder ein Gerät)</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Datei oder Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Vorgang nicht zulässig</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Ordner</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Ist kein Ordner</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Ordner nicht leer</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Dateisystem nur lesbar</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>Zu viele offene Dateien im System</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Datei existiert bereits</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Datei zu groß</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Zu viele Ebenen symbolischer Verknüpfungen</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Speicher kann nicht zugewiesen werden</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Gerät oder Ressource belegt</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>Programmdatei belegt</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Gerät oder Adresse nicht vorhanden</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Gerät nicht vorhanden</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Ressource vorübergehend nicht verfügbar</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Ungültiges Argument</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>Veralteter Dateiverweis</translation>
    </message>
    <message>
        <source>Operation not supported</source>
        <translation>Vorgang nicht unterstützt</translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation>Zeitüberschreitung der Verbindung</translation>
    </message>
    <message>
        <source>Value too large for defined data type</source>
        <translation>Wert zu groß für den Datentyp</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>die Datei lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>it is longer than a weights file of the largest network this program builds (%1 sensors, %2 data points and %3 hidden neurons, %4 bytes)</source>
        <translation>sie ist länger als eine Gewichtsdatei des größten Netzes, das dieses Programm baut (%1 Sensoren, %2 Datenpunkte und %3 verdeckte Neuronen, %4 Bytes)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be opened: %2</source>
        <translation>„%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be read: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds no summary: it has no header row</source>
        <translation>„%1“ enthält keine Zusammenfassung: Ihr fehlt die Kopfzeile</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds no summary: it has no column &quot;File&quot;</source>
        <translation>„%1“ enthält keine Zusammenfassung: Ihr fehlt die Spalte „File“</translation>
    </message>
    <message>
        <source>the summary has no column &quot;%1&quot;</source>
        <translation>die Zusammenfassung hat keine Spalte „%1“</translation>
    </message>
    <message>
        <source>its columns for a trend are %1</source>
        <translation>ihre Spalten für einen Trend sind %1</translation>
    </message>
    <message>
        <source>The weights file &quot;%1&quot; has no model card &quot;%2&quot; beside it: the network&apos;s Positive training reports are not known</source>
        <translation>Neben der Gewichtsdatei „%1“ liegt keine Modellkarte „%2“: Die positiven Trainingsberichte des Netzes sind nicht bekannt</translation>
    </message>
    <message>
        <source>The model card &quot;%1&quot; cannot be used (%2) and is ignored: the network&apos;s Positive training reports are not known</source>
        <translation>Die Modellkarte „%1“ ist nicht verwendbar (%2) und wird übergangen: Die positiven Trainingsberichte des Netzes sind nicht bekannt</translation>
    </message>
    <message>
        <source>The model card &quot;%1&quot; describes another weights file (the SHA-256 of &quot;%2&quot; does not match it) and is ignored: the network&apos;s Positive training reports are not known</source>
        <translation>Die Modellkarte „%1“ beschreibt eine andere Gewichtsdatei (die SHA-256 von „%2“ passt nicht zu ihr) und wird übergangen: Die positiven Trainingsberichte des Netzes sind nicht bekannt</translation>
    </message>
    <message>
        <source>The model card &quot;%1&quot; describes a network of %2 sensors, %3 data points and %4 hidden neurons, which is not the network in &quot;%5&quot;, and is ignored: the network&apos;s Positive training reports are not known</source>
        <translation>Die Modellkarte „%1“ beschreibt ein Netz aus %2 Sensoren, %3 Datenpunkten und %4 verdeckten Neuronen, das nicht das Netz in „%5“ ist, und wird übergangen: Die positiven Trainingsberichte des Netzes sind nicht bekannt</translation>
    </message>
    <message>
        <source>the model card of &apos;%1&apos; names no Positive report</source>
        <translation>die Modellkarte von „%1“ nennt keinen positiven Bericht</translation>
    </message>
    <message>
        <source>none of the network&apos;s Positive training reports (%1) is in the summary with a value in &quot;%2&quot;; convert them with the lot to use them as the reference</source>
        <translation>keiner der positiven Trainingsberichte des Netzes (%1) steht mit einem Wert in „%2“ in der Zusammenfassung; wandeln Sie sie mit den anderen Berichten um, um sie als Referenz zu nehmen</translation>
    </message>
    <message>
        <source>the reference holds %1 runs with a value in &quot;%2&quot;; control limits need at least 2</source>
        <translation>Läufe mit einem Wert in „%2“ in der Referenz: %1; Kontrollgrenzen brauchen mindestens 2</translation>
    </message>
    <message>
        <source>every run holds %1 runs with a value in &quot;%2&quot;; control limits need at least 2</source>
        <translation>Läufe mit einem Wert in „%2“: %1; Kontrollgrenzen brauchen mindestens 2</translation>
    </message>
    <message>
        <source>the first %1 runs holds %2 runs with a value in &quot;%3&quot;; control limits need at least 2</source>
        <translation>Läufe mit einem Wert in „%3“ unter den ersten %1 Läufen: %2; Kontrollgrenzen brauchen mindestens 2</translation>
    </message>
    <message>
        <source>the selected runs holds %1 runs with a value in &quot;%2&quot;; control limits need at least 2</source>
        <translation>Läufe mit einem Wert in „%2“ unter den ausgewählten Läufen: %1; Kontrollgrenzen brauchen mindestens 2</translation>
    </message>
    <message>
        <source>the network&apos;s Positive training reports holds %1 runs with a value in &quot;%2&quot;; control limits need at least 2</source>
        <translation>Läufe mit einem Wert in „%2“ unter den positiven Trainingsberichten des Netzes: %1; Kontrollgrenzen brauchen mindestens 2</translation>
    </message>
    <message>
        <source>Outside the limits</source>
        <translation>Außerhalb der Grenzen</translation>
    </message>
    <message>
        <source>2 of 3 beyond 2 sigma</source>
        <translation>2 von 3 jenseits von 2 Sigma</translation>
    </message>
    <message>
        <source>4 of 5 beyond 1 sigma</source>
        <translation>4 von 5 jenseits von 1 Sigma</translation>
    </message>
    <message>
        <source>7 in a row on one side</source>
        <translation>7 in Folge auf einer Seite</translation>
    </message>
    <message>
        <source>6 in a row rising or falling</source>
        <translation>6 in Folge steigend oder fallend</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a workbook: %2</source>
        <translation>„%1“ ist keine Arbeitsmappe: %2</translation>
    </message>
    <message>
        <source>too short for a ZIP archive</source>
        <translation>zu kurz für ein ZIP-Archiv</translation>
    </message>
    <message>
        <source>no ZIP directory</source>
        <translation>kein ZIP-Verzeichnis</translation>
    </message>
    <message>
        <source>too big to read here</source>
        <translation>zu groß, um hier gelesen zu werden</translation>
    </message>
    <message>
        <source>a damaged ZIP directory</source>
        <translation>ein beschädigtes ZIP-Verzeichnis</translation>
    </message>
    <message>
        <source>no worksheet</source>
        <translation>kein Arbeitsblatt</translation>
    </message>
    <message>
        <source>it has no %1</source>
        <translation>ihr fehlt %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: the part %2 is damaged</source>
        <translation>„%1“: Der Teil %2 ist beschädigt</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: the part %2 is too big</source>
        <translation>„%1“: Der Teil %2 ist zu groß</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: the part %2 is compressed in a way this reader does not know</source>
        <translation>„%1“: Der Teil %2 ist auf eine Weise komprimiert, die dieses Programm nicht lesen kann</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: a cell of sheet &quot;%2&quot; names a text that is not there</source>
        <translation>„%1“: Eine Zelle des Blatts „%2“ verweist auf einen Text, den es nicht gibt</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has no sheet &quot;%2&quot;</source>
        <translation>„%1“ hat kein Blatt „%2“</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: sheet &quot;%2&quot; is too sparse to read</source>
        <translation>„%1“: Das Blatt „%2“ ist zu dünn besetzt, um es zu lesen</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <comment>a name quoted in a list of names</comment>
        <translation>„%1“</translation>
    </message>
    <message>
        <source> to </source>
        <comment>between the first and last name of a range</comment>
        <translation> bis </translation>
    </message>
    <message>
        <source> and </source>
        <comment>before the last name of a list</comment>
        <translation> und </translation>
    </message>
    <message>
        <source>No sensor is selected: tick at least one sensor to train.</source>
        <translation>Kein Sensor ist ausgewählt: Haken Sie mindestens einen Sensor an, um zu trainieren.</translation>
    </message>
    <message>
        <source>There are no training reports.</source>
        <translation>Es gibt keine Trainingsberichte.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; is in both the Positive and the Negative list: a report cannot teach the network both verdicts; remove it from one list.</source>
        <translation>Der Bericht „%1“ steht sowohl in der Positiv- als auch in der Negativliste: Ein Bericht kann dem Netz nicht beide Urteile beibringen; entfernen Sie ihn aus einer Liste.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; is in both the Positive and the Negative list (as &quot;%2&quot;, the same bytes): a report cannot teach the network both verdicts; remove it from one list.</source>
        <translation>Der Bericht „%1“ steht sowohl in der Positiv- als auch in der Negativliste (als „%2“, dieselben Bytes): Ein Bericht kann dem Netz nicht beide Urteile beibringen; entfernen Sie ihn aus einer Liste.</translation>
    </message>
    <message>
        <source>Could not read the training report &quot;%1&quot; again for its model card entry: %2</source>
        <translation>Der Trainingsbericht „%1“ konnte für seinen Eintrag in der Modellkarte nicht erneut gelesen werden: %2</translation>
    </message>
    <message>
        <source>Could not read the training report &quot;%1&quot;: %2</source>
        <translation>Der Trainingsbericht „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The training report &quot;%1&quot; has a reading that is not a number at data point %2, %3: a network cannot be trained on it; correct the report or untick that sensor.</source>
        <translation>Der Trainingsbericht „%1“ hat bei Datenpunkt %2, %3, einen Messwert, der keine Zahl ist: Darauf lässt sich kein Netz trainieren; korrigieren Sie den Bericht oder entfernen Sie den Haken dieses Sensors.</translation>
    </message>
    <message>
        <source>The training report &quot;%1&quot; has a reading that is infinite at data point %2, %3: a network cannot be trained on it; correct the report or untick that sensor.</source>
        <translation>Der Trainingsbericht „%1“ hat bei Datenpunkt %2, %3, einen unendlichen Messwert: Darauf lässt sich kein Netz trainieren; korrigieren Sie den Bericht oder entfernen Sie den Haken dieses Sensors.</translation>
    </message>
    <message>
        <source>The first training report &quot;%1&quot; has no data points, so no network can be sized from it.</source>
        <translation>Der erste Trainingsbericht „%1“ hat keine Datenpunkte, daher lässt sich kein Netz danach bemessen.</translation>
    </message>
    <message>
        <source>The training report &quot;%1&quot; has no sensor readings to train on.</source>
        <translation>Der Trainingsbericht „%1“ hat keine Sensormesswerte, auf denen trainiert werden kann.</translation>
    </message>
    <message>
        <source>The training report &quot;%1&quot; has %2 data points, the first report &quot;%3&quot; has %4: all training reports must have the same number of data points.</source>
        <translation>Der Trainingsbericht „%1“ hat %2 Datenpunkte, der erste Bericht „%3“ hat %4: Alle Trainingsberichte müssen gleich viele Datenpunkte haben.</translation>
    </message>
    <message>
        <source>The training report &quot;%1&quot; has %2 readings at data point %3, the first report &quot;%4&quot; has %5: all training reports must have the same sensors.</source>
        <translation>Der Trainingsbericht „%1“ hat %2 Messwerte bei Datenpunkt %3, der erste Bericht „%4“ hat %5: Alle Trainingsberichte müssen dieselben Sensoren haben.</translation>
    </message>
    <message>
        <source>%1 has the same reading at every data point of every training report, so the network cannot tell the reports apart by it: untick it to train.</source>
        <translation>%1 hat an jedem Datenpunkt jedes Trainingsberichts denselben Messwert, daher kann das Netz die Berichte daran nicht unterscheiden: Entfernen Sie seinen Haken, um zu trainieren.</translation>
    </message>
    <message>
        <source>%1 has readings whose mean or deviation is not a finite number (readings too large, or not numbers), so the network cannot be trained on it; untick it to train.</source>
        <translation>%1 hat Messwerte, deren Mittelwert oder Abweichung keine endliche Zahl ist (zu große Messwerte oder keine Zahlen), daher lässt sich das Netz darauf nicht trainieren; entfernen Sie seinen Haken, um zu trainieren.</translation>
    </message>
    <message>
        <source>%1 varies too little over the training reports (its deviation is 0 or too small to divide by), so the network cannot tell the reports apart by it: untick it to train.</source>
        <translation>%1 ändert sich über die Trainingsberichte zu wenig (seine Abweichung ist 0 oder zu klein, um dadurch zu teilen), daher kann das Netz die Berichte daran nicht unterscheiden: Entfernen Sie seinen Haken, um zu trainieren.</translation>
    </message>
    <message>
        <source>The sensor in column %1</source>
        <translation>Der Sensor in Spalte %1</translation>
    </message>
    <message>
        <source>the sensor in column %1</source>
        <translation>den Sensor in Spalte %1</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has %2 data points, the network was trained on reports of %3.</source>
        <translation>Der Bericht „%1“ hat %2 Datenpunkte, das Netz wurde mit Berichten aus %3 trainiert.</translation>
    </message>
    <message>
        <source>The report has %1 data points, the network was trained on reports of %2.</source>
        <translation>Der Bericht hat %1 Datenpunkte, das Netz wurde mit Berichten aus %2 trainiert.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has no BaseLine phase in its header, so its readings cannot be taken relative to their baseline; train with raw inputs to use such reports.</source>
        <translation>Der Bericht „%1“ hat keine BaseLine-Phase in seinem Kopf, daher lassen sich seine Messwerte nicht auf ihre Grundlinie beziehen; trainieren Sie mit Rohwerten als Eingaben, um solche Berichte zu verwenden.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has no humidity column, which the network takes as an input.</source>
        <translation>Der Bericht „%1“ hat keine Feuchtespalte, die das Netz als Eingabe nimmt.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has %2 readings at data point %3 and %4 at the first: its data points must have the same sensors.</source>
        <translation>Der Bericht „%1“ hat %2 Messwerte bei Datenpunkt %3 und %4 beim ersten: Seine Datenpunkte müssen dieselben Sensoren haben.</translation>
    </message>
    <message>
        <source>The report has %1 readings at data point %2 and %3 at the first: its data points must have the same sensors.</source>
        <translation>Der Bericht hat %1 Messwerte bei Datenpunkt %2 und %3 beim ersten: Seine Datenpunkte müssen dieselben Sensoren haben.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has a BaseLine-phase mean of 0 for %2, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.</source>
        <translation>Der Bericht „%1“ hat für %2 einen Mittelwert von 0 in der BaseLine-Phase, daher lassen sich seine Messwerte nicht darauf beziehen; entfernen Sie den Haken dieses Sensors oder trainieren Sie mit Rohwerten als Eingaben.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; has a BaseLine-phase mean of no finite value for %2, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.</source>
        <translation>Der Bericht „%1“ hat für %2 keinen endlichen Mittelwert in der BaseLine-Phase, daher lassen sich seine Messwerte nicht darauf beziehen; entfernen Sie den Haken dieses Sensors oder trainieren Sie mit Rohwerten als Eingaben.</translation>
    </message>
    <message>
        <source>The report has a BaseLine-phase mean of 0 for %1, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.</source>
        <translation>Der Bericht hat für %1 einen Mittelwert von 0 in der BaseLine-Phase, daher lassen sich seine Messwerte nicht darauf beziehen; entfernen Sie den Haken dieses Sensors oder trainieren Sie mit Rohwerten als Eingaben.</translation>
    </message>
    <message>
        <source>The report has a BaseLine-phase mean of no finite value for %1, so its readings cannot be taken relative to it; untick that sensor or train with raw inputs.</source>
        <translation>Der Bericht hat für %1 keinen endlichen Mittelwert in der BaseLine-Phase, daher lassen sich seine Messwerte nicht darauf beziehen; entfernen Sie den Haken dieses Sensors oder trainieren Sie mit Rohwerten als Eingaben.</translation>
    </message>
    <message numerus="yes">
        <source>The network was trained on reports with %1 data points and %2 selected sensors; this report has %3 data points and %4 selected sensors.</source>
        <translation>
            <numerusform>Das Netz wurde mit Berichten aus %1 Datenpunkten und %2 ausgewählten Sensoren trainiert; dieser Bericht hat %3 Datenpunkte und %4 ausgewählten Sensor.</numerusform>
            <numerusform>Das Netz wurde mit Berichten aus %1 Datenpunkten und %2 ausgewählten Sensoren trainiert; dieser Bericht hat %3 Datenpunkte und %4 ausgewählte Sensoren.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The network holds normalisation values for %1 sensors; this report has %2 selected sensors.</source>
        <translation>
            <numerusform>Das Netz enthält Normalisierungswerte für %1 Sensoren; dieser Bericht hat %2 ausgewählten Sensor.</numerusform>
            <numerusform>Das Netz enthält Normalisierungswerte für %1 Sensoren; dieser Bericht hat %2 ausgewählte Sensoren.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The network was trained with %1 sensors, but %2 sensors are ticked. Tick the sensors the network was trained with to normalise the readings.</source>
        <translation>
            <numerusform>Das Netz wurde mit %1 Sensoren trainiert, angehakt ist aber %2. Haken Sie die Sensoren an, mit denen das Netz trainiert wurde, um die Messwerte zu normalisieren.</numerusform>
            <numerusform>Das Netz wurde mit %1 Sensoren trainiert, angehakt sind aber %2. Haken Sie die Sensoren an, mit denen das Netz trainiert wurde, um die Messwerte zu normalisieren.</numerusform>
        </translation>
    </message>
    <message>
        <source>Model is not trained yet, can&apos;t normalize data</source>
        <translation>Das Modell ist noch nicht trainiert, die Daten lassen sich nicht normalisieren</translation>
    </message>
    <message>
        <source>The sensor selection does not fit this report: sensor %1 is not in the report: data point %2 has %3 readings.</source>
        <translation>Die Sensorauswahl passt nicht zu diesem Bericht: Sensor %1 ist nicht im Bericht: Datenpunkt %2 hat %3 Messwerte.</translation>
    </message>
    <message>
        <source>it is not JSON (%1)</source>
        <translation>sie ist kein JSON (%1)</translation>
    </message>
    <message>
        <source>it is not a model card</source>
        <translation>sie ist keine Modellkarte</translation>
    </message>
    <message>
        <source>its format version %1 is not known to this program</source>
        <translation>ihre Formatversion %1 kennt dieses Programm nicht</translation>
    </message>
    <message>
        <source>an object was expected</source>
        <translation>ein Objekt wurde erwartet</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing</source>
        <translation>„%1“ fehlt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a count</source>
        <translation>„%1“ ist keine Anzahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text</source>
        <translation>„%1“ ist kein Text</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a list</source>
        <translation>„%1“ ist keine Liste</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an object</source>
        <translation>„%1“ ist kein Objekt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number</source>
        <translation>„%1“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not true or false</source>
        <translation>„%1“ ist weder true noch false</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a value that is not a number</source>
        <translation>„%1“ enthält einen Wert, der keine Zahl ist</translation>
    </message>
    <message>
        <source>&quot;inputs&quot; has a kind that is not known to this program</source>
        <translation>„inputs“ hat eine Art, die dieses Programm nicht kennt</translation>
    </message>
    <message>
        <source>&quot;inputs&quot; has blocks that do not add up to its data points</source>
        <translation>die Blöcke von „inputs“ ergeben nicht seine Datenpunkte</translation>
    </message>
    <message>
        <source>&quot;input_min&quot; and &quot;input_max&quot; differ in length</source>
        <translation>„input_min“ und „input_max“ sind verschieden lang</translation>
    </message>
    <message>
        <source>&quot;sensors&quot; is not a list of sensors</source>
        <translation>„sensors“ ist keine Liste von Sensoren</translation>
    </message>
    <message>
        <source>&quot;sensors&quot; is not an ascending list of sensor indexes</source>
        <translation>„sensors“ ist keine aufsteigende Liste von Sensorindizes</translation>
    </message>
    <message>
        <source>&quot;label_smoothing&quot; is not a number from 0 to below 0.5</source>
        <translation>„label_smoothing“ ist keine Zahl von 0 bis unter 0,5</translation>
    </message>
    <message>
        <source>a training file&apos;s class is neither Positive nor Negative</source>
        <translation>die Klasse einer Trainingsdatei ist weder Positive noch Negative</translation>
    </message>
    <message>
        <source>&quot;start&quot; is neither &quot;linear fit&quot; nor &quot;random&quot;</source>
        <translation>„start“ ist weder „linear fit“ noch „random“</translation>
    </message>
    <message>
        <source>&quot;linear_penalty&quot; is not a number above 0</source>
        <translation>„linear_penalty“ ist keine Zahl über 0</translation>
    </message>
    <message>
        <source>No report to put on the map</source>
        <translation>Kein Bericht für die Karte</translation>
    </message>
    <message>
        <source>No sensor is selected: the map has no features</source>
        <translation>Kein Sensor ist ausgewählt: Die Karte hat keine Merkmale</translation>
    </message>
    <message>
        <source>%1: the report has no data points</source>
        <translation>%1: Der Bericht hat keine Datenpunkte</translation>
    </message>
    <message>
        <source>%1: the report has %2 sensors, the first one %3 sensors</source>
        <translation>%1: Der Bericht hat %2 Sensoren, der erste %3 Sensoren</translation>
    </message>
    <message>
        <source>%1: the report has no sensor %2 (it has %3 sensors, counted from 0)</source>
        <translation>%1: Der Bericht hat keinen Sensor %2 (er hat %3 Sensoren, von 0 an gezählt)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: out of memory</source>
        <translation>%1: nicht genug Speicher</translation>
    </message>
    <message>
        <source>the principal components could not be computed</source>
        <translation>die Hauptkomponenten ließen sich nicht berechnen</translation>
    </message>
    <message>
        <source>it is the same file as the report &quot;%1&quot;, which is not replaced</source>
        <translation>es ist dieselbe Datei wie der Bericht „%1“, der nicht ersetzt wird</translation>
    </message>
    <message>
        <source>it is the same file as the summary &quot;%1&quot;, which is not replaced</source>
        <translation>es ist dieselbe Datei wie die Zusammenfassung „%1“, die nicht ersetzt wird</translation>
    </message>
    <message>
        <source>it is the same file as the weights file &quot;%1&quot;, which is not replaced</source>
        <translation>es ist dieselbe Datei wie die Gewichtsdatei „%1“, die nicht ersetzt wird</translation>
    </message>
    <message>
        <source>it is a device, not a regular file; nothing is written to it</source>
        <translation>es ist ein Gerät, keine gewöhnliche Datei; es wird nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>it is a pipe (FIFO), not a regular file; nothing is written to it</source>
        <translation>es ist eine Pipe (FIFO), keine gewöhnliche Datei; es wird nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file; nothing is written to it</source>
        <translation>es ist ein Socket, keine gewöhnliche Datei; es wird nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>it is a link to a device, not to a regular file; nothing is written to it</source>
        <translation>es ist eine Verknüpfung auf ein Gerät, nicht auf eine gewöhnliche Datei; es wird nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>it is a link to a pipe (FIFO), not to a regular file; nothing is written to it</source>
        <translation>es ist eine Verknüpfung auf eine Pipe (FIFO), nicht auf eine gewöhnliche Datei; es wird nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>it is a link to a socket, not to a regular file; nothing is written to it</source>
        <translation>es ist eine Verknüpfung auf einen Socket, nicht auf eine gewöhnliche Datei; es wird nichts hineingeschrieben</translation>
    </message>
    <message>
        <source>the link cannot be followed (%1)</source>
        <translation>der Verknüpfung kann nicht gefolgt werden (%1)</translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation>kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder</source>
        <translation>„%1“ ist kein Ordner</translation>
    </message>
    <message>
        <source>the Summary sheet has no room for the features of the last %1 sensors (a worksheet holds 16,384 columns)</source>
        <translation>das Blatt Summary hat keinen Platz für die Merkmale der letzten %1 Sensoren (ein Arbeitsblatt fasst 16.384 Spalten)</translation>
    </message>
    <message>
        <source>the Features sheet holds every sensor</source>
        <translation>das Blatt Features enthält jeden Sensor</translation>
    </message>
    <message>
        <source>%1 header texts are longer than a worksheet cell holds (%2 characters) and cut to fit in the summary: %3</source>
        <translation>%1 Kopftext(e) länger, als eine Zelle eines Arbeitsblatts fasst (%2 Zeichen), und in der Zusammenfassung gekürzt: %3</translation>
    </message>
    <message>
        <source>%1 reports have a date and time that do not read as a date-time, kept as text in the summary&apos;s &quot;Date text&quot; column: %2</source>
        <translation>%1 Bericht(e) mit Datum und Uhrzeit, die sich nicht als Datum mit Uhrzeit lesen lassen, als Text in der Spalte „Date text“ der Zusammenfassung behalten: %2</translation>
    </message>
    <message>
        <source>the table has %1 columns; a worksheet holds at most %2 columns</source>
        <translation>die Tabelle hat %1 Spalten; ein Arbeitsblatt fasst höchstens %2 Spalten</translation>
    </message>
    <message>
        <source>the table has %1 rows and a header row; a worksheet holds at most %2 rows (%3 below the header)</source>
        <translation>die Tabelle hat %1 Zeilen und eine Kopfzeile; ein Arbeitsblatt fasst höchstens %2 Zeilen (%3 unter der Kopfzeile)</translation>
    </message>
    <message>
        <source>the cell at row %1, column %2 holds %3 characters; a worksheet cell holds at most %4</source>
        <translation>die Zelle in Zeile %1, Spalte %2 enthält %3 Zeichen; eine Zelle eines Arbeitsblatts fasst höchstens %4</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>cannot create the file</source>
        <translation>die Datei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot close the file</source>
        <translation>die Datei kann nicht geschlossen werden</translation>
    </message>
    <message>
        <source>cannot name the file</source>
        <translation>die Datei kann nicht benannt werden</translation>
    </message>
    <message>
        <source>cannot flush the file</source>
        <translation>die Datei kann nicht auf die Platte geschrieben werden</translation>
    </message>
    <message>
        <source>cannot replace the file</source>
        <translation>die Datei kann nicht ersetzt werden</translation>
    </message>
    <message>
        <source>cannot write the file</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>could not create a temporary file in the folder</source>
        <translation>im Ordner ließ sich keine vorläufige Datei anlegen</translation>
    </message>
    <message>
        <source>could not start the workbook</source>
        <translation>die Arbeitsmappe ließ sich nicht beginnen</translation>
    </message>
    <message>
        <source>could not write the workbook</source>
        <translation>die Arbeitsmappe ließ sich nicht schreiben</translation>
    </message>
    <message>
        <source>the program is stopping</source>
        <translation>das Programm wird beendet</translation>
    </message>
    <message>
        <source>%1 (none)</source>
        <translation>%1 (keine)</translation>
    </message>
    <message>
        <source>The PDF could not be written to &apos;%1&apos;: %2</source>
        <translation>Das PDF konnte nicht nach „%1“ geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the PDF painter did not start</source>
        <translation>der PDF-Zeichner ließ sich nicht starten</translation>
    </message>
    <message>
        <source>the PDF painter did not finish</source>
        <translation>der PDF-Zeichner ließ sich nicht abschließen</translation>
    </message>
</context>
<context>
    <name>orvane::ui::Application</name>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>There is not enough memory to complete the operation.</source>
        <translation>Für diesen Vorgang reicht der Arbeitsspeicher nicht aus.</translation>
    </message>
</context>
<context>
    <name>orvane::ui::BatchProcessForm</name>
    <message>
        <source>Also write %1 with every report&apos;s features in one table</source>
        <translation>Zusätzlich %1 mit den Merkmalen aller Berichte in einer Tabelle schreiben</translation>
    </message>
    <message>
        <source>After the run, convert each new or changed report of the input folder as it appears, until this is unticked or the window closes</source>
        <translation>Nach dem Lauf jeden neuen oder geänderten Bericht des Eingabeordners umwandeln, sobald er erscheint, bis dieser Haken entfernt oder das Fenster geschlossen wird</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Summary: %1 written</source>
        <translation>Zusammenfassung: %1 geschrieben</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Verdict: %1: %2 (P score %3)</source>
        <translation>Urteil: %1: %2 (P-Wert %3)</translation>
    </message>
    <message>
        <source>Watching: %1 converted, %2 Positive, %3 Negative, %4 failed</source>
        <translation>Beobachtung: %1 umgewandelt, %2 positiv, %3 negativ, %4 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Watching %1</source>
        <translation>Beobachte %1</translation>
    </message>
    <message>
        <source>Computer results for entire directory</source>
        <translation>Ergebnisse für ein ganzes Verzeichnis</translation>
    </message>
    <message>
        <source>Open d&amp;irectory with device reports</source>
        <translation>&amp;Eingabeverzeichnis mit den Geräteberichten öffnen</translation>
    </message>
    <message>
        <source>Open directory where to save res&amp;ults</source>
        <translation>&amp;Ausgabeverzeichnis für die Ergebnisse öffnen</translation>
    </message>
    <message>
        <source>&amp;Network file for the summary&apos;s verdicts (optional)</source>
        <translation>&amp;Netzdatei für die Urteile der Zusammenfassung (optional)</translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation>&amp;Verarbeiten</translation>
    </message>
    <message>
        <source>Write &amp;summary</source>
        <translation>&amp;Zusammenfassung schreiben</translation>
    </message>
    <message>
        <source>&amp;Keep watching</source>
        <translation>Weiter &amp;beobachten</translation>
    </message>
    <message>
        <source>S&amp;top for reports without data points</source>
        <translation>Bei Berichten ohne Datenpunkte anhal&amp;ten</translation>
    </message>
    <message>
        <source>&amp;Open output folder</source>
        <translation>Ausgabe&amp;ordner öffnen</translation>
    </message>
    <message>
        <source>Show t&amp;rends</source>
        <translation>T&amp;rends zeigen</translation>
    </message>
    <message>
        <source>&amp;Input: %1</source>
        <translation>&amp;Eingabe: %1</translation>
    </message>
    <message>
        <source>O&amp;utput: %1</source>
        <translation>&amp;Ausgabe: %1</translation>
    </message>
    <message>
        <source>&amp;Network: %1</source>
        <translation>&amp;Netz: %1</translation>
    </message>
    <message>
        <source>NN dataset (*.nn)|*.nn</source>
        <translation>NN-Datensatz (*.nn)|*.nn</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>positiv</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>negativ</translation>
    </message>
    <message>
        <source>Unclassifiable</source>
        <translation>nicht klassifizierbar</translation>
    </message>
</context>
<context>
    <name>orvane::ui::CurveChartWindow</name>
    <message>
        <source>Curves</source>
        <translation>Kurven</translation>
    </message>
    <message>
        <source>Time (s)</source>
        <translation>Zeit (s)</translation>
    </message>
    <message>
        <source>Sensor value</source>
        <translation>Sensorwert</translation>
    </message>
    <message>
        <source>Draw the same sensors of other reports over these (or drop report files on the window)</source>
        <translation>Dieselben Sensoren anderer Berichte darüber zeichnen (oder Berichtsdateien auf das Fenster ziehen)</translation>
    </message>
    <message>
        <source>These curves show normalised readings; other reports are drawn as read. Show the curves without normalising to compare reports.</source>
        <translation>Diese Kurven zeigen normalisierte Messwerte; andere Berichte werden gezeichnet, wie sie gelesen wurden. Zeigen Sie die Kurven ohne Normalisierung, um Berichte zu vergleichen.</translation>
    </message>
    <message>
        <source>%1 does not have the sensors these curves show.</source>
        <translation>%1 hat die Sensoren dieser Kurven nicht.</translation>
    </message>
    <message>
        <source>Text report (*.txt)|*.txt|Any file (*.*)|*.*</source>
        <translation>Textbericht (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>%1: sensor %2 of the report</source>
        <translation>%1: Sensor %2 des Berichts</translation>
    </message>
    <message>
        <source>Curves - </source>
        <translation>Kurven - </translation>
    </message>
    <message>
        <source>The image could not be written to &apos;%1&apos;.</source>
        <translation>Das Bild konnte nicht nach &apos;%1&apos; geschrieben werden.</translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png</source>
        <translation>PNG-Bild (*.png)|*.png</translation>
    </message>
    <message>
        <source>&amp;Save image</source>
        <translation>Bild &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Add report</source>
        <translation>Bericht &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Difference to the reference</source>
        <translation>&amp;Differenz zur Referenz</translation>
    </message>
    <message>
        <source>the report has no data points</source>
        <translation>der Bericht hat keine Datenpunkte</translation>
    </message>
</context>
<context>
    <name>orvane::ui::Dialogs</name>
    <message>
        <source>%1: no program of this desktop opens it</source>
        <translation>%1: Kein Programm dieses Desktops öffnet es</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>orvane::ui::HelpWindow</name>
    <message>
        <source>User guide</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Orvane PASS/FAIL user guide</source>
        <translation>Orvane PASS/FAIL Benutzerhandbuch</translation>
    </message>
</context>
<context>
    <name>orvane::ui::MainFrm</name>
    <message>
        <source>Welcome text</source>
        <translation>Begrüßungstext</translation>
    </message>
    <message>
        <source>What this program does with a report</source>
        <translation>Was dieses Programm mit einem Bericht macht</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>One entry per sensor of the opened report; the ticked ones are shown and trained on</source>
        <translation>Ein Eintrag je Sensor des geöffneten Berichts; die angehakten werden gezeigt und zum Training verwendet</translation>
    </message>
    <message>
        <source>Recent reports</source>
        <translation>Zuletzt geöffnete Berichte</translation>
    </message>
    <message>
        <source>Opens one of the reports opened last</source>
        <translation>Öffnet einen der zuletzt geöffneten Berichte</translation>
    </message>
    <message>
        <source>The reports marked Positive; Delete removes the selected ones, Ctrl+Z puts them back</source>
        <translation>Die als positiv markierten Berichte; Entf entfernt die ausgewählten, Strg+Z holt sie zurück</translation>
    </message>
    <message>
        <source>The reports marked Negative; Delete removes the selected ones, Ctrl+Z puts them back</source>
        <translation>Die als negativ markierten Berichte; Entf entfernt die ausgewählten, Strg+Z holt sie zurück</translation>
    </message>
    <message>
        <source>Sensor values</source>
        <translation>Sensorwerte</translation>
    </message>
    <message>
        <source>One row per data point: its ID, the ticked sensors&apos; readings and the humidity</source>
        <translation>Eine Zeile je Datenpunkt: seine ID, die Messwerte der angehakten Sensoren und die Feuchte</translation>
    </message>
    <message>
        <source>Calculation results</source>
        <translation>Berechnungsergebnisse</translation>
    </message>
    <message>
        <source>The nine curve features of every sensor of the report, one row each</source>
        <translation>Die neun Kurvenmerkmale jedes Sensors des Berichts, je eine Zeile</translation>
    </message>
    <message>
        <source>Training progress</source>
        <translation>Trainingsfortschritt</translation>
    </message>
    <message>
        <source>Wizard pages</source>
        <translation>Seiten des Assistenten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open report…</source>
        <translation>Bericht &amp;öffnen…</translation>
    </message>
    <message>
        <source>&amp;Recent reports</source>
        <translation>&amp;Zuletzt geöffnete Berichte</translation>
    </message>
    <message>
        <source>&amp;Save table</source>
        <translation>Tabelle &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Trends…</source>
        <translation>&amp;Trends…</translation>
    </message>
    <message>
        <source>&amp;Print / Export PDF…</source>
        <translation>&amp;Drucken / PDF exportieren…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;User guide</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;About Orvane PASS/FAIL</source>
        <translation>&amp;Über Orvane PASS/FAIL</translation>
    </message>
    <message>
        <source>Orvane PASS/FAIL %1

Reads the reports of a gas-sensor array, computes the features of every sensor&apos;s curve and classifies reports with a network trained on reports marked Positive or Negative.

Licence: GPL-3.0-or-later
Qt %2</source>
        <translation>Orvane PASS/FAIL %1

Liest die Berichte eines Gassensor-Arrays, berechnet die Merkmale der Kurve jedes Sensors und klassifiziert Berichte mit einem Netz, das auf als positiv oder negativ markierten Berichten trainiert wurde.

Lizenz: GPL-3.0-or-later
Qt %2</translation>
    </message>
    <message>
        <source>About Orvane PASS/FAIL</source>
        <translation>Über Orvane PASS/FAIL</translation>
    </message>
    <message>
        <source>The user guide workflow.md was not found beside the program (share/doc/orvane).</source>
        <translation>Das Benutzerhandbuch workflow.md wurde neben dem Programm nicht gefunden (share/doc/orvane).</translation>
    </message>
    <message>
        <source>The trained network has not been saved. Exit without saving it?</source>
        <translation>Das trainierte Netz wurde nicht gespeichert. Beenden, ohne es zu speichern?</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>This Orvane PASS/FAIL application was made because no real hardware was available: it is a proof of concept that tests the calculation code which will later be moved onto the real device.</source>
        <translation>Diese Anwendung Orvane PASS/FAIL entstand, weil keine echte Hardware verfügbar war: Sie ist ein Machbarkeitsnachweis, der den Berechnungscode prüft, der später auf das echte Gerät übertragen wird.</translation>
    </message>
    <message>
        <source>With application could be analyzed a report file from the device(like: &apos;Test-report-2806241141.txt&apos;).In the first step, the application will be trying to open and parse it and do next calculations per sensor : </source>
        <translation>Mit der Anwendung lässt sich eine Berichtsdatei des Geräts analysieren (etwa &apos;Test-report-2806241141.txt&apos;). Im ersten Schritt versucht die Anwendung, sie zu öffnen und zu lesen, und berechnet dann je Sensor: </translation>
    </message>
    <message>
        <source>* Finding minimum and maximum values in sensors values </source>
        <translation>* Minimum und Maximum der Sensorwerte </translation>
    </message>
    <message>
        <source>* Calculating &apos;Enclosed trapezoidal area&apos; </source>
        <translation>* &apos;Enclosed trapezoidal area&apos; (eingeschlossene Trapezfläche) </translation>
    </message>
    <message>
        <source>* Calculating &apos;Time to stabilize&apos; </source>
        <translation>* &apos;Time to stabilize&apos; (Zeit bis zur Stabilisierung) </translation>
    </message>
    <message>
        <source>* Calculating &apos;Ratio of standard deviations&apos; </source>
        <translation>* &apos;Ratio of standard deviations&apos; (Verhältnis der Standardabweichungen) </translation>
    </message>
    <message>
        <source>* Calculating &apos;Maximum and minimum gradients&apos;</source>
        <translation>* &apos;Maximum and minimum gradients&apos; (größter und kleinster Gradient)</translation>
    </message>
    <message>
        <source>* Calculating &apos;Smoothness&apos;</source>
        <translation>* &apos;Smoothness&apos; (Glätte)</translation>
    </message>
    <message>
        <source>* Calculating &apos;Curve length&apos;</source>
        <translation>* &apos;Curve length&apos; (Kurvenlänge)</translation>
    </message>
    <message>
        <source>* Calculating &apos;Skewness of curve&apos;</source>
        <translation>* &apos;Skewness of curve&apos; (Schiefe der Kurve)</translation>
    </message>
    <message>
        <source>* Calculating &apos;Surface area to volume ratio (about revolution)&apos;</source>
        <translation>* &apos;Surface area to volume ratio (about revolution)&apos; (Verhältnis von Oberfläche zu Volumen des Rotationskörpers)</translation>
    </message>
    <message>
        <source>The next values will be compared with some relative values, which are next gives an answer, was tested measurement pass or fail</source>
        <translation>Diese Werte werden anschließend mit Vergleichswerten verglichen; daraus ergibt sich, ob die geprüfte Messung bestanden hat (pass) oder nicht (fail)</translation>
    </message>
    <message>
        <source>Open report file</source>
        <translation>Berichtsdatei öffnen</translation>
    </message>
    <message>
        <source>Train neural network</source>
        <translation>Neuronales Netz trainieren</translation>
    </message>
    <message>
        <source>View report results</source>
        <translation>Berichtsergebnisse ansehen</translation>
    </message>
    <message>
        <source>Enter a calculation parameters</source>
        <translation>Berechnungsparameter eingeben</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Neural network results</source>
        <translation>Ergebnisse des neuronalen Netzes</translation>
    </message>
    <message>
        <source>Report: </source>
        <translation>Bericht: </translation>
    </message>
    <message>
        <source>A column of a folder&apos;s summary over the runs, with control limits</source>
        <translation>Eine Spalte der Zusammenfassung eines Ordners über die Läufe, mit Kontrollgrenzen</translation>
    </message>
    <message>
        <source>Code page of reports that are neither UTF-8 nor UTF-16/32, such as those written on a Windows PC</source>
        <translation>Codepage der Berichte, die weder UTF-8 noch UTF-16/32 sind, etwa der auf einem Windows-PC geschriebenen</translation>
    </message>
    <message>
        <source>How the saved workbooks are compressed: fast writes several times faster, small gives files about a sixth smaller</source>
        <translation>Wie die gespeicherten Arbeitsmappen komprimiert werden: schnell schreibt um ein Mehrfaches schneller, klein ergibt etwa ein Sechstel kleinere Dateien</translation>
    </message>
    <message>
        <source>fast</source>
        <translation>schnell</translation>
    </message>
    <message>
        <source>small</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>Training simple neural network</source>
        <translation>Einfaches neuronales Netz trainieren</translation>
    </message>
    <message>
        <source>relative to baseline</source>
        <translation>relativ zur Grundlinie</translation>
    </message>
    <message>
        <source>raw readings</source>
        <translation>Rohmesswerte</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Total profile time:</source>
        <translation>Gesamte Profilzeit:</translation>
    </message>
    <message>
        <source>BaseLine:</source>
        <translation>BaseLine:</translation>
    </message>
    <message>
        <source>Absorb:</source>
        <translation>Absorb:</translation>
    </message>
    <message>
        <source>Acquired data point per second:</source>
        <translation>Erfasste Datenpunkte pro Sekunde:</translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation>Pause:</translation>
    </message>
    <message>
        <source>Desorb:</source>
        <translation>Desorb:</translation>
    </message>
    <message>
        <source>Total data points stored:</source>
        <translation>Gespeicherte Datenpunkte insgesamt:</translation>
    </message>
    <message>
        <source>Flush:</source>
        <translation>Flush:</translation>
    </message>
    <message>
        <source>Wait:</source>
        <translation>Wait:</translation>
    </message>
    <message>
        <source>Sensors count:</source>
        <translation>Anzahl der Sensoren:</translation>
    </message>
    <message>
        <source>Enter a comparable values</source>
        <translation>Vergleichswerte eingeben</translation>
    </message>
    <message>
        <source>Neural network analysis results</source>
        <translation>Analyseergebnisse des neuronalen Netzes</translation>
    </message>
    <message>
        <source>Analysis per sensor</source>
        <translation>Analyse je Sensor</translation>
    </message>
    <message>
        <source>P-Score:</source>
        <translation>P-Wert:</translation>
    </message>
    <message>
        <source>N-Score:</source>
        <translation>N-Wert:</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>No sensor is selected: tick at least one sensor on the first page to show the map.</source>
        <translation>Kein Sensor ist ausgewählt: Haken Sie auf der ersten Seite mindestens einen Sensor an, um die Karte zu zeigen.</translation>
    </message>
    <message>
        <source>Time To Stabilize threshold value couldn&apos;t be parsed</source>
        <translation>Der Schwellenwert der Zeit bis zur Stabilisierung konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Time To Stabilize stable count value couldn&apos;t be parsed</source>
        <translation>Die Mindestzahl stabiler Werte der Zeit bis zur Stabilisierung konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Map %p%</source>
        <translation>Karte %p%</translation>
    </message>
    <message>
        <source>No map: no feature varies across the listed reports.</source>
        <translation>Keine Karte: Kein Merkmal unterscheidet sich zwischen den aufgeführten Berichten.</translation>
    </message>
    <message>
        <source>tick the network&apos;s sensors on the first page to classify with it.</source>
        <translation>haken Sie die Sensoren des Netzes auf der ersten Seite an, um damit zu klassifizieren.</translation>
    </message>
    <message>
        <source>Warning: %1: %2</source>
        <translation>Warnung: %1: %2</translation>
    </message>
    <message>
        <source>P score: </source>
        <translation>P-Wert: </translation>
    </message>
    <message>
        <source>N score: </source>
        <translation>N-Wert: </translation>
    </message>
    <message>
        <source>Wrong threshold
</source>
        <translation>Falscher Schwellenwert
</translation>
    </message>
    <message>
        <source>Opened report doesn&apos;t contains a sensor values</source>
        <translation>Der geöffnete Bericht enthält keine Sensorwerte</translation>
    </message>
    <message>
        <source>
The file &apos;%1&apos; holds neither a report header nor data points; it was not opened.</source>
        <translation>
Die Datei &apos;%1&apos; enthält weder einen Berichtskopf noch Datenpunkte; sie wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>The network was trained with sensors %1; this report has %2 sensors.</source>
        <translation>Das Netz wurde mit den Sensoren %1 trainiert; dieser Bericht hat %2 Sensoren.</translation>
    </message>
    <message>
        <source>Sensors %1 are ticked: the network was trained with them.</source>
        <translation>Die Sensoren %1 sind angehakt: Mit ihnen wurde das Netz trainiert.</translation>
    </message>
    <message>
        <source>The network was trained with sensors %1, but no sensor is ticked: tick its sensors again to classify with it.</source>
        <translation>Das Netz wurde mit den Sensoren %1 trainiert, aber kein Sensor ist angehakt: Haken Sie seine Sensoren wieder an, um damit zu klassifizieren.</translation>
    </message>
    <message>
        <source>The network was trained with sensors %1, but sensors %2 are ticked: tick its sensors again to classify with it.</source>
        <translation>Das Netz wurde mit den Sensoren %1 trainiert, aber die Sensoren %2 sind angehakt: Haken Sie seine Sensoren wieder an, um damit zu klassifizieren.</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> s</translation>
    </message>
    <message>
        <source> p/s</source>
        <translation> Pkt./s</translation>
    </message>
    <message>
        <source> p</source>
        <translation> Pkt.</translation>
    </message>
    <message>
        <source>%1: sensor %2 of the report</source>
        <translation>%1: Sensor %2 des Berichts</translation>
    </message>
    <message>
        <source>File &apos;%1&apos; not found</source>
        <translation>Datei &apos;%1&apos; nicht gefunden</translation>
    </message>
    <message>
        <source>Exception &apos;%1&apos;<byte value="xd"/>
Make a screenshot of this window and send to the developers</source>
        <translation>Ausnahme &apos;%1&apos;<byte value="xd"/>
Machen Sie ein Bildschirmfoto dieses Fensters und senden Sie es an die Entwickler</translation>
    </message>
    <message>
        <source> (normalised)</source>
        <translation> (normalisiert)</translation>
    </message>
    <message>
        <source>The stable count is a whole number, such as 5 (group separators only between whole thousands).</source>
        <translation>Die Mindestzahl stabiler Werte ist eine ganze Zahl, etwa 5 (Tausendertrennzeichen nur zwischen ganzen Tausendern).</translation>
    </message>
    <message>
        <source>Saving %1…</source>
        <translation>Speichere %1…</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert in %1</translation>
    </message>
    <message numerus="yes">
        <source>Removed %n file(s): Ctrl+Z on the list puts them back.</source>
        <translation>
            <numerusform>%n Datei entfernt: Strg+Z in der Liste holt sie zurück.</numerusform>
            <numerusform>%n Dateien entfernt: Strg+Z in der Liste holt sie zurück.</numerusform>
        </translation>
    </message>
    <message>
        <source>Learning rate value couldn&apos;t be parsed</source>
        <translation>Die Lernrate konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cross-validating %p%</source>
        <translation>Kreuzvalidierung %p%</translation>
    </message>
    <message>
        <source>Training %p%</source>
        <translation>Training %p%</translation>
    </message>
    <message>
        <source>No sensor is selected: tick at least one sensor on the first page to train.</source>
        <translation>Kein Sensor ist ausgewählt: Haken Sie auf der ersten Seite mindestens einen Sensor an, um zu trainieren.</translation>
    </message>
    <message>
        <source>No report is opened: open a report on the first page and tick the sensors to train with.</source>
        <translation>Kein Bericht ist geöffnet: Öffnen Sie auf der ersten Seite einen Bericht und haken Sie die Sensoren an, mit denen trainiert werden soll.</translation>
    </message>
    <message>
        <source>Training cancelled: the network held before stays.</source>
        <translation>Training abgebrochen: Das bisherige Netz bleibt.</translation>
    </message>
    <message>
        <source> Train again: every training starts from a new seed.</source>
        <translation> Trainieren Sie erneut: Jedes Training beginnt mit einem neuen Startwert.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Seed: %1</source>
        <translation>Startwert: %1</translation>
    </message>
    <message>
        <source>The network could not be saved to &apos;%1&apos;: %2</source>
        <translation>Das Netz konnte nicht in &apos;%1&apos; gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Open a report first (&quot;Open report&quot; on the first page): a loaded network classifies the opened report at once.</source>
        <translation>Öffnen Sie zuerst einen Bericht („Bericht öffnen“ auf der ersten Seite): Ein geladenes Netz klassifiziert den geöffneten Bericht sofort.</translation>
    </message>
    <message>
        <source>Open dataset</source>
        <translation>Datensatz öffnen</translation>
    </message>
    <message>
        <source>The weights file &apos;%1&apos; could not be opened: %2</source>
        <translation>Die Gewichtsdatei &apos;%1&apos; konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Open a report, and train or open a network, to write the report of its verdict.</source>
        <translation>Öffnen Sie einen Bericht und trainieren oder öffnen Sie ein Netz, um den Bericht über sein Urteil zu schreiben.</translation>
    </message>
    <message>
        <source>Wrong threshold</source>
        <translation>Falscher Schwellenwert</translation>
    </message>
    <message>
        <source>Orvane PASS/FAIL user interface</source>
        <translation>Orvane PASS/FAIL Benutzeroberfläche</translation>
    </message>
    <message>
        <source>Text report (*.txt)|*.txt|Any file (*.*)|*.*</source>
        <translation>Textbericht (*.txt)|*.txt|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>Excel 2007 sheet (*.xlsx)|*.xlsx</source>
        <translation>Excel-2007-Tabelle (*.xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>NN dataset (*.nn)|*.nn</source>
        <translation>NN-Datensatz (*.nn)|*.nn</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Be&amp;enden</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Open report</source>
        <translation>&amp;Bericht öffnen</translation>
    </message>
    <message>
        <source>&amp;Use entire folder</source>
        <translation>Ganzen &amp;Ordner verwenden</translation>
    </message>
    <message>
        <source>&amp;Trends</source>
        <translation>&amp;Trends</translation>
    </message>
    <message>
        <source>Report &amp;code page: </source>
        <translation>Berichts-&amp;Codepage: </translation>
    </message>
    <message>
        <source>&amp;Workbook compression: </source>
        <translation>Arbeitsmappen-&amp;Kompression: </translation>
    </message>
    <message>
        <source>or &amp;open dataset</source>
        <translation>oder Datensatz &amp;öffnen</translation>
    </message>
    <message>
        <source>Show &amp;map</source>
        <translation>&amp;Karte zeigen</translation>
    </message>
    <message>
        <source>List with files marked &amp;Positive (P)</source>
        <translation>Liste der als &amp;Positiv (P) markierten Dateien</translation>
    </message>
    <message>
        <source>List with files marked Ne&amp;gative (N)</source>
        <translation>Liste der als &amp;Negativ (N) markierten Dateien</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Add P file</source>
        <translation>P-Datei hin&amp;zufügen</translation>
    </message>
    <message>
        <source>&amp;Delete P file</source>
        <translation>P-Datei &amp;löschen</translation>
    </message>
    <message>
        <source>Add N f&amp;ile</source>
        <translation>N-Datei h&amp;inzufügen</translation>
    </message>
    <message>
        <source>Dele&amp;te N file</source>
        <translation>N-Datei lö&amp;schen</translation>
    </message>
    <message>
        <source>&amp;Epochs:</source>
        <translation>Epo&amp;chen:</translation>
    </message>
    <message>
        <source>&amp;Learning rate:</source>
        <translation>Lern&amp;rate:</translation>
    </message>
    <message>
        <source>Cross-&amp;validate</source>
        <translation>Kreuz&amp;validieren</translation>
    </message>
    <message>
        <source>&amp;Save dataset (NN dataset)</source>
        <translation>Als NN-D&amp;atensatz speichern</translation>
    </message>
    <message>
        <source>Inp&amp;uts:</source>
        <translation>Ein&amp;gaben:</translation>
    </message>
    <message>
        <source>N&amp;ormalize sensor values</source>
        <translation>Sensorwerte &amp;normalisieren</translation>
    </message>
    <message>
        <source>Show &amp;curves</source>
        <translation>&amp;Kurven zeigen</translation>
    </message>
    <message>
        <source>Time to stablize - &amp;Threshold:</source>
        <translation>Zeit bis zur Stabilisierung - &amp;Schwellenwert:</translation>
    </message>
    <message>
        <source>Time to stabilize - &amp;Minimum stable count:</source>
        <translation>Zeit bis zur Stabilisierung - &amp;Mindestzahl stabiler Werte:</translation>
    </message>
    <message>
        <source>&amp;Save to file</source>
        <translation>In Datei &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Threshold:</source>
        <translation>&amp;Schwellenwert:</translation>
    </message>
    <message>
        <source>&amp;Print / Export PDF</source>
        <translation>Drucken / &amp;PDF exportieren</translation>
    </message>
    <message>
        <source>This report is Negative</source>
        <translation>Dieser Bericht ist negativ</translation>
    </message>
    <message>
        <source>This report is Positive</source>
        <translation>Dieser Bericht ist positiv</translation>
    </message>
    <message>
        <source>This report cannot be classified with this network (its P score is not a number)</source>
        <translation>Dieser Bericht lässt sich mit diesem Netz nicht klassifizieren (sein P-Wert ist keine Zahl)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)|*.pdf</source>
        <translation>PDF-Dokument (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>Sta&amp;rt:</source>
        <translation>Star&amp;t:</translation>
    </message>
    <message>
        <source>from a linear fit</source>
        <translation>aus einer linearen Anpassung</translation>
    </message>
    <message>
        <source>from random weights</source>
        <translation>aus zufälligen Gewichten</translation>
    </message>
</context>
<context>
    <name>orvane::ui::MapChartWindow</name>
    <message>
        <source>Map of reports</source>
        <translation>Karte der Berichte</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Positiv</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Negativ</translation>
    </message>
    <message>
        <source>Opened report</source>
        <translation>Geöffneter Bericht</translation>
    </message>
    <message>
        <source>, the opened report</source>
        <translation>, der geöffnete Bericht</translation>
    </message>
    <message>
        <source>The image could not be written to &apos;%1&apos;.</source>
        <translation>Das Bild konnte nicht nach &apos;%1&apos; geschrieben werden.</translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png</source>
        <translation>PNG-Bild (*.png)|*.png</translation>
    </message>
    <message>
        <source>Excel 2007 sheet (*.xlsx)|*.xlsx</source>
        <translation>Excel-2007-Tabelle (*.xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>&amp;Save image</source>
        <translation>Bild &amp;speichern</translation>
    </message>
    <message>
        <source>Save &amp;table</source>
        <translation>&amp;Tabelle speichern</translation>
    </message>
</context>
<context>
    <name>orvane::ui::TrendChartWindow</name>
    <message>
        <source>Trends</source>
        <translation>Trends</translation>
    </message>
    <message>
        <source>Date-time of the run</source>
        <translation>Datum und Uhrzeit des Laufs</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lauf</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Limits (3 sigma)</source>
        <translation>Grenzen (3 Sigma)</translation>
    </message>
    <message>
        <source>Breaks a rule</source>
        <translation>Verletzt eine Regel</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>Positiv</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>Negativ</translation>
    </message>
    <message>
        <source>Not classified</source>
        <translation>Nicht klassifiziert</translation>
    </message>
    <message>
        <source>All runs</source>
        <translation>Alle Läufe</translation>
    </message>
    <message>
        <source>The first runs</source>
        <translation>Die ersten Läufe</translation>
    </message>
    <message>
        <source>Selected runs (Shift+click)</source>
        <translation>Ausgewählte Läufe (Umschalt+Klick)</translation>
    </message>
    <message>
        <source>The network&apos;s Positive training reports</source>
        <translation>Die positiven Trainingsberichte des Netzes</translation>
    </message>
    <message>
        <source>Hover a point for its file; click it to open the report; Shift+click selects runs.</source>
        <translation>Der Zeiger auf einem Punkt nennt seine Datei; ein Klick öffnet den Bericht; Umschalt+Klick wählt Läufe aus.</translation>
    </message>
    <message>
        <source>Trends - </source>
        <translation>Trends - </translation>
    </message>
    <message>
        <source>Open a summary (summary.xlsx) to draw.</source>
        <translation>Öffnen Sie eine Zusammenfassung (summary.xlsx), um zu zeichnen.</translation>
    </message>
    <message>
        <source>No limits: %1.</source>
        <translation>Keine Grenzen: %1.</translation>
    </message>
    <message>
        <source>Centre %1
Limits %2 to %3
Sigma %4, from %5 reference runs</source>
        <translation>Mitte %1
Grenzen %2 bis %3
Sigma %4, aus %5 Referenzläufen</translation>
    </message>
    <message>
        <source>No point breaks a rule.</source>
        <translation>Kein Punkt verletzt eine Regel.</translation>
    </message>
    <message>
        <source>%1 run(s) without a value left out.</source>
        <translation>%1 Lauf/Läufe ohne Wert ausgelassen.</translation>
    </message>
    <message>
        <source>Some runs have no date-time that reads: the runs are drawn in the summary&apos;s order.</source>
        <translation>Einige Läufe haben kein lesbares Datum mit Uhrzeit: Die Läufe werden in der Reihenfolge der Zusammenfassung gezeichnet.</translation>
    </message>
    <message>
        <source>
Date-time: </source>
        <translation>
Datum und Uhrzeit: </translation>
    </message>
    <message>
        <source>
Verdict: </source>
        <translation>
Urteil: </translation>
    </message>
    <message>
        <source>
Breaks: </source>
        <translation>
Verletzt: </translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; is not beside the summary. Choose the folder with the reports.</source>
        <translation>Der Bericht „%1“ liegt nicht neben der Zusammenfassung. Wählen Sie den Ordner mit den Berichten.</translation>
    </message>
    <message>
        <source>The report &quot;%1&quot; is not in &quot;%2&quot;.</source>
        <translation>Der Bericht „%1“ liegt nicht in „%2“.</translation>
    </message>
    <message>
        <source>The image could not be written to &apos;%1&apos;.</source>
        <translation>Das Bild konnte nicht nach &apos;%1&apos; geschrieben werden.</translation>
    </message>
    <message>
        <source>Summary (*.xlsx *.csv)|*.xlsx;*.csv|Any file (*.*)|*.*</source>
        <translation>Zusammenfassung (*.xlsx *.csv)|*.xlsx;*.csv|Alle Dateien (*.*)|*.*</translation>
    </message>
    <message>
        <source>PNG image (*.png)|*.png|SVG image (*.svg)|*.svg</source>
        <translation>PNG-Bild (*.png)|*.png|SVG-Bild (*.svg)|*.svg</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)|*.csv|Excel 2007 sheet (*.xlsx)|*.xlsx</source>
        <translation>Kommagetrennte Werte (*.csv)|*.csv|Excel-2007-Tabelle (*.xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>NN dataset (*.nn)|*.nn</source>
        <translation>NN-Datensatz (*.nn)|*.nn</translation>
    </message>
    <message>
        <source>&amp;Open summary</source>
        <translation>Zusammenfassung &amp;öffnen</translation>
    </message>
    <message>
        <source>&amp;Save image</source>
        <translation>Bild &amp;speichern</translation>
    </message>
    <message>
        <source>Save &amp;table</source>
        <translation>&amp;Tabelle speichern</translation>
    </message>
    <message>
        <source>&amp;Column:</source>
        <translation>Spa&amp;lte:</translation>
    </message>
    <message>
        <source>&amp;Reference:</source>
        <translation>&amp;Referenz:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has no column to draw: no sensor&apos;s results and no P score</source>
        <translation>&apos;%1&apos; hat keine Spalte zum Zeichnen: weder Ergebnisse eines Sensors noch eine Spalte „P score“</translation>
    </message>
</context>
</TS>
