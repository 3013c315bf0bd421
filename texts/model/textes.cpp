/*
 * Fills the two program-wide text tables from one language's constants and serves them by 1-based
 * number. ChoisirRoutineLangue turns a settings value into a language; ChargerLangueInterface then
 * rebuilds both tables and, last, installs Qt's translation and runs the window hook. The hook is
 * shared state too: it must be attached before a language is loaded to take part in that load.
 */
#include "texts/model/textes.h"

#include "texts/model/traductions_qt.h"

#include <utility>

TableMessagesLangue MessagesLangue;
TableLibelles Libelles;

namespace {

const QString &TexteVide()
{
    // Static because the readers return references, which must stay valid after the call.
    static const QString vide;
    return vide;
}

// Element k - 1 of a 1-based table, or the empty text when k is outside it.
const QString &Lire(const std::vector<QString> &table, int k)
{
    // Tested while k is still signed: for k = 0, the cast of k - 1 would give a huge index. An
    // empty table fails the test for every k.
    if (k < 1 || k > static_cast<int>(table.size())) {
        return TexteVide();
    }
    return table[static_cast<std::size_t>(k - 1)];
}

CrochetTextesFenetres &Crochet()
{
    // Created on first use, so a hook can be attached even while other files' globals are being
    // initialized.
    static CrochetTextesFenetres crochet;
    return crochet;
}

// The settings values a language routine answers to, compared exactly.
struct ValeurLangue
{
    const char *Valeur;
    LangueInterface Langue;
};
constexpr ValeurLangue ValeursReglage[] = {
    {"francais", LangueInterface::Francais}, {"USA", LangueInterface::English},
    {"english", LangueInterface::English},   {"espanol", LangueInterface::Espanol},
    {"deutsch", LangueInterface::Deutsch},
};

// Where each language keeps its texts.
struct RoutineLangue
{
    LangueInterface Langue;
    // A function pointer, so only the chosen language's texts are asked for.
    const TextesLangue &(*Textes)();
};
constexpr RoutineLangue RoutinesLangue[] = {
    {LangueInterface::Francais, TextesFrancais},
    {LangueInterface::English, TextesEnglish},
    {LangueInterface::Espanol, TextesEspanol},
    {LangueInterface::Deutsch, TextesDeutsch},
};

} // namespace

void TableMessagesLangue::Creer()
{
    // Replaces all that an earlier load left. Both vectors get the same size, because Nombre and
    // the range test in Stocker look at textes_ alone.
    textes_.assign(NbMessagesLangue, QString());
    titres_.assign(NbMessagesLangue, QString());
}

bool TableMessagesLangue::Stocker(int k, const QString &texte, const QString &titre)
{
    if (k < 1 || k > Nombre()) {
        return false;
    }
    textes_[static_cast<std::size_t>(k - 1)] = texte;
    titres_[static_cast<std::size_t>(k - 1)] = titre;
    return true;
}

const QString &TableMessagesLangue::Texte(int k) const
{
    return Lire(textes_, k);
}

const QString &TableMessagesLangue::Titre(int k) const
{
    return Lire(titres_, k);
}

const QString &TableMessagesLangue::operator()(int ligne, int k) const
{
    switch (ligne) {
    case 1:
        return Texte(k);
    case 2:
        return Titre(k);
    default:
        return TexteVide();
    }
}

void TableLibelles::Creer()
{
    textes_.assign(NbLibelles, QString());
}

bool TableLibelles::Stocker(int k, const QString &texte)
{
    if (k < 1 || k > Nombre()) {
        return false;
    }
    textes_[static_cast<std::size_t>(k - 1)] = texte;
    return true;
}

const QString &TableLibelles::operator()(int k) const
{
    return Lire(textes_, k);
}

void RemplirTablesTextes(const TextesLangue &textes)
{
    // Creer must come first: Stocker refuses every number while the table is empty.
    MessagesLangue.Creer();
    for (int k = 1; k <= NbMessagesLangue; ++k) {
        const TexteMessage &message = textes.Messages[static_cast<std::size_t>(k - 1)];
        MessagesLangue.Stocker(k, QString::fromUtf8(message.Texte),
                               QString::fromUtf8(message.Titre));
    }
    Libelles.Creer();
    for (int k = 1; k <= NbLibelles; ++k) {
        Libelles.Stocker(k, QString::fromUtf8(textes.Libelles[static_cast<std::size_t>(k - 1)]));
    }
}

std::optional<LangueInterface> ChoisirRoutineLangue(const QString &Langue)
{
    for (const ValeurLangue &valeur : ValeursReglage) {
        if (Langue == QLatin1String(valeur.Valeur)) {
            return valeur.Langue;
        }
    }
    return std::nullopt;
}

const TextesLangue &TextesDeLangue(LangueInterface langue)
{
    for (const RoutineLangue &routine : RoutinesLangue) {
        if (routine.Langue == langue) {
            return routine.Textes();
        }
    }
    // Reached only when no row matches the language; French then stands in.
    return TextesFrancais();
}

void ChargerLangueInterface(LangueInterface langue, const QString &Langue)
{
    // The tables are filled before the window hook runs, so a hook that reads them finds the new
    // language.
    RemplirTablesTextes(TextesDeLangue(langue));
    AppliquerTextesFenetres(langue, Langue);
}

void ChargerLangueFrancais()
{
    ChargerLangueInterface(LangueInterface::Francais, QStringLiteral("francais"));
}

void ChargerLangueEnglish(const QString &Langue)
{
    ChargerLangueInterface(LangueInterface::English, Langue);
}

void ChargerLangueEspanol()
{
    ChargerLangueInterface(LangueInterface::Espanol, QStringLiteral("espanol"));
}

void ChargerLangueDeutsch()
{
    ChargerLangueInterface(LangueInterface::Deutsch, QStringLiteral("deutsch"));
}

void DefinirCrochetTextesFenetres(CrochetTextesFenetres crochet)
{
    // Replaces the former hook, and an empty function detaches it. Nothing runs here: a hook
    // attached after a load waits for the next AppliquerTextesFenetres.
    Crochet() = std::move(crochet);
}

void AppliquerTextesFenetres(LangueInterface langue, const QString &Langue)
{
    // Qt's own texts (box buttons, file dialogs) speak the program's language too.
    InstallerTraductionsQt(langue);
    // Calling an empty std::function would throw, hence the test.
    if (Crochet()) {
        Crochet()(langue, Langue);
    }
}
