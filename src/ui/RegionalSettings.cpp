/*
 * Copies a locale's separators and signs into the number format, which keeps its own default where
 * the locale gives an empty decimal separator or sign.
 */
#include "RegionalSettings.h"

namespace orvane::ui {

RegionalFormat regionalFormatFromLocale(const QLocale& locale) {
    RegionalFormat format;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString negative = locale.negativeSign();
    const QString positive = locale.positiveSign();
    if (!decimal.isEmpty()) format.decimalSeparator = decimal.toStdString();
    // A locale without grouping keeps no separator; parsing then accepts none.
    format.groupSeparator = group.toStdString();
    if (!negative.isEmpty()) format.negativeSign = negative.toStdString();
    if (!positive.isEmpty()) format.positiveSign = positive.toStdString();
    // Built after the sign is settled, so that this text carries the locale's own minus.
    format.negativeInfinitySymbol = format.negativeSign + "Infinity";
    return format;
}

}  // namespace orvane::ui
