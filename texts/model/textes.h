#pragma once
// The interface texts: the message table, the status texts and the language routines that fill
// them once at start-up. Callers refer to a message or a status text by its number only; the
// wording lives here, one constant table per language.
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

inline constexpr int NbMessagesLangue = 59;
inline constexpr int NbLibelles = 38;

// The message table. Message k (1 to 59) has a text (row 1) and a title (row 2); a caller shows
// a box with the text as prompt and the title as caption, and chooses buttons and icon itself.
// Storage is 0-based inside (element k - 1); every accessor takes the 1-based number.
// Empty until a language routine has run. A number outside 1..59 reads as the empty text, so a
// wrong number shows an empty box rather than crashing.
class TableMessagesLangue
{
public:
    // Makes the table anew: 59 messages, all texts and titles empty.
    void Creer();
    // Stores message k; returns false (and stores nothing) when k is outside the table.
    bool Stocker(int k, const QString &texte, const QString &titre);

    const QString &Texte(int k) const;
    const QString &Titre(int k) const;
    // Row 1 is the text, row 2 the title.
    const QString &operator()(int ligne, int k) const;

    // Number of messages the table holds: 0 before any language routine, then 59.
    int Nombre() const { return static_cast<int>(textes_.size()); }

private:
    std::vector<QString> textes_;
    std::vector<QString> titres_;
};

// The status, hint and label texts, numbered 1 to 38 (stored 0-based inside). Several begin or
// end with a blank, and two hold a line break followed by two blanks: the blanks are part of the
// text. Empty until a language routine has run; a number outside 1..38 reads as the empty text.
class TableLibelles
{
public:
    void Creer();
    bool Stocker(int k, const QString &texte);
    const QString &operator()(int k) const;
    int Nombre() const { return static_cast<int>(textes_.size()); }

private:
    std::vector<QString> textes_;
};

// Program-wide, filled by exactly one language routine at start-up, read-only afterwards.
extern TableMessagesLangue MessagesLangue;
extern TableLibelles Libelles;

// One language's constant texts: UTF-8 literals, line breaks written as CR LF. Message k is
// element k - 1 of Messages, status text k element k - 1 of Libelles. Every language supplies
// all 59 messages and 38 status texts in the same numbering; message 49 is empty in all of them.
struct TexteMessage
{
    const char *Texte;
    const char *Titre;
};

struct TextesLangue
{
    std::array<TexteMessage, NbMessagesLangue> Messages;
    std::array<const char *, NbLibelles> Libelles;
};

// Fills MessagesLangue and Libelles anew from one language's table, in number order.
void RemplirTablesTextes(const TextesLangue &textes);

// The four interface languages. The texts of a language are chosen once per start.
enum class LangueInterface
{
    Francais,
    English,
    Espanol,
    Deutsch,
};

// The routine that the settings value [Parametres] "Langue" chooses, compared exactly (letter
// case included): "USA" and "english" choose English (the routine gets the value to tell the US
// from the UK spelling), "deutsch" German, "espanol" Spanish, "francais" French. Any other
// value, the empty one included, gives no routine: the start-up then shows TexteErreurLangue,
// stores "francais" and runs the French routine.
std::optional<LangueInterface> ChoisirRoutineLangue(const QString &Langue);

inline constexpr char TexteErreurLangue[] =
    "Erreur sur la définition de la langue du logiciel, le français sera utilisé";

// Window texts. A language routine ends by giving the splash window, the settings dialog, the
// vectoriser and the main window their captions and tooltips; those windows live in other
// libraries, so they attach here. The hook receives the language and the settings value (the
// English routine passes "USA" or "english", which differ in one tooltip). No hook: the routine
// only fills the tables.
using CrochetTextesFenetres = std::function<void(LangueInterface, const QString &Langue)>;
void DefinirCrochetTextesFenetres(CrochetTextesFenetres crochet);
// Installs Qt's own translation for the language, then runs the hook, if any: the last step of
// every language routine.
void AppliquerTextesFenetres(LangueInterface langue, const QString &Langue);

// The language routines, run once at start-up: each fills both tables from its language, then
// runs the window hook with its language and the settings value it answers to. The tables keep
// that language until the program ends: a language chosen later applies at the next start.
void ChargerLangueFrancais();
// "english" gives the UK spelling of the window texts, "USA" the US one; the tables are the same.
void ChargerLangueEnglish(const QString &Langue);
void ChargerLangueEspanol();
void ChargerLangueDeutsch();
// The routine of a language, for a caller that holds the choice of ChoisirRoutineLangue; Langue
// is the settings value handed to the window hook.
void ChargerLangueInterface(LangueInterface langue, const QString &Langue);

// Each language's constant texts. French is the reference wording; the others translate it,
// except for the few texts that the program has always worded otherwise in that language.
const TextesLangue &TextesFrancais();
const TextesLangue &TextesEnglish();
const TextesLangue &TextesEspanol();
const TextesLangue &TextesDeutsch();
const TextesLangue &TextesDeLangue(LangueInterface langue);
