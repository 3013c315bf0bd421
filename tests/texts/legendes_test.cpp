// The window texts of the four languages: one table shape, the same controls in the same order
// as the French reference except the tooltips some languages leave to the design, and the
// wordings that must stay exactly as they are, oddities included.
#include "texts/model/legendes.h"
#include "texts/model/legendes_informations.h"
#include "texts/model/legendes_vectorisation.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected texts are UTF-8 bytes written with escapes, so that a test file saved in another
// encoding cannot make a wrong accent pass.
using Cle = std::pair<std::string, int>;

// The languages the tests loop over; a new language must be added here to be covered by them.
constexpr LangueInterface Langues[] = {LangueInterface::Francais, LangueInterface::English,
                                       LangueInterface::Espanol, LangueInterface::Deutsch};

// Names a language in failure messages. French leaves the switch and shares the final return,
// which also serves a value outside the enumeration.
const char *Nom(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::English:
        return "English";
    case LangueInterface::Espanol:
        return "Espanol";
    case LangueInterface::Deutsch:
        return "Deutsch";
    case LangueInterface::Francais:
        break;
    }
    return "Francais";
}

// The tooltips a language leaves to the design of the window.
std::set<Cle> InfoBullesOmises(LangueInterface langue)
{
    // Each entry is a control name and its index. The German set contains the one shared by
    // English and Spanish, which is why a test can go through the German set to cover every
    // omission.
    switch (langue) {
    case LangueInterface::Francais:
        return {};
    case LangueInterface::English:
    case LangueInterface::Espanol:
        return {{"cmdInformation", -1}};
    case LangueInterface::Deutsch:
        break;
    }
    return {{"cmdInformation", -1}, {"cmdEffacerFichier", -1}, {"optOutils", 6}};
}

// Collects the rows of a table in their order, without the controls listed in omises. A row is
// left out by control and index alone, whatever its property, so a caption of an omitted control
// would go too. The pointers lead into the table itself, which must outlive the result.
std::vector<const TexteControle *> Lignes(std::span<const TexteControle> table,
                                          const std::set<Cle> &omises = {})
{
    std::vector<const TexteControle *> lignes;
    for (const TexteControle &t : table)
        if (!omises.count({t.Controle, t.Index}))
            lignes.push_back(&t);
    return lignes;
}

// The row of a control and property in a table, or nullptr.
const TexteControle *Ligne(std::span<const TexteControle> table, const char *controle, int index,
                           ProprieteTexte propriete)
{
    // The name is turned into a std::string so that the characters are compared and not the
    // addresses. The first match wins, so a duplicate row further down would go unnoticed here.
    for (const TexteControle &t : table)
        if (std::string(t.Controle) == controle && t.Index == index && t.Propriete == propriete)
            return &t;
    return nullptr;
}

TEST(LegendesTest, EveryLanguageSetsTheFrenchControlsInTheFrenchOrder)
{
    // One window to compare. The table is reached through a plain function pointer; the lambda
    // below captures nothing, so it converts to the same type as LegendesVectorisationPour.
    struct Fenetre
    {
        const char *nom;
        std::span<const TexteControle> (*table)(LangueInterface);
        bool omissions; // the main window has the per-language omissions
    };
    const Fenetre fenetres[] = {
        {"main window", [](LangueInterface l) { return LegendesPour(l).FenetrePrincipale; }, true},
        {"vectoriser", LegendesVectorisationPour, false},
    };
    for (const Fenetre &f : fenetres) {
        const std::vector<const TexteControle *> francais =
            Lignes(f.table(LangueInterface::Francais));
        for (LangueInterface langue : Langues) {
            SCOPED_TRACE(std::string(f.nom) + " " + Nom(langue));
            const std::set<Cle> omises = f.omissions ? InfoBullesOmises(langue) : std::set<Cle>{};
            // What a language must have is the French table minus its omissions. For French the
            // set is empty, so its table is compared with itself and just the check for empty
            // texts counts.
            const std::vector<const TexteControle *> attendues =
                Lignes(f.table(LangueInterface::Francais), omises);
            const std::vector<const TexteControle *> lignes = Lignes(f.table(langue));
            // Must stop the test on a difference, since the loop below uses the same index in both
            // lists.
            ASSERT_EQ(lignes.size(), attendues.size());
            for (std::size_t i = 0; i < lignes.size(); ++i) {
                EXPECT_STREQ(lignes[i]->Controle, attendues[i]->Controle) << "row " << i;
                EXPECT_EQ(lignes[i]->Index, attendues[i]->Index) << lignes[i]->Controle;
                EXPECT_EQ(lignes[i]->Propriete, attendues[i]->Propriete) << lignes[i]->Controle;
                EXPECT_STRNE(lignes[i]->Texte, "") << lignes[i]->Controle;
            }
        }
    }
}

TEST(LegendesTest, TooltipCountsOfTheMainWindowPerLanguage)
{
    // The counts follow from the omissions: 58 in French, 58 - 1 = 57 in English and Spanish, 58 -
    // 3 = 55 in German. A tooltip added to every language raises all four.
    const std::pair<LangueInterface, std::size_t> cas[] = {
        {LangueInterface::Francais, 58},
        {LangueInterface::English, 57},
        {LangueInterface::Espanol, 57},
        {LangueInterface::Deutsch, 55},
    };
    for (const auto &[langue, nombre] : cas) {
        SCOPED_TRACE(Nom(langue));
        // Rows are counted and their keys are gathered in a set. A control with two tooltips would
        // raise the row count but not the size of the set, so comparing both with the same number
        // reveals duplicates.
        std::set<Cle> infoBulles;
        std::size_t lignes = 0;
        for (const TexteControle &t : LegendesPour(langue).FenetrePrincipale) {
            if (t.Propriete != ProprieteTexte::InfoBulle)
                continue;
            ++lignes;
            infoBulles.insert({t.Controle, t.Index});
        }
        EXPECT_EQ(lignes, nombre);
        EXPECT_EQ(infoBulles.size(), nombre) << "one tooltip per control";
        // The totals alone would accept a table that omits the wrong control, so the omitted ones
        // are looked up by name.
        for (const Cle &omise : InfoBullesOmises(langue))
            EXPECT_EQ(infoBulles.count(omise), 0u) << omise.first << "(" << omise.second << ")";
        // Two tabs, ten title labels and twenty frames in every language.
        EXPECT_EQ(LegendesPour(langue).FenetrePrincipale.size() - lignes, 32u);
    }
}

// The tooltips that some languages leave alone have a design text, so that those controls show
// something in every language.
TEST(LegendesTest, OmittedTooltipsHaveADesignText)
{
    const std::span<const TexteControle> conception = InfoBullesConceptionFenetrePrincipale();
    // The German omissions include those of the other languages, so this loop covers them all.
    for (const Cle &omise : InfoBullesOmises(LangueInterface::Deutsch)) {
        const TexteControle *t =
            Ligne(conception, omise.first.c_str(), omise.second, ProprieteTexte::InfoBulle);
        ASSERT_NE(t, nullptr) << omise.first;
        EXPECT_STRNE(t->Texte, "");
    }
    // The result can be dereferenced without a check: this control is in the German set, and the
    // assertion in the loop would have ended the test had its row been absent.
    EXPECT_STREQ(Ligne(conception, "optOutils", 6, ProprieteTexte::InfoBulle)->Texte,
                 "Premier point d'un trajet");
}

TEST(LegendesTest, QuotedTextsAreKeptByteForByte)
{
    // One expected text, with the three values that identify its row: control, index and property.
    struct Cas
    {
        LangueInterface langue;
        const char *controle;
        int index;
        ProprieteTexte propriete;
        const char *texte;
    };
    constexpr auto I = ProprieteTexte::InfoBulle;
    constexpr auto L = ProprieteTexte::Legende;
    constexpr auto En = LangueInterface::English;
    constexpr auto Es = LangueInterface::Espanol;
    constexpr auto De = LangueInterface::Deutsch;
    // Spaces, spelling and punctuation are part of what is expected: the blanks around the heating
    // titles, the double space in the German replacement text, the closing quote (bytes e2 80 9d)
    // after the Spanish emergency stop. Correcting such a text in the tables makes this test fail.
    const Cas cas[] = {
        {En, "lblTitreChauffe", -1, L, " Heating "},
        {Es, "lblTitreChauffe", -1, L, " Calor "},
        {De, "lblTitreChauffe", -1, L, " Hei\xc3\x9f "},
        {En, "cmdSettings", -1, I, "Settings"},
        {Es, "cmdSettings", -1, I, "Par\xc3\xa1metros"},
        {De, "cmdSettings", -1, I, "Einstellungen"},
        {En, "cmdGestionMatiere", 1, I, "Replace the value of the heating"},
        {Es, "cmdGestionMatiere", 1, I, "Remplazar el valor de calentamiento"},
        {De, "cmdGestionMatiere", 1, I, "Ersetzen des  Heizungs wert"},
        {En, "chkCouleurProfils", -1, I, "Alternate profil colors"},
        {En, "optGoManuel", 0, I, "Throwing motion"},
        {Es, "cmdSTOP", -1, I, "Parada emergencia!\xe2\x80\x9d"},
        {Es, "cmdStopRetourApresReprise", -1, I, "Parada emergencia!\xe2\x80\x9d"},
        {En, "optAnnulerHome", -1, I, "Stop"},
        {Es, "optAnnulerHome", -1, I, "Salir"},
        {De, "optAnnulerHome", -1, I, "Verlassen"},
    };
    for (const Cas &c : cas) {
        const TexteControle *t =
            Ligne(LegendesPour(c.langue).FenetrePrincipale, c.controle, c.index, c.propriete);
        // Ends the test at the first missing row, because the next line reads through the pointer.
        ASSERT_NE(t, nullptr) << Nom(c.langue) << " " << c.controle;
        EXPECT_STREQ(t->Texte, c.texte) << Nom(c.langue) << " " << c.controle;
    }
    // The fixed offsets in all three translations.
    for (LangueInterface langue : {En, Es, De}) {
        const std::span<const TexteControle> table = LegendesPour(langue).FenetrePrincipale;
        const char *decalages[] = {"-0.5mm", "0mm", "0.5mm"};
        // The control indexes start at 1 and the array at 0, so optDecalage(1) is compared with
        // "-0.5mm" and optDecalage(3) with "0.5mm".
        for (int i = 1; i <= 3; ++i)
            EXPECT_STREQ(Ligne(table, "optDecalage", i, I)->Texte, decalages[i - 1])
                << Nom(langue) << " optDecalage(" << i << ")";
    }
    EXPECT_STREQ(Ligne(LegendesVectorisationPour(De), "cmdImporterImage", 1, I)->Texte, "Kleben");
}

TEST(LegendesTest, SplashCaptions)
{
    // The space before the exclamation mark is expected in all four languages, not just in French.
    const std::pair<LangueInterface, const char *> cas[] = {
        {LangueInterface::Francais, "Tarvelo - Bienvenue !"},
        {LangueInterface::English, "Tarvelo - Welcome !"},
        {LangueInterface::Espanol, "Tarvelo - Bienvenido !"},
        {LangueInterface::Deutsch, "Tarvelo - Willkommen !"},
    };
    for (const auto &[langue, titre] : cas)
        EXPECT_STREQ(LegendesPour(langue).TitreAccueil, titre) << Nom(langue);
}

// Only "english" asks for the British spelling, and only of one tooltip.
TEST(LegendesTest, BritishRowsAreOneTooltipOfEnglishAlone)
{
    for (LangueInterface langue : Langues) {
        // The list is separate from the main table, where the same control keeps the spelling
        // "colors"; the row here differs from it by "colours" alone.
        const std::span<const TexteControle> uk = LegendesPour(langue).RoyaumeUni;
        if (langue != LangueInterface::English) {
            EXPECT_TRUE(uk.empty()) << Nom(langue);
            continue;
        }
        // The size is asserted first, since the lines below read element 0.
        ASSERT_EQ(uk.size(), 1u);
        EXPECT_STREQ(uk[0].Controle, "chkCouleurProfils");
        EXPECT_EQ(uk[0].Index, -1);
        EXPECT_EQ(uk[0].Propriete, ProprieteTexte::InfoBulle);
        EXPECT_STREQ(uk[0].Texte, "Alternate profil colours");
    }
    EXPECT_TRUE(VarianteRoyaumeUni(QStringLiteral("english")));
    // The match is exact: another case, a trailing space or an empty name does not select the
    // British variant.
    for (const char *autre : {"USA", "English", "english ", ""})
        EXPECT_FALSE(VarianteRoyaumeUni(QString::fromLatin1(autre))) << "\"" << autre << "\"";
}

TEST(LegendesTest, SettingsDialogTexts)
{
    // Expected texts of the dialog for one language. The translator entries hold just the start of
    // each credit line, up to the colon and its space.
    struct Cas
    {
        LangueInterface langue;
        const char *version, *activer, *titreTraduction;
        std::vector<const char *> traducteurs; // the language names that open the credit lines
    };
    // The German heading is written as two adjacent literals because a hexadecimal escape takes
    // every hex digit that follows: with "b" directly after \x9c, the escape would swallow it. The
    // compiler joins the two parts again.
    const Cas cas[] = {
        {LangueInterface::Francais,
         "Version 1.0.0",
         "Activer le changement de mode",
         "Traduction :",
         {"Anglais : ", "Allemand : ", "Espagnol : "}},
        {LangueInterface::English,
         "Version 1.0.0",
         "Activate",
         "Translation :",
         {"English : ", "German : ", "Spanish : "}},
        {LangueInterface::Espanol,
         "Versi\xc3\xb3n 1.0.0",
         "Activar",
         "Traducci\xc3\xb3n :",
         {"Ingl\xc3\xa9s : ", "Alem\xc3\xa1n : ", "Espa\xc3\xb1ol : "}},
        {LangueInterface::Deutsch,
         "Version1.0.0",
         "Aktivieren",
         "\xc3\x9c"
         "bersetzung :",
         {"Englisch : ", "Deutsch : ", "Spanisch : "}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(Nom(c.langue));
        const LegendesInformations &l = LegendesInformationsPour(c.langue);
        // The spacing before the number comes from each language's prefix, so German gives
        // "Version1.0.0" where the others have a space.
        EXPECT_EQ(TexteVersion(l.PrefixeVersion).toUtf8().toStdString(), c.version);
        EXPECT_STREQ(l.ActiverChangementDeMode, c.activer);
        // The heading, an empty line, then one line per translation.
        const QStringList lignes = QString::fromUtf8(l.Traduction).split(QStringLiteral("\r\n"));
        // Heading, empty line and three credits make five pieces. A line break at the end of the
        // text would add a sixth, empty one and fail here. The assertion also protects the
        // indexing below.
        ASSERT_EQ(lignes.size(), 5);
        EXPECT_EQ(lignes[0].toUtf8().toStdString(), c.titreTraduction);
        EXPECT_TRUE(lignes[1].isEmpty());
        // Credits start at piece 2, after the heading and the empty line. Only their beginning is
        // compared, so whatever follows the language name is free to change.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(lignes[2 + i].startsWith(QString::fromUtf8(c.traducteurs[std::size_t(i)])))
                << lignes[2 + i].toStdString();
        // These texts are merely required not to be empty; the wording is checked for one of them,
        // in Spanish, after the loop.
        for (const char *texte : {l.APropos, l.ModeExpert, l.ModeNormal, l.ModeExpertOption})
            EXPECT_STRNE(texte, "");
    }
    EXPECT_STREQ(LegendesInformationsPour(LangueInterface::Espanol).ModeExpert,
                 "El funcionamiento normal Normal / Experto");
}

TEST(LegendesTest, RecordedLanguageDefaultsToFrench)
{
    // Holds as long as nothing earlier in the same process has recorded another language.
    EXPECT_EQ(LangueLegendes(), LangueInterface::Francais);
    RetenirLangueLegendes(LangueInterface::Deutsch);
    EXPECT_EQ(LangueLegendes(), LangueInterface::Deutsch);
    // The recorded language outlives this test, so French is put back for the tests that follow
    // and for a repeated run in the same process.
    RetenirLangueLegendes(LangueInterface::Francais);
}

} // namespace
