/*
 * Checks the interface texts that one loading routine per language writes into two shared global
 * tables, MessagesLangue for messages with a title and Libelles for status texts. A routine
 * overwrites both tables, so a test loads a language first and reads the tables afterwards. Some
 * expectations are literals written here; others come from the source arrays behind TextesLangue,
 * which are indexed from 0 while the tables are numbered from 1, so message k sits at k - 1. A
 * window hook called by the routines is also global, and both fixtures clear it when a test ends.
 */
#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Expected texts are written as UTF-8 bytes with escapes, so a test file saved in another
// encoding cannot make a wrong accent pass. Adjacent literals keep a hex escape from swallowing
// the next letter ("\xa9" "c").
std::string Octets(const QString &texte)
{
    // QString holds UTF-16, so the text is encoded to UTF-8 to match the expected literals.
    // Returning std::string also makes EXPECT_EQ compare contents when the other side is a const
    // char *.
    return texte.toUtf8().toStdString();
}

// Loads French before each test, so the test bodies can read the global tables at once.
class TextesFrancaisTest : public ::testing::Test
{
protected:
    void SetUp() override { ChargerLangueFrancais(); }
    // The hook set by a test captures that test's local variables by reference. Left in place, it
    // would be called by the next load, after those variables are gone.
    void TearDown() override { DefinirCrochetTextesFenetres(nullptr); }
};

TEST_F(TextesFrancaisTest, EveryMessageAndStatusTextIsFilledExceptMessage49)
{
    // ASSERT rather than EXPECT: with a wrong count the loops below would only add dozens of
    // secondary failures.
    ASSERT_EQ(MessagesLangue.Nombre(), 59);
    ASSERT_EQ(Libelles.Nombre(), 38);
    for (int k = 1; k <= 59; ++k) {
        // Number 49 is the single gap: it counts among the 59 entries, but both its text and its
        // title are empty.
        if (k == 49) {
            EXPECT_TRUE(MessagesLangue.Texte(k).isEmpty());
            EXPECT_TRUE(MessagesLangue.Titre(k).isEmpty());
            continue;
        }
        // The first argument selects the part, 1 for the text and 2 for the title, so this form
        // reads the same entries as Texte(k) and Titre(k).
        EXPECT_FALSE(MessagesLangue(1, k).isEmpty()) << "text of message " << k;
        EXPECT_FALSE(MessagesLangue(2, k).isEmpty()) << "title of message " << k;
    }
    for (int k = 1; k <= 38; ++k) {
        EXPECT_FALSE(Libelles(k).isEmpty()) << "status text " << k;
    }
}

// One expected message: its number counted from 1, then its text and title as UTF-8 bytes.
struct CasMessage
{
    int k;
    const char *texte;
    const char *titre;
};

// Compares whole strings, so a changed accent, a lone \n in place of \r\n, or a blank lost before
// a line break fails. Message 3 has such a blank, after "les par les".
TEST_F(TextesFrancaisTest, MessagesKeepAccentsLineBreaksAndQuotesByteForByte)
{
    const CasMessage cas[] = {
        {1,
         "Deux points cons\xc3\xa9"
         "cutifs sont confondus.\r\nImpossible de d\xc3\xa9"
         "finir un d\xc3\xa9"
         "calage.",
         "Calcul impossible."},
        // The board library name is misspelt in this message only; message 7 spells it right.
        {5,
         "Le fichier VexlorComm.dll pr\xc3\xa9sent sur votre ordinateur est trop vieux.\r\n"
         "Tarvelo ne peut pas fonctionner.\r\n"
         "Veuillez t\xc3\xa9l\xc3\xa9"
         "charger la derni\xc3\xa8re version et relancer.",
         "Communication avec la machine impossible"},
        // An empty line between the advice and the question.
        {9,
         "Coupez l'alimentation de la machine avant de quitter le programme.\r\n"
         "V\xc3\xa9rifiez \xc3\xa9galement que votre projet est sauvegard\xc3\xa9.\r\n\r\n"
         "Confirmez-vous la fermeture de l'application ?",
         "Demande de fermeture de Tarvelo"},
        {3,
         "Le fichier \"Tarvelo.ini\" contient des cl\xc3\xa9s qui commencent par "
         "\"NbrPasToOri...\".\r\n"
         "Ces cl\xc3\xa9s ne sont plus valides et vont \xc3\xaa"
         "tre remplac\xc3\xa9"
         "es par les \r\n"
         "nouvelles cl\xc3\xa9s de type \"MmToOri...\" pour que Tarvelo puisse fonctionner "
         "correctement.",
         "Ancienne version du .ini"},
        {38,
         "Faut-il remplacer les valeurs m\xc3\xa9moris\xc3\xa9"
         "e pour cette mati\xc3\xa8re par les valeurs affich\xc3\xa9"
         "es?",
         "Mati\xc3\xa8re"},
        {39,
         "D\xc3\xa9"
         "coupe termin\xc3\xa9"
         "e, fil en position de repos, chauffe coup\xc3\xa9"
         "e.",
         "machine disponible"},
    };
    for (const CasMessage &c : cas) {
        EXPECT_EQ(Octets(MessagesLangue.Texte(c.k)), c.texte) << "text of message " << c.k;
        EXPECT_EQ(Octets(MessagesLangue.Titre(c.k)), c.titre) << "title of message " << c.k;
    }
}

TEST_F(TextesFrancaisTest, StatusTextsKeepTheirBlanksAndLineBreaks)
{
    // Blanks at the ends are part of the expected value: text 10 both begins and ends with one, so
    // a table entry that was trimmed would fail here.
    const std::pair<int, const char *> cas[] = {
        {3, "Angle (\xc2\xb0) :"},
        {5, "S\xc3\xa9lection : "},
        {6,
         " Pas de contour visible. S\xc3\xa9lectionnez un fichier dans la biblioth\xc3\xa8que. "},
        {7, " Pas de contour sous le pointeur. Double-cliquez \r\n"
            "  sur un contour ou faites le glisser dans le bloc."},
        {8,
         " Pas de contour transf\xc3\xa9r\xc3\xa9 dans le bloc. S\xc3\xa9lectionnez un fichier de "
         "la \r\n  biblioth\xc3\xa8que puis double-cliquez sur un contour ou faites-le glisser "
         "ici."},
        {9, "Suivant X : "},
        {10, " mm - Suivant Y : "},
        // Texts that no window shows keep their blanks too.
        {21, "dont "},
        {22, " s. de mise en temp\xc3\xa9rature."},
        {23, "Chauffe : "},
        {25, "Arr\xc3\xaat sur le segment n\xc2\xb0 "},
        {29, "D\xc3\xa9"
             "coupe segment n\xc2\xb0"},
    };
    for (const auto &[k, attendu] : cas) {
        EXPECT_EQ(Octets(Libelles(k)), attendu) << "status text " << k;
    }
}

// Some numbers share a wording but each keeps its own full entry. A change to message 17 therefore
// has to be made in message 52 as well, and likewise for 24 and 44.
TEST_F(TextesFrancaisTest, RepeatedWordingsAreStoredUnderEachNumber)
{
    EXPECT_EQ(MessagesLangue.Texte(17), MessagesLangue.Texte(52));
    EXPECT_EQ(MessagesLangue.Titre(17), MessagesLangue.Titre(52));
    EXPECT_EQ(MessagesLangue.Texte(24), MessagesLangue.Texte(44));
    EXPECT_EQ(MessagesLangue.Titre(24), MessagesLangue.Titre(44));
    EXPECT_EQ(MessagesLangue.Titre(5), MessagesLangue.Titre(7));
    // Messages 5 and 7 share only their title; their texts name the library with different
    // spellings and must stay distinct.
    EXPECT_NE(MessagesLangue.Texte(5), MessagesLangue.Texte(7));
    // Pinning text 14 to a literal gives the two comparisons below a known value; without it,
    // three empty texts would also count as equal.
    EXPECT_EQ(Octets(Libelles(14)), "Position de repos");
    EXPECT_EQ(Libelles(17), Libelles(14));
    EXPECT_EQ(Libelles(27), Libelles(14));
}

TEST_F(TextesFrancaisTest, WindowHookRunsOnceAfterTheTablesAreFilled)
{
    std::vector<std::pair<LangueInterface, QString>> appels;
    QString titreVuParLeCrochet;
    // Set after SetUp has already loaded French, so that load is not recorded and the explicit
    // call below is the only one expected in appels.
    DefinirCrochetTextesFenetres([&](LangueInterface langue, const QString &Langue) {
        appels.emplace_back(langue, Langue);
        titreVuParLeCrochet = MessagesLangue.Titre(55);
    });
    ChargerLangueFrancais();
    // Stops the test if the hook did not run, because appels[0] is read next and would be out of
    // bounds on an empty vector.
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].first, LangueInterface::Francais);
    // The hook gets the language twice, as the enum value and as the settings string. The string
    // matters for English, where one enum value covers both "english" and "USA".
    EXPECT_EQ(appels[0].second, QStringLiteral("francais"));
    EXPECT_EQ(titreVuParLeCrochet, QStringLiteral("Zoom"));
    // Running a routine again rebuilds the tables rather than growing them.
    EXPECT_EQ(MessagesLangue.Nombre(), 59);
    EXPECT_EQ(Libelles.Nombre(), 38);
}

// Works on local tables instead of the global ones, so it needs no fixture and leaves the loaded
// language untouched.
TEST(TablesTextes, EmptyBeforeFillingAndOutOfRangeNumbersReadEmpty)
{
    TableMessagesLangue messages;
    TableLibelles libelles;
    // Before Creer a table has no entries: reading gives an empty string and Stocker reports
    // false, even for number 1, which becomes valid later.
    EXPECT_EQ(messages.Nombre(), 0);
    EXPECT_TRUE(messages.Texte(1).isEmpty());
    EXPECT_FALSE(messages.Stocker(1, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(libelles(1).isEmpty());
    EXPECT_FALSE(libelles.Stocker(1, QStringLiteral("a")));

    // Creer gives the tables their entries, after which Stocker accepts numbers; 59 is tried
    // because it is the last valid message number.
    messages.Creer();
    libelles.Creer();
    EXPECT_TRUE(messages.Stocker(59, QStringLiteral("texte"), QStringLiteral("titre")));
    EXPECT_EQ(messages(1, 59), QStringLiteral("texte"));
    EXPECT_EQ(messages(2, 59), QStringLiteral("titre"));
    // Valid message numbers run from 1 to 59, so 0 and 60 are the nearest misses on each side and
    // -1 covers negative values. A refused store returns false, and reading the same number still
    // gives an empty string.
    for (int k : {0, -1, 60}) {
        EXPECT_FALSE(messages.Stocker(k, QStringLiteral("x"), QStringLiteral("y")));
        EXPECT_TRUE(messages.Texte(k).isEmpty()) << k;
        EXPECT_TRUE(messages.Titre(k).isEmpty()) << k;
    }
    // Here the message number is valid and the part is not: only 1 and 2 select something, so 0
    // and 3 read as empty although entry 59 was filled above.
    EXPECT_TRUE(messages(0, 59).isEmpty());
    EXPECT_TRUE(messages(3, 59).isEmpty());
    // Status texts have their own range, 1 to 38, so 39 is refused here although it is a valid
    // message number.
    for (int k : {0, 39}) {
        EXPECT_FALSE(libelles.Stocker(k, QStringLiteral("x")));
        EXPECT_TRUE(libelles(k).isEmpty()) << k;
    }
}

// The settings value is matched exactly, and an empty optional means that no routine was chosen.
// ChoisirRoutineLangue only reports the choice; these calls load no language.
TEST(ChoixLangue, SettingsValueChoosesTheRoutineExactly)
{
    const std::pair<const char *, std::optional<LangueInterface>> cas[] = {
        {"francais", LangueInterface::Francais},
        {"USA", LangueInterface::English},
        {"english", LangueInterface::English},
        {"espanol", LangueInterface::Espanol},
        {"deutsch", LangueInterface::Deutsch},
        // Letter case, blanks, accents and unknown values choose nothing: French after the
        // error box, with the settings value corrected by the caller.
        {"English", std::nullopt},
        {"usa", std::nullopt},
        {"Francais", std::nullopt},
        {"fran\xc3\xa7"
         "ais",
         std::nullopt},
        {" francais", std::nullopt},
        {"deutsch ", std::nullopt},
        {"", std::nullopt},
        {"italiano", std::nullopt},
    };
    for (const auto &[valeur, attendu] : cas) {
        // The value is decoded as UTF-8 so that the spelling with a cedilla arrives as one
        // accented letter and is refused as a real user entry would be.
        EXPECT_EQ(ChoisirRoutineLangue(QString::fromUtf8(valeur)), attendu) << valeur;
    }
}

// One row per settings value, not per language: the two English rows share Interface, Textes and
// MessagesPropres and differ in Reglage, in the argument their routine passes and in their name.
struct Langue
{
    // Labels failures and is also the key LangueNommee searches for, so renaming a row means
    // renaming it in the case tables too.
    const char *Nom;
    LangueInterface Interface;
    const char *Reglage; // the settings value the routine hands to the window hook
    std::function<void()> Routine;
    // Gives access to the source arrays without loading anything, so tests can compare languages
    // while the global tables hold another one.
    const TextesLangue &(*Textes)();
    // Messages this language words otherwise than the French (quoted as the program has always
    // shown them): their line breaks and blanks need not follow the French ones.
    std::set<int> MessagesPropres;
};

const std::vector<Langue> &ToutesLangues()
{
    // Built once, on the first call, and kept until the program ends; this is why LangueNommee can
    // return a reference into the vector.
    static const std::vector<Langue> langues = {
        {"French",
         LangueInterface::Francais,
         "francais",
         [] { ChargerLangueFrancais(); },
         TextesFrancais,
         {}},
        {"UK English",
         LangueInterface::English,
         "english",
         [] { ChargerLangueEnglish(QStringLiteral("english")); },
         TextesEnglish,
         {4, 6, 9, 38}},
        {"US English",
         LangueInterface::English,
         "USA",
         [] { ChargerLangueEnglish(QStringLiteral("USA")); },
         TextesEnglish,
         {4, 6, 9, 38}},
        {"Spanish",
         LangueInterface::Espanol,
         "espanol",
         [] { ChargerLangueEspanol(); },
         TextesEspanol,
         {4, 6, 12, 38}},
        {"German",
         LangueInterface::Deutsch,
         "deutsch",
         [] { ChargerLangueDeutsch(); },
         TextesDeutsch,
         {4, 6, 38}},
    };
    return langues;
}

const Langue &LangueNommee(const std::string &nom)
{
    for (const Langue &l : ToutesLangues()) {
        if (nom == l.Nom) {
            return l;
        }
    }
    // An unknown name throws, so a misspelt language in a case table fails the test instead of
    // checking some other language.
    throw std::invalid_argument(nom);
}

// What a label lays out: the lines, and whether each begins or ends with a blank.
std::string Disposition(const QString &texte)
{
    std::string forme;
    // Splitting keeps empty parts, so an empty line counts as a line of its own: "a\r\n\r\nb"
    // gives "[][][]", while "a\r\nb" gives "[][]".
    for (const QString &ligne : texte.split(QStringLiteral("\r\n"))) {
        forme += ligne.startsWith(QLatin1Char(' ')) ? "[ " : "[";
        forme += ligne.endsWith(QLatin1Char(' ')) ? " ]" : "]";
    }
    return forme;
}

// Has no SetUp: the tests choose the language themselves, and the French tables are put back
// afterwards.
class Langues : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The hook must go before French is reloaded. In the other order the reload would call a
        // hook whose captured variables ended with the test body.
        DefinirCrochetTextesFenetres(nullptr);
        ChargerLangueFrancais(); // the other suites expect the reference texts
    }
};

TEST_F(Langues, EachRoutineFillsEveryTextOfItsLanguageThenRunsTheWindowHook)
{
    for (const Langue &l : ToutesLangues()) {
        SCOPED_TRACE(l.Nom);
        // Declared inside the loop so that the count restarts for each language; the check below
        // then means one hook call per routine.
        std::vector<std::pair<LangueInterface, QString>> appels;
        QString texteVuParLeCrochet;
        DefinirCrochetTextesFenetres([&](LangueInterface langue, const QString &Langue) {
            appels.emplace_back(langue, Langue);
            // Reads the global table while the hook is running. If the hook ran before the
            // filling, this would still hold the previous language's message, and the comparison
            // below would fail wherever the two differ.
            texteVuParLeCrochet = MessagesLangue.Texte(1);
        });
        l.Routine();
        ASSERT_EQ(appels.size(), 1u);
        EXPECT_EQ(appels[0].first, l.Interface);
        EXPECT_EQ(appels[0].second, QLatin1String(l.Reglage));
        // Messages[0] is message 1, because the source arrays count from 0.
        EXPECT_EQ(Octets(texteVuParLeCrochet), l.Textes().Messages[0].Texte)
            << "the tables are filled before the windows take their texts";

        ASSERT_EQ(MessagesLangue.Nombre(), 59);
        ASSERT_EQ(Libelles.Nombre(), 38);
        for (int k = 1; k <= 59; ++k) {
            // The shift by one applies to all numbers, including the gap: message 49 is
            // Messages[48].
            const auto &attendu = l.Textes().Messages[std::size_t(k - 1)];
            EXPECT_EQ(Octets(MessagesLangue.Texte(k)), attendu.Texte) << "message " << k;
            EXPECT_EQ(Octets(MessagesLangue.Titre(k)), attendu.Titre) << "message " << k;
            // Comparing with k == 49 checks both directions at once: the text must be empty for 49
            // and must not be empty for the other 58 numbers.
            EXPECT_EQ(MessagesLangue.Texte(k).isEmpty(), k == 49) << "text of message " << k;
            EXPECT_EQ(MessagesLangue.Titre(k).isEmpty(), k == 49) << "title of message " << k;
            // A byte that is not UTF-8 reads as the replacement character.
            EXPECT_FALSE(MessagesLangue.Texte(k).contains(QChar::ReplacementCharacter)) << k;
            EXPECT_FALSE(MessagesLangue.Titre(k).contains(QChar::ReplacementCharacter)) << k;
        }
        for (int k = 1; k <= 38; ++k) {
            EXPECT_EQ(Octets(Libelles(k)), l.Textes().Libelles[std::size_t(k - 1)]) << k;
            EXPECT_FALSE(Libelles(k).isEmpty()) << "status text " << k;
            EXPECT_FALSE(Libelles(k).contains(QChar::ReplacementCharacter)) << k;
        }
    }
}

TEST_F(Langues, UkAndUsEnglishFillIdenticalTables)
{
    ChargerLangueEnglish(QStringLiteral("english"));
    // Kept as separate objects because the next load refills the globals. With references, the
    // loops would compare the US tables with themselves.
    const TableMessagesLangue messagesUk = MessagesLangue;
    const TableLibelles libellesUk = Libelles;
    ChargerLangueEnglish(QStringLiteral("USA"));
    for (int k = 1; k <= 59; ++k) {
        EXPECT_EQ(MessagesLangue.Texte(k), messagesUk.Texte(k)) << k;
        EXPECT_EQ(MessagesLangue.Titre(k), messagesUk.Titre(k)) << k;
    }
    for (int k = 1; k <= 38; ++k) {
        EXPECT_EQ(Libelles(k), libellesUk(k)) << k;
    }
}

// Like CasMessage, with the language added. Langue must equal a Nom in ToutesLangues, since it is
// passed to LangueNommee.
struct CasMessageLangue
{
    const char *Langue;
    int k;
    const char *Texte;
    const char *Titre;
};

// The numbers listed in MessagesPropres are exempt from the layout comparison with French, so
// their exact wording is pinned here instead. An English case needs only one of the two variants,
// as both fill identical tables. Adding a number to MessagesPropres calls for a case here too.
TEST_F(Langues, MessagesWordedOtherwiseAreKeptByteForByte)
{
    const CasMessageLangue cas[] = {
        // Begins with a blank, and speaks of heating where the French speaks of any value.
        {"UK English", 4,
         " The heating value with a stored material exceeds the maximum value possible on the "
         "machine.\r\nThe heater is set to the maximum value.",
         "Excessive heating"},
        {"Spanish", 4,
         "El valor de calentamiento memorizado con una materia, sobrepasa el valor m\xc3\xa1ximo "
         "posible de la maquina.\r\nEl calentamiento ser\xc3\xa1 sujeto al valor m\xc3\xa1ximo.",
         "Calentamiento demasiado alto"},
        {"German", 4,
         "Der Heizwert mit einer gespeicherten Materialien \xc3\xbc"
         "berschreitet dem h\xc3\xb6"
         "chst m\xc3\xb6glichen Wert der Maschine.\r\nDie Heizung wird auf den maximalen Wert "
         "geklemmt werden.",
         "Heizung zu hoch"},
        {"US English", 6,
         "Bad initialization of the USB interface\r\nAccess to cutting functions may be "
         "impossible",
         "Problem initializing interpolation."},
        {"Spanish", 6,
         "El arranque del interface USB da problemas\r\nEl acceso a las funciones de recorte "
         "puede no hacerse",
         "Problema de arranque del interpolador."},
        {"German", 6,
         "Die Initialisierung der USB-Schnittstelle ist problematisch.\r\nZugang zu Schneide "
         "Funktionen unter Umst\xc3\xa4nden nicht m\xc3\xb6glich",
         "Problem der Initialisierung der Interpolation."},
        {"UK English", 9,
         "Disconnect power suply from the machine before exiting the program.\r\nAlso make sure "
         "your project is saved\r\n\r\nEXIT ?",
         "Closing Tarvelo"},
        // Names another separator than the colon of the other languages.
        {"Spanish", 12,
         "Extensi\xc3\xb3n del fichero no valida. Tarvelo solo abre los .zpj, .dxf, .dat, .plt, "
         ".eps (y .txt con las coordenadas de los puntos y coma separados).",
         "Apertura imposible"},
        {"US English", 38, "Should the values in memory by the values shown?", "Material"},
        {"Spanish", 38, "Si los valores de la memoria por los valores se muestra?", "Material"},
        {"German", 38, "Sollten die Werte im Speicher von der dargestellten Werte?", "Materie"},
        // The board library keeps its names, the misspelt one of message 5 included.
        {"German", 5,
         "Die Datei VexlorComm.dll auf Ihrem Computer ist zu alt.\r\nTarvelo kann nicht "
         "arbeiten.\r\nBitte laden Sie die neueste Version herunter und starten Sie neu.",
         "Keine Verbindung zur Maschine"},
    };
    for (const CasMessageLangue &c : cas) {
        // The routine runs again for each case because the tables hold one language at a time and
        // the cases are grouped by message, not by language.
        LangueNommee(c.Langue).Routine();
        EXPECT_EQ(Octets(MessagesLangue.Texte(c.k)), c.Texte) << c.Langue << " message " << c.k;
        EXPECT_EQ(Octets(MessagesLangue.Titre(c.k)), c.Titre) << c.Langue << " message " << c.k;
    }
}

// These names refer to files, keys and a folder, so a translation must carry them over unchanged.
// Only their presence is checked; the surrounding sentence is free.
TEST_F(Langues, BoardLibraryAndProgramNamesStayTheSameInEveryLanguage)
{
    for (const Langue &l : ToutesLangues()) {
        l.Routine();
        // Message 5 must contain the spelling with two m's and message 7 the one with a single m,
        // so unifying the two spellings would break one of these checks.
        EXPECT_TRUE(MessagesLangue.Texte(5).contains(QStringLiteral("VexlorComm.dll"))) << l.Nom;
        EXPECT_TRUE(MessagesLangue.Texte(7).contains(QStringLiteral("VexlorCom.dll"))) << l.Nom;
        // The quotation marks belong to the searched string, so replacing them with a language's
        // own quote style would fail as well.
        for (const char *nom : {"\"Tarvelo.ini\"", "\"NbrPasToOri...\"", "\"MmToOri...\""}) {
            EXPECT_TRUE(MessagesLangue.Texte(3).contains(QLatin1String(nom))) << l.Nom << nom;
        }
        EXPECT_TRUE(MessagesLangue.Texte(2).contains(QStringLiteral("\\Bibliotheque"))) << l.Nom;
    }
}

// Spellings such as "bewehgt" and "heitzt" are expected exactly as they stand; changing the German
// table means changing these literals with it.
TEST_F(Langues, GermanStatusTextsWordedOtherwiseAreKeptByteForByte)
{
    ChargerLangueDeutsch();
    const std::pair<int, const char *> cas[] = {
        {2, "Ausw\xc3\xa4hlen per Klick oder per Frame. Verwenden Sie die Strg-Taste f\xc3\xbcr "
            "Mehrfachauswahl."},
        {9, "N\xc3\xa4"
            "chste X : "},
        {10, " mm - N\xc3\xa4"
             "chste Y : "},
        {18, "Der Draht bewehgt sich"},
        {19, "Der Draht heitzt auf"},
        {20, "Draht in temperatur setzen"},
    };
    for (const auto &[k, attendu] : cas) {
        EXPECT_EQ(Octets(Libelles(k)), attendu) << "status text " << k;
    }
}

// A label lays out a text by its line breaks and by the blanks at either end of each line: a
// translation that drops them runs words together on screen.
TEST_F(Langues, TranslationsKeepTheLineBreaksAndBlanksOfTheFrench)
{
    // Reads the source arrays directly, so no routine has to run. The French row is compared with
    // itself and passes.
    const TextesLangue &francais = TextesFrancais();
    for (const Langue &l : ToutesLangues()) {
        for (int k = 1; k <= 59; ++k) {
            // Messages worded freely in this language may break their lines elsewhere, so they are
            // left out here.
            if (l.MessagesPropres.count(k) != 0) {
                continue;
            }
            const auto i = std::size_t(k - 1);
            EXPECT_EQ(Disposition(QString::fromUtf8(l.Textes().Messages[i].Texte)),
                      Disposition(QString::fromUtf8(francais.Messages[i].Texte)))
                << l.Nom << " message " << k;
        }
        // Status texts have no list of exceptions: the layout of all 38 must match the French in
        // every language.
        for (int k = 1; k <= 38; ++k) {
            const auto i = std::size_t(k - 1);
            EXPECT_EQ(Disposition(QString::fromUtf8(l.Textes().Libelles[i])),
                      Disposition(QString::fromUtf8(francais.Libelles[i])))
                << l.Nom << " status text " << k;
        }
    }
}

// Catches a French text left behind in another language's table.
TEST_F(Langues, EveryOtherLanguageTranslatesEveryText)
{
    const TextesLangue &francais = TextesFrancais();
    const std::set<int> titresCommuns = {55}; // "Zoom" is the word in every language
    for (const Langue &l : ToutesLangues()) {
        // French has to be skipped, since it would be compared with itself and fail on every text.
        if (l.Interface == LangueInterface::Francais) {
            continue;
        }
        for (int k = 1; k <= 59; ++k) {
            // Message 49 is empty in all the languages, so it would look like an untranslated
            // text.
            if (k == 49) {
                continue;
            }
            const auto i = std::size_t(k - 1);
            // The array entries are C strings, so EXPECT_STRNE is needed: it compares characters,
            // whereas EXPECT_NE would compare addresses and pass even for identical texts.
            EXPECT_STRNE(l.Textes().Messages[i].Texte, francais.Messages[i].Texte)
                << l.Nom << " message " << k;
            // Only the title is excused for the shared numbers; the text of message 55 must still
            // differ. A further word that is the same in French belongs in titresCommuns.
            if (titresCommuns.count(k) == 0) {
                EXPECT_STRNE(l.Textes().Messages[i].Titre, francais.Messages[i].Titre)
                    << l.Nom << " title of message " << k;
            }
        }
        for (int k = 1; k <= 38; ++k) {
            const auto i = std::size_t(k - 1);
            EXPECT_STRNE(l.Textes().Libelles[i], francais.Libelles[i])
                << l.Nom << " status text " << k;
        }
    }
}

// Extends the French check on repeated wordings to the other languages. Only equality is tested,
// so a translation may choose its own words as long as it changes all the numbers of a group
// together.
TEST_F(Langues, EveryLanguageStoresItsRepeatedWordingsUnderEachNumber)
{
    for (const Langue &l : ToutesLangues()) {
        l.Routine();
        EXPECT_EQ(MessagesLangue.Texte(17), MessagesLangue.Texte(52)) << l.Nom;
        EXPECT_EQ(MessagesLangue.Titre(17), MessagesLangue.Titre(52)) << l.Nom;
        EXPECT_EQ(MessagesLangue.Texte(24), MessagesLangue.Texte(44)) << l.Nom;
        EXPECT_EQ(MessagesLangue.Titre(24), MessagesLangue.Titre(44)) << l.Nom;
        EXPECT_EQ(MessagesLangue.Titre(5), MessagesLangue.Titre(7)) << l.Nom;
        EXPECT_EQ(Libelles(17), Libelles(14)) << l.Nom;
        EXPECT_EQ(Libelles(27), Libelles(14)) << l.Nom;
    }
}

} // namespace
