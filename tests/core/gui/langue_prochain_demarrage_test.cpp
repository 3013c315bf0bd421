/*
 * Fills the text tables in German, picks English in the settings window as a user would, then
 * checks that the global and the file have changed while the tables still hold German.
 */
#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/windows/informations.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The settings dialog says a new language applies at the next start: picking one while the
// program runs changes the settings file only, never the texts already in place.
TEST(LangueAuProchainDemarrage, ChoosingAnotherLanguageLeavesTheTablesAsTheStartFilledThem)
{
    TempHome home;
    platform::ScriptedDialogService boites;
    platform::ScopedDialogs installees{boites};
    CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
    {
        // The inner block closes the file, so its bytes are on disk before the window works on it.
        QFile f(CheminFichierIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Parametres]\r\nModeNormalExpert=Normal\r\nLangue=deutsch\r\nCoeffNett=3000\r\n");
    }
    ModeNormalExpert = QStringLiteral("Normal");
    Langue = QStringLiteral("deutsch");
    ChargerLangue();
    const QString messageAllemand = MessagesLangue.Texte(9);
    const QString libelleAllemand = Libelles(18);
    // Messages are numbered from 1 and the array from 0, hence 9 and 8. This also proves that
    // German was really loaded; without it, the comparisons at the end could pass on tables in
    // another language.
    ASSERT_EQ(messageAllemand, QString::fromUtf8(TextesDeutsch().Messages[8].Texte));

    {
        frmInformations f;
        f.show();
        QRadioButton *anglais = f.optLangue[2];
        QTest::mouseClick(anglais, Qt::LeftButton, {}, QPoint(6, anglais->height() / 2));
        ASSERT_TRUE(anglais->isChecked());
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    }
    EXPECT_EQ(Langue, QStringLiteral("english"));
    EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), {}),
              QStringLiteral("english"));
    EXPECT_EQ(MessagesLangue.Texte(9), messageAllemand);
    EXPECT_EQ(Libelles(18), libelleAllemand);

    // The tables are global, so French is put back for the tests that follow in the same process.
    ChargerLangueFrancais();
    CheminFichierIni.clear();
}

} // namespace
