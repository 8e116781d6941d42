#pragma once

#include <QLocale>

#include "table/RegionalFormat.h"

namespace orvane::ui {

// The user's regional number settings of a locale (the window uses QLocale::system()): its
// decimal and group separators and signs. Qt has no symbols of its own for not-a-number and the
// infinities, so those keep the texts of the number text ("NaN", "Infinity", "-Infinity").
RegionalFormat regionalFormatFromLocale(const QLocale& locale);

}  // namespace orvane::ui
