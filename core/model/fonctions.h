// Small stateless helpers on numbers and texts: locale-proof number reading, the decimal syntax
// check of entry fields, base conversion, rounding up, the little-endian byte fields of the board
// protocol and the key filters of entry fields. None keeps state between calls.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Reads the number a text holds, whatever the user's locale: "," and "." (and the locale's own
// decimal separator) are all the decimal point, blanks and no-break spaces are skipped as digit
// grouping, "+" and "-" are kept, and any other character ends the number. The kept characters
// are then read as sign, digits, "." and digits, stopping at the first one that does not fit.
// Never fails: a text without a number gives 0 ("12abc" gives 12, "1.234,5" gives 1.234, "1e3"
// gives 1). More digits than a double can hold give plus or minus infinity; callers narrow the
// result with the range-checked helpers of core/model/format.h (CSng, CInt, CLng, CByte).
double TexteEnNombre(QStringView valeur);

// Replaces the first "," of the text by "." in the argument itself and returns the changed text.
QString VirguleEnPoint(QString &texte);

// True when the text is a signed decimal number: optional "+" or "-", digits, optional "," or
// "." followed by digits, with at least one digit before or after the separator. A text that
// ends with "," or "." first gets a "0" appended in the argument itself, so "5," becomes "5,0"
// and a lone "," becomes ",0" (both valid). The empty text is not valid.
bool EstNombreDecimalValide(QString &texte);

// The smallest whole number not below x (-Int(-x)): 2.01 gives 3, -2.5 gives -2.
double Plafond(double x);

// Converts a value written in base baseSource into base baseCible (bases of 2 or more).
// Source base 10: the value is read as a number (TexteEnNombre) and rounded half to even.
// Other source bases: below 36 each character is one digit ("A" to "Z" in either case worth
// 10 to 35, any other character read as a decimal number); from base 36 up the digits are
// groups separated by "." (a letter or a decimal number each). The last digit has weight 1.
// Target base 10 gives the decimal text of the integer; other targets give the digits, "A" to
// "Z" for 10 to 35 when the base is below 36, and from base 36 up decimal digit groups joined
// by "." (12345 in base 100 is "1.23.45").
// Empty result: a base below 2, or a value that leaves the signed 32-bit range on the way.
std::optional<int32_t> ConvertirBaseEnEntier(QStringView valeur, int32_t baseSource);
std::optional<QString> ConvertirBase(QStringView valeur, int32_t baseSource, int32_t baseCible);

// Little-endian fields of the board protocol. b3 is below 128 for every count the board uses
// (the result stays positive); a larger b3 wraps to a negative value, two's complement.
int32_t AssemblerOctetsEnLong(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
uint8_t ExtraireOctet0(int32_t x); // bits 0 to 7
uint8_t ExtraireOctet1(int32_t x); // bits 8 to 15
uint8_t ExtraireOctet2(int32_t x); // bits 16 to 23
uint8_t ExtraireOctet3(int32_t x); // bits 24 to 31 (0 to 127 for the positive counts sent)

// Key filters of entry fields: the character code of a key press, changed in place; a key that
// the field does not take becomes 0 (dropped). Backspace (8), Tab (9) and Enter (13) always pass.
void FiltrerToucheDecimale(int16_t &codeTouche);      // digits, ",", "-", "."
void FiltrerToucheEntierPositif(int16_t &codeTouche); // digits
void FiltrerToucheEntier(int16_t &codeTouche);        // digits, "-"
