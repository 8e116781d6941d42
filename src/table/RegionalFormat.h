#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The user's regional number settings as a plain value: the window fills it from the system
// locale; the core never reads the process locale. All symbols are UTF-8 text.
struct RegionalFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    // Point as decimal separator, comma as group separator, the symbols above.
    static RegionalFormat invariant();
    // Comma as decimal separator, point as group separator (as in German settings).
    static RegionalFormat decimalComma();

    // A double in the general format of the number text (15 significant digits, E notation
    // outside exponents -4..14) with this format's decimal separator and symbols.
    std::string formatNumber(double value) const;
    void appendNumber(std::string& out, double value) const;
    // Puts this format's decimal separator and negative sign into the finite number text that
    // `out` holds from `start` on (as appendNumber writes it from the text of numberText).
    void localizeNumberText(std::string& out, std::size_t start) const;

    // A real number as typed into a text box: white space around it, a leading sign, group
    // separators only where they group whole thousands ("1.234.567", never "0.3" or "1.23"), one
    // decimal separator, an exponent; or the NaN or infinity symbol as the whole text. Empty
    // text, other characters, misplaced group separators or a value outside the double range
    // give no value.
    std::optional<double> parseDouble(std::string_view text) const;

    // A 32-bit signed integer: white space around it, a leading sign, and group separators only
    // where they group whole thousands ("1.000" under a decimal comma); no decimal separator.
    std::optional<std::int32_t> parseInt32(std::string_view text) const;

    // The sentence a refused number box adds to its message: which decimal separator this
    // format uses, with an example ("This computer uses a comma as decimal separator, as in
    // "0,5".").
    std::string decimalSeparatorNote() const;

    // Default text of a number box written with this format's decimal separator ("1,0" or "1.0"):
    // the integer and fraction digits are given as in "1.0".
    std::string decimalText(std::string_view pointText) const;

    bool operator==(const RegionalFormat&) const = default;
};

}  // namespace orvane
