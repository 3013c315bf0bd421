// Rounding and fixed-pattern formatting of numbers: the one place where the program narrows a
// number to an integer or writes it with a pattern such as "####0.0".
//
// Rounding family:
//   ArrondiPair      half to even, stays a double (2.5 -> 2, 3.5 -> 4, -2.5 -> -2)
//   CInt, CLng, CByte half to even into a 16-bit, 32-bit or unsigned 8-bit integer
//   CSng             nearest 32-bit float
//   Int              rounds down (floor), stays a double (-2.5 -> -3)
// Every narrowing checks the range after rounding: a value that does not fit, or that is not
// finite, gives an empty optional, which the caller reports as its own failure. Nothing here
// ever performs an out-of-range conversion.
//
// Formatting (FormaterNombre): the patterns use "0" for a digit always written, "#" for a digit
// written only when it matters, and one "." for the decimal position; examples "##0.0",
// "#####0.000000", "####0.0##", "00000", "######". The value is rounded to the number of digit
// places after the "." (none without a "."), halves away from zero, on the exact decimal
// expansion of the stored value: the float 2.675f is 2.67499995..., so it gives "2.67" with
// "0.00", while 0.125 (exact) gives "0.13".
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

double ArrondiPair(double x);
double Int(double x);

std::optional<int16_t> CInt(double x);
std::optional<int32_t> CLng(double x);
std::optional<uint8_t> CByte(double x);
std::optional<float> CSng(double x);

// The value written with the pattern, the separator standing for the pattern's ".".
//   Integer part: every digit of the rounded value, with zeros in front up to the number of "0"
//   before the "."; a zero integer part is not written when the pattern has no "0" there
//   ("#.##" gives ".5" for 0.5, "####" gives "" for 0).
//   Decimals: as many as the pattern has places after the "."; trailing zeros are dropped down to
//   the number of "0" places ("####0.0##": 2.5 -> "2.5", 2.125 -> "2.125", 2.1234 -> "2.123").
//   The separator is written only when at least one decimal follows it.
//   Sign: a leading "-" when the rounded value is not zero ("0.0" gives "0.0" for -0.04).
//   Characters before the first and after the last place of the pattern are copied as they stand.
// Files always use the default "."; screens pass the user's decimal separator where a window
// shows numbers the locale's way (SeparateurDecimalLocal). Non-finite values are written "nan",
// "inf" or "-inf".
QString FormaterNombre(double valeur, QStringView masque, QStringView separateur = u".");

// The decimal separator of the user's locale, for numbers shown on screen.
QString SeparateurDecimalLocal();
