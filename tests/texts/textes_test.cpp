#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected texts are written as UTF-8 bytes with escapes, so a test file saved in another
// encoding cannot make a wrong accent pass. Adjacent literals keep a hex escape from swallowing
// the next letter ("\xa9" "c").
std::string Octets(const QString &texte)
{
    return texte.toUtf8().toStdString();
}

class TextesFrancaisTest : public ::testing::Test
{
protected:
    void SetUp() override { ChargerLangueFrancais(); }
    void TearDown() override { DefinirCrochetTextesFenetres(nullptr); }
};

TEST_F(TextesFrancaisTest, EveryMessageAndStatusTextIsFilledExceptMessage49)
{
    ASSERT_EQ(MessagesLangue.Nombre(), 59);
    ASSERT_EQ(Libelles.Nombre(), 38);
    for (int k = 1; k <= 59; ++k) {
        if (k == 49) {
            EXPECT_TRUE(MessagesLangue.Texte(k).isEmpty());
            EXPECT_TRUE(MessagesLangue.Titre(k).isEmpty());
            continue;
        }
        EXPECT_FALSE(MessagesLangue(1, k).isEmpty()) << "text of message " << k;
        EXPECT_FALSE(MessagesLangue(2, k).isEmpty()) << "title of message " << k;
    }
    for (int k = 1; k <= 38; ++k) {
        EXPECT_FALSE(Libelles(k).isEmpty()) << "status text " << k;
    }
}

struct CasMessage
{
    int k;
    const char *texte;
    const char *titre;
};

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

TEST_F(TextesFrancaisTest, RepeatedWordingsAreStoredUnderEachNumber)
{
    EXPECT_EQ(MessagesLangue.Texte(17), MessagesLangue.Texte(52));
    EXPECT_EQ(MessagesLangue.Titre(17), MessagesLangue.Titre(52));
    EXPECT_EQ(MessagesLangue.Texte(24), MessagesLangue.Texte(44));
    EXPECT_EQ(MessagesLangue.Titre(24), MessagesLangue.Titre(44));
    EXPECT_EQ(MessagesLangue.Titre(5), MessagesLangue.Titre(7));
    EXPECT_NE(MessagesLangue.Texte(5), MessagesLangue.Texte(7));
    EXPECT_EQ(Octets(Libelles(14)), "Position de repos");
    EXPECT_EQ(Libelles(17), Libelles(14));
    EXPECT_EQ(Libelles(27), Libelles(14));
}

TEST_F(TextesFrancaisTest, WindowHookRunsOnceAfterTheTablesAreFilled)
{
    std::vector<std::pair<LangueInterface, QString>> appels;
    QString titreVuParLeCrochet;
    DefinirCrochetTextesFenetres([&](LangueInterface langue, const QString &Langue) {
        appels.emplace_back(langue, Langue);
        titreVuParLeCrochet = MessagesLangue.Titre(55);
    });
    ChargerLangueFrancais();
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].first, LangueInterface::Francais);
    EXPECT_EQ(appels[0].second, QStringLiteral("francais"));
    EXPECT_EQ(titreVuParLeCrochet, QStringLiteral("Zoom"));
    // Running a routine again rebuilds the tables rather than growing them.
    EXPECT_EQ(MessagesLangue.Nombre(), 59);
    EXPECT_EQ(Libelles.Nombre(), 38);
}

TEST(TablesTextes, EmptyBeforeFillingAndOutOfRangeNumbersReadEmpty)
{
    TableMessagesLangue messages;
    TableLibelles libelles;
    EXPECT_EQ(messages.Nombre(), 0);
    EXPECT_TRUE(messages.Texte(1).isEmpty());
    EXPECT_FALSE(messages.Stocker(1, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(libelles(1).isEmpty());
    EXPECT_FALSE(libelles.Stocker(1, QStringLiteral("a")));

    messages.Creer();
    libelles.Creer();
    EXPECT_TRUE(messages.Stocker(59, QStringLiteral("texte"), QStringLiteral("titre")));
    EXPECT_EQ(messages(1, 59), QStringLiteral("texte"));
    EXPECT_EQ(messages(2, 59), QStringLiteral("titre"));
    for (int k : {0, -1, 60}) {
        EXPECT_FALSE(messages.Stocker(k, QStringLiteral("x"), QStringLiteral("y")));
        EXPECT_TRUE(messages.Texte(k).isEmpty()) << k;
        EXPECT_TRUE(messages.Titre(k).isEmpty()) << k;
    }
    EXPECT_TRUE(messages(0, 59).isEmpty());
    EXPECT_TRUE(messages(3, 59).isEmpty());
    for (int k : {0, 39}) {
        EXPECT_FALSE(libelles.Stocker(k, QStringLiteral("x")));
        EXPECT_TRUE(libelles(k).isEmpty()) << k;
    }
}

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
        EXPECT_EQ(ChoisirRoutineLangue(QString::fromUtf8(valeur)), attendu) << valeur;
    }
}

} // namespace
