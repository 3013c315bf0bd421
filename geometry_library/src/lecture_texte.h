// Text scanning shared by the drawing-file readers: whole-line cursor over a file held in
// memory, locale-independent number reading and the caller's name buffer test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mordrix {

// One line of a file. `Contenu` is the line without its line end (a trailing "\r" before the
// "\n" is dropped too) and stops at the first NUL byte, as C string handling of the line would.
// `Brut` is the line as stored, line end included.
struct Ligne
{
    std::string_view Contenu;
    std::string_view Brut;
};

// Walks a text line by line; a line is read whole whatever its length.
class CurseurLignes
{
public:
    explicit CurseurLignes(std::string_view texte, size_t position = 0)
        : texte_(texte), position_(position < texte.size() ? position : texte.size())
    {
    }
    // False at the end of the text.
    bool Lire(Ligne &ligne);
    // Offset of the next line to read (64-bit: files of any size).
    uint64_t Position() const { return position_; }
    bool Fin() const { return position_ >= texte_.size(); }

private:
    std::string_view texte_;
    size_t position_;
};

// A number: [sign] digits [. [digits]] [exponent], or [sign] . digits [exponent]; the exponent is
// "e" or "E", an optional sign and digits. Only finite values; no "inf", "nan" or hex forms.
// "." is the decimal separator whatever the process locale. Reads from texte[0] (no blank
// skipping); on success sets `valeur` and returns the number of characters used, else 0.
size_t LireNombre(std::string_view texte, double &valeur);

// Same after skipping leading white space; the returned count includes the skipped blanks.
size_t LireNombreApresBlancs(std::string_view texte, double &valeur);

// Decimal value of a line as the DXF reader takes it: blanks skipped, 0 when no number starts it.
double ValeurDecimale(std::string_view texte);

// A base-10 integer with an optional sign, saturated to the 32-bit range; blanks skipped first
// when `sauterBlancs`. Returns the characters used (0: no integer).
size_t LireEntier(std::string_view texte, int32_t &valeur, bool sauterBlancs);

// Integer value of a line (group codes, flags, colours): blanks skipped, 0 when none.
int32_t ValeurEntiere(std::string_view texte);

bool EstBlanc(char c);

// Case-insensitive comparison of ASCII text.
bool EgalSansCasse(std::string_view a, std::string_view b);
bool CommenceSansCasse(std::string_view texte, std::string_view debut);

// Length of the caller's name buffer taken as blank: a reader may write a name only when the
// buffer starts with 255 spaces. The test stops at the first other character (its terminating
// NUL included), so a shorter buffer is never read past its end.
constexpr size_t kLongueurNom = 255;
bool NomVierge(const char *nom);

} // namespace mordrix
