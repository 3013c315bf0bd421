// The windows in each interface language, as the language step of start-up leaves them: the
// splash window, the settings dialog, the main window and the vectoriser show the chosen
// language, the controls no language names keep their design texts, and no caption is cut off
// at the window's default size.
#include "core/windows/ecran_accueil.h"
#include "core/windows/informations.h"
#include "machine_parameters/windows/parametres_tables.h"
#include "main_window/gui/demarrage_fixture.h"
#include "main_window/gui/fenetre_test.h"
#include "main_window/windows/demarrage_programme.h"
#include "platform/core/single_instance.h"
#include "texts/model/legendes.h"
#include "texts/model/legendes_informations.h"
#include "texts/model/legendes_vectorisation.h"
#include "texts/model/traductions_qt.h"
#include "vectoriser/windows/vectorisation_fenetre.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTest>

#include <map>
#include <string>

namespace {

// The settings values and the language each one chooses.
struct ValeurLangue
{
    const char *valeur;
    LangueInterface langue;
    const char *code; // screenshot names
};
constexpr ValeurLangue ValeursTestees[] = {
    {"francais", LangueInterface::Francais, "fr"},
    {"english", LangueInterface::English, "en"},
    {"espanol", LangueInterface::Espanol, "es"},
    {"deutsch", LangueInterface::Deutsch, "de"},
};

QString Texte(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class LanguesTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        // The program's hooks, so that every button has its function and shows its caption
        // tooltip rather than the "not available" one.
        BrancherCrochetsFenetre();
    }
    void TearDown() override
    {
        RetenirLangueLegendes(LangueInterface::Francais);
        DetruireFenetreParametresTables();
        DetruireFenetreInformations();
        FenetreTest::TearDown();
    }

    // The window step of the language routine for a settings value.
    static void Textes(const ValeurLangue &v)
    {
        AppliquerTextesFenetresProgramme(v.langue, Texte(v.valeur));
    }

    // The text a row of a caption table names, as the main window shows it.
    static QString Montre(const TexteControle &t)
    {
        frmTarvelo &f = Fenetre();
        if (t.Propriete == ProprieteTexte::LegendeOnglet)
            return f.SSTab1->tabText(t.Index);
        QWidget *w = f.Controle(Texte(t.Controle), t.Index);
        if (!w)
            return QStringLiteral("(no control)");
        if (t.Propriete == ProprieteTexte::InfoBulle)
            return w->toolTip();
        if (auto *etiquette = qobject_cast<QLabel *>(w))
            return etiquette->text();
        if (auto *cadre = qobject_cast<QGroupBox *>(w))
            return cadre->title();
        return qobject_cast<QAbstractButton *>(w)->text();
    }

    // Every caption and tooltip of a window, keyed by control name, index and property.
    static std::map<QString, QString> Instantane(const QWidget &fenetre)
    {
        std::map<QString, QString> textes;
        textes[QStringLiteral("(title)")] = fenetre.windowTitle();
        for (const QWidget *w : fenetre.findChildren<QWidget *>()) {
            const QString cle =
                w->objectName() + QLatin1Char('(') + w->property("index").toString() + u')';
            textes[cle + QStringLiteral(".tooltip")] = w->toolTip();
            if (auto *etiquette = qobject_cast<const QLabel *>(w))
                textes[cle] = etiquette->text();
            else if (auto *cadre = qobject_cast<const QGroupBox *>(w))
                textes[cle] = cadre->title();
            else if (auto *bouton = qobject_cast<const QAbstractButton *>(w))
                textes[cle] = bouton->text();
            else if (auto *onglets = qobject_cast<const QTabWidget *>(w))
                for (int i = 0; i < onglets->count(); ++i)
                    textes[cle + QString::number(i)] = onglets->tabText(i);
        }
        return textes;
    }
};

// ---- Captions cut off ----------------------------------------------------------------------

// Widest line of a text in a font, line breaks CR LF or LF.
int LargeurTexte(const QFontMetrics &fm, QString texte)
{
    texte.remove(QLatin1Char('\r'));
    int largeur = 0;
    for (const QString &ligne : texte.split(QLatin1Char('\n')))
        largeur = std::max(largeur, fm.horizontalAdvance(ligne));
    return largeur;
}

QString Nom(const QWidget *w)
{
    const QVariant index = w->property("index");
    return w->objectName() +
           (index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString());
}

// Every caption of a window (labels, frame titles, tabs, check boxes, options and button texts)
// whose text is wider than the room its control gives it, described for the failure message.
QStringList LegendesTronquees(const QWidget &fenetre)
{
    QStringList tronquees;
    const auto verifier = [&](const QWidget *w, const QString &texte, int largeur, int place) {
        if (largeur > place)
            tronquees << QStringLiteral("%1 \"%2\": %3 px of text in %4 px")
                             .arg(Nom(w), texte)
                             .arg(largeur)
                             .arg(place);
    };
    for (const QWidget *w : fenetre.findChildren<QWidget *>()) {
        const QFontMetrics fm(w->font());
        if (auto *etiquette = qobject_cast<const QLabel *>(w)) {
            const QString texte = etiquette->text();
            if (texte.isEmpty() || etiquette->wordWrap() || Qt::mightBeRichText(texte))
                continue;
            int place = etiquette->contentsRect().width() - 2 * etiquette->margin();
            if (etiquette->indent() > 0)
                place -= etiquette->indent();
            verifier(w, texte, LargeurTexte(fm, texte), place);
            // Lines below the bottom are cut off as well.
            QString lignes = texte;
            lignes.remove(QLatin1Char('\r'));
            const int hauteur = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, lignes).height();
            if (hauteur > etiquette->contentsRect().height())
                tronquees << QStringLiteral("%1: %2 px of lines in %3 px")
                                 .arg(Nom(w))
                                 .arg(hauteur)
                                 .arg(etiquette->contentsRect().height());
        } else if (auto *cadre = qobject_cast<const QGroupBox *>(w)) {
            if (cadre->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(cadre);
            option.text = cadre->title();
            option.textAlignment = cadre->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect titre = cadre->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, cadre);
            // The title starts in from the left edge and must end as far in from the right.
            verifier(w, cadre->title(), fm.horizontalAdvance(cadre->title()),
                     cadre->width() - 2 * std::max(titre.left(), 0));
        } else if (auto *onglets = qobject_cast<const QTabWidget *>(w)) {
            const QTabBar *barre = onglets->tabBar();
            const int marge =
                barre->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barre);
            for (int i = 0; i < onglets->count(); ++i) {
                const QRect onglet = barre->tabRect(i);
                // Past the bar's right edge a tab is out of view (behind scroll buttons).
                verifier(w, onglets->tabText(i), fm.horizontalAdvance(onglets->tabText(i)),
                         std::min(onglet.width(), barre->width() - onglet.left()) - marge);
            }
        } else if (auto *bouton = qobject_cast<const QAbstractButton *>(w)) {
            const QString texte = bouton->text();
            if (texte.isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(bouton);
            option.text = texte;
            int place = bouton->width() - 4;
            if (qobject_cast<const QCheckBox *>(w))
                place = bouton->style()
                            ->subElementRect(QStyle::SE_CheckBoxContents, &option, bouton)
                            .width();
            else if (qobject_cast<const QRadioButton *>(w))
                place = bouton->style()
                            ->subElementRect(QStyle::SE_RadioButtonContents, &option, bouton)
                            .width();
            else if (!bouton->icon().isNull() && !qobject_cast<const QToolButton *>(w))
                place -= bouton->iconSize().width() + 4;
            QString visible = texte;
            visible.remove(QLatin1Char('&'));
            verifier(w, visible, LargeurTexte(fm, visible), place);
        }
    }
    return tronquees;
}

// ---- Tests ---------------------------------------------------------------------------------

TEST_F(LanguesTest, WindowsShowTheChosenLanguage)
{
    for (const ValeurLangue &v : ValeursTestees) {
        SCOPED_TRACE(v.valeur);
        Textes(v);
        const LegendesLangue &legendes = LegendesPour(v.langue);
        EXPECT_EQ(EcranAccueil().windowTitle(), Texte(legendes.TitreAccueil));
        for (const TexteControle &t : legendes.FenetrePrincipale) {
            QString attendu = Texte(t.Texte);
            if (VarianteRoyaumeUni(Texte(v.valeur)))
                for (const TexteControle &uk : legendes.RoyaumeUni)
                    if (QLatin1String(uk.Controle) == QLatin1String(t.Controle))
                        attendu = Texte(uk.Texte);
            EXPECT_EQ(Montre(t).toStdString(), attendu.toStdString())
                << t.Controle << "(" << t.Index << ")";
        }

        frmInformations &informations = FenetreInformations();
        const LegendesInformations &l = LegendesInformationsPour(v.langue);
        EXPECT_EQ(informations.lblVersion->text(), TexteVersion(l.PrefixeVersion));
        EXPECT_EQ(informations.lblTraduction->text(), Texte(l.Traduction));
        EXPECT_EQ(informations.frmAPropos->title(), Texte(l.APropos));
        EXPECT_EQ(informations.frmModeExpert->title(), Texte(l.ModeExpert));
        EXPECT_EQ(informations.chkActiverLeChangementDeMode->text(),
                  Texte(l.ActiverChangementDeMode));
        EXPECT_EQ(informations.optNormalExpert[0]->text(), Texte(l.ModeNormal));
        EXPECT_EQ(informations.optNormalExpert[1]->text(), Texte(l.ModeExpertOption));
        // Controls no language names keep their design texts.
        EXPECT_EQ(informations.frmLangue->title(),
                  Texte("Langue (prise en compte au prochain d\xc3\xa9marrage du logiciel)"));
        EXPECT_EQ(informations.frmReglageNettoyage->title(), Texte("Nettoyage des fichiers .dxf"));
        EXPECT_EQ(Fenetre().chkZoomDecoupe->toolTip(), Texte("Zoom Bloc"));
    }
}

TEST_F(LanguesTest, TooltipsALanguageLeavesAloneShowTheDesignText)
{
    frmTarvelo &f = Fenetre();
    const QString information = Texte("Information et mode logiciel");
    const QString corbeille = Texte("Supprimer (corbeille)");
    const QString premierPoint = Texte("Premier point d'un trajet");
    // Before any language, the design texts.
    EXPECT_EQ(f.cmdInformation->toolTip(), information);
    EXPECT_EQ(f.cmdEffacerFichier->toolTip(), corbeille);
    EXPECT_EQ(f.optOutils(6)->toolTip(), premierPoint);
    struct Cas
    {
        const ValeurLangue &v;
        const char *information, *corbeille, *premierPoint;
    };
    const Cas cas[] = {
        {ValeursTestees[0], "Informations et mode logiciel", "Supprimer (corbeille)",
         "Modifier le point d'entr\xc3\xa9"
         "e"},
        {ValeursTestees[1], "Information et mode logiciel", "Delete (recycle bin)",
         "Change the entry point"},
        {ValeursTestees[2], "Information et mode logiciel", "Eliminar (papelera)",
         "Modificar el punto de entrada"},
        {ValeursTestees[3], "Information et mode logiciel", "Supprimer (corbeille)",
         "Premier point d'un trajet"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.v.valeur);
        DetruireFenetrePrincipale(); // a window as the start-up builds it
        Textes(c.v);
        EXPECT_EQ(Fenetre().cmdInformation->toolTip(), Texte(c.information));
        EXPECT_EQ(Fenetre().cmdEffacerFichier->toolTip(), Texte(c.corbeille));
        EXPECT_EQ(Fenetre().optOutils(6)->toolTip(), Texte(c.premierPoint));
    }
}

// Regression guard: the main window kept a pointer to the caption table it was given and read
// its "not available" tooltip through it whenever a hook came or went; the start-up gave it a
// copy of the table made on its own stack, so those reads went to memory since reused. Now the
// window keeps the text itself.
TEST_F(LanguesTest, NotAvailableTooltipOutlivesTheTableItCameFrom)
{
    frmTarvelo &f = Fenetre();
    std::string texte = "Pas encore";
    {
        LegendesLangue legendes = LegendesFrancais();
        legendes.FonctionNonDisponible = texte.c_str();
        f.AppliquerLegendes(legendes);
    }
    texte.assign("Ecrase ailleurs");
    CrochetsFenetre().MontrerParametresTables = {};
    f.ActualiserFonctionsDisponibles();
    EXPECT_EQ(f.cmdSettings->toolTip(), QStringLiteral("Pas encore"));
    EXPECT_FALSE(f.cmdSettings->isEnabled());
    // Connected again: the caption's tooltip is back.
    CrochetsFenetre().MontrerParametresTables = [] {};
    f.ActualiserFonctionsDisponibles();
    EXPECT_EQ(f.cmdSettings->toolTip(), Texte("Param\xc3\xa8tres machine"));
    EXPECT_TRUE(f.cmdSettings->isEnabled());
}

// "english" and "USA" run the same routine; the value only picks the spelling of one tooltip.
TEST_F(LanguesTest, EnglishAndUsaDifferOnlyInTheProfileColoursTooltip)
{
    std::map<QString, QString> vus[2];
    const char *valeurs[] = {"USA", "english"};
    for (int i : {0, 1}) {
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        DetruireFenetreInformations();
        Textes({valeurs[i], LangueInterface::English, "en"});
        for (const QWidget *fenetre : std::initializer_list<const QWidget *>{
                 &EcranAccueil(), &FenetreInformations(), &Fenetre()})
            for (const auto &[cle, texte] : Instantane(*fenetre))
                vus[i][fenetre->objectName() + u'/' + cle] = texte;
    }
    ASSERT_EQ(vus[0].size(), vus[1].size());
    QStringList differences;
    for (const auto &[cle, texte] : vus[0])
        if (vus[1][cle] != texte)
            differences << cle;
    EXPECT_EQ(differences, QStringList{QStringLiteral("frmTarvelo/chkCouleurProfils().tooltip")});
    const QString cle = QStringLiteral("frmTarvelo/chkCouleurProfils().tooltip");
    EXPECT_EQ(vus[0][cle], QStringLiteral("Alternate profil colors"));
    EXPECT_EQ(vus[1][cle], QStringLiteral("Alternate profil colours"));
}

// A button waiting for its function keeps the British tooltip aside like any caption tooltip,
// and shows it once the function is there.
TEST_F(LanguesTest, BritishTooltipWaitsForItsFunctionLikeTheOthers)
{
    CrochetsFenetre().DessinerZoneTravail = {};
    Textes(ValeursTestees[1]);
    frmTarvelo &f = Fenetre();
    EXPECT_EQ(f.chkCouleurProfils->toolTip(), QStringLiteral("Function not available yet"));
    EXPECT_FALSE(f.chkCouleurProfils->isEnabled());
    CrochetsFenetre().DessinerZoneTravail = [] {};
    f.ActualiserFonctionsDisponibles();
    EXPECT_EQ(f.chkCouleurProfils->toolTip(), QStringLiteral("Alternate profil colours"));
    EXPECT_TRUE(f.chkCouleurProfils->isEnabled());
}

// The vectoriser is built anew at each opening and shows the start language every time.
TEST_F(LanguesTest, VectoriserShowsTheStartLanguageAtEveryOpening)
{
    Textes(ValeursTestees[3]);
    frmTarvelo &fenetre = Montree(1280, 800);
    BrancherVectorisation(fenetre);
    const std::span<const TexteControle> allemand =
        LegendesVectorisationPour(LangueInterface::Deutsch);
    for (int ouverture = 1; ouverture <= 2; ++ouverture) {
        SCOPED_TRACE(ouverture);
        bool vue = false;
        QTimer::singleShot(0, [&] {
            frmVectorisation *v = VectorisationOuverte();
            ASSERT_NE(v, nullptr);
            vue = true;
            EXPECT_EQ(v->frmImporterImage->title(), QStringLiteral("Bild"));
            EXPECT_EQ(v->frmApercu->title(), Texte("Schwarzwei\xc3\x9f"));
            EXPECT_EQ(v->frmLisserTransferer->title(), QStringLiteral("Vektorisieren"));
            EXPECT_EQ(v->cmdImporterImage(1)->toolTip(), QStringLiteral("Kleben"));
            EXPECT_EQ(v->cmdQuitterImpConv->toolTip(), Texte(allemand.back().Texte));
            EXPECT_EQ(LegendesTronquees(*v), QStringList());
            QTest::mouseClick(v->cmdQuitterImpConv, Qt::LeftButton);
        });
        QTest::mouseClick(fenetre.cmdImporterImage, Qt::LeftButton);
        EXPECT_TRUE(vue);
        EXPECT_EQ(VectorisationOuverte(), nullptr);
    }
}

// The check itself: captions wider than their controls are reported, the same captions with
// room enough are not.
TEST_F(LanguesTest, CutOffCaptionsAreReported)
{
    QWidget fenetre;
    auto *etiquette = new QLabel(QStringLiteral("Une assez longue ligne"), &fenetre);
    auto *cadre = new QGroupBox(QStringLiteral("Un titre de cadre assez long"), &fenetre);
    auto *caseACocher = new QCheckBox(QStringLiteral("Une case assez longue"), &fenetre);
    auto *lignes = new QLabel(QStringLiteral("Une\r\ndeux\r\ntrois"), &fenetre);
    etiquette->setObjectName(QStringLiteral("etiquette"));
    cadre->setObjectName(QStringLiteral("cadre"));
    caseACocher->setObjectName(QStringLiteral("caseACocher"));
    lignes->setObjectName(QStringLiteral("lignes"));
    const int hauteurLigne = lignes->fontMetrics().height();
    for (QWidget *w : {static_cast<QWidget *>(etiquette), static_cast<QWidget *>(cadre),
                       static_cast<QWidget *>(caseACocher)})
        w->resize(40, 2 * hauteurLigne);
    lignes->resize(200, 2 * hauteurLigne);
    fenetre.show();
    const QStringList tronquees = LegendesTronquees(fenetre);
    ASSERT_EQ(tronquees.size(), 4) << tronquees.join(u'\n').toStdString();
    for (const char *nom : {"etiquette", "cadre", "caseACocher", "lignes"})
        EXPECT_EQ(tronquees.filter(QLatin1String(nom)).size(), 1) << nom;

    for (QWidget *w : {static_cast<QWidget *>(etiquette), static_cast<QWidget *>(cadre),
                       static_cast<QWidget *>(caseACocher)})
        w->resize(400, 3 * hauteurLigne);
    lignes->resize(200, 4 * hauteurLigne);
    EXPECT_EQ(LegendesTronquees(fenetre), QStringList());
}

// Every caption of the four windows fits its control at the window's default size, in every
// language (the vectoriser at the size its opening gives it, above, and at its design size).
TEST_F(LanguesTest, NoCaptionIsCutOffInAnyLanguage)
{
    for (const ValeurLangue &v : ValeursTestees) {
        SCOPED_TRACE(v.valeur);
        Textes(v);
        frmTarvelo &fenetre = Fenetre();
        fenetre.show();
        fenetre.DisposerControlesFenetre();
        EXPECT_EQ(LegendesTronquees(fenetre), QStringList());

        frmInformations &informations = FenetreInformations();
        informations.show();
        EXPECT_EQ(LegendesTronquees(informations), QStringList());
        informations.hide();

        frmSplashScreen &accueil = EcranAccueil();
        accueil.show();
        EXPECT_EQ(LegendesTronquees(accueil), QStringList());
        accueil.hide();

        frmVectorisation vectorisation(&fenetre);
        vectorisation.show();
        EXPECT_EQ(LegendesTronquees(vectorisation), QStringList());
    }
}

// Pictures of the main window (both tabs), the settings dialog and the machine parameters window
// (the same in every language) in each language, in build/screenshots, for a person to look at.
TEST_F(LanguesTest, ScreenshotsOfEachLanguage)
{
    for (const ValeurLangue &v : ValeursTestees) {
        SCOPED_TRACE(v.valeur);
        DetruireFenetrePrincipale();
        Textes(v);
        frmTarvelo &fenetre = Montree(1280, 800);
        fenetre.Activate();
        const QString prefixe = QStringLiteral("langue_%1_").arg(QLatin1String(v.code));
        Capture(fenetre, prefixe + QStringLiteral("creation"));
        QTest::mouseClick(fenetre.SSTab1->tabBar(), Qt::LeftButton, {},
                          fenetre.SSTab1->tabBar()->tabRect(1).center());
        ASSERT_EQ(fenetre.SSTab1->currentIndex(), 1);
        Capture(fenetre, prefixe + QStringLiteral("decoupe"));

        frmInformations &informations = FenetreInformations();
        informations.show();
        Capture(informations, prefixe + QStringLiteral("informations"));
        informations.hide();

        frmParametresTables &parametres = FenetreParametresTables();
        parametres.ActualiserNomsMemoiresEtAffichageMachineDansFrmParametres();
        parametres.show();
        Capture(parametres, prefixe + QStringLiteral("parametres"));
        parametres.hide();
        DetruireFenetreParametresTables();
    }
}

// The whole start-up with the settings value written before it: the value read from the settings
// file chooses the language of every window, the vectoriser opened afterwards included.
class LanguesDemarrageTest : public DemarrageFenetresTest
{
public:
    void TearDown() override
    {
        DefinirCrochetTextesFenetres({}); // before the French texts go back into the tables
        ChargerLangueFrancais();
        InstallerTraductionsQt(LangueInterface::English);
        RetenirLangueLegendes(LangueInterface::Francais);
        DetruireFenetreInformations();
        DemarrageFenetresTest::TearDown();
    }
};

TEST_F(LanguesDemarrageTest, SettingsValueChoosesTheLanguageOfEveryWindow)
{
    struct Cas
    {
        const char *valeur;
        const char *accueil, *onglet, *version, *couleurs, *information, *apercu;
    };
    const Cas cas[] = {
        {"francais", "Tarvelo - Bienvenue !",
         "Cr\xc3\xa9"
         "ation",
         "Version 1.0.0", "Alterner la couleur des profils", "Informations et mode logiciel",
         "Noir et Blanc"},
        {"USA", "Tarvelo - Welcome !", "Design", "Version 1.0.0", "Alternate profil colors",
         "Information et mode logiciel", "Black and white"},
        {"english", "Tarvelo - Welcome !", "Design", "Version 1.0.0", "Alternate profil colours",
         "Information et mode logiciel", "Black and white"},
        {"espanol", "Tarvelo - Bienvenido !", "Creaci\xc3\xb3n", "Versi\xc3\xb3n 1.0.0",
         "Alternar el color de los perfiles", "Information et mode logiciel", "Blanco y negro"},
        {"deutsch", "Tarvelo - Willkommen !", "Entwurf", "Version1.0.0", "Profilfarben abwechseln",
         "Information et mode logiciel", "Schwarzwei\xc3\x9f"},
    };
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.valeur);
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        DetruireFenetreInformations();
        ZoneTravailProgramme() = ZoneTravail{};
        ASSERT_TRUE(CreerDossiersEtFichierIni());
        ASSERT_TRUE(EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"),
                                 QLatin1String(c.valeur)));
        platform::SingleInstance instance(QStringLiteral("tarvelo-langue-%1.lock").arg(++n),
                                          maison.path());
        ASSERT_TRUE(DemarrerProgramme(instance));
        EXPECT_EQ(dialogues.messages().size(), 0) << "no box about the language";
        frmTarvelo &fenetre = FenetrePrincipale();
        EXPECT_EQ(EcranAccueil().windowTitle(), Texte(c.accueil));
        EXPECT_EQ(fenetre.SSTab1->tabText(0), Texte(c.onglet));
        EXPECT_EQ(FenetreInformations().lblVersion->text(), Texte(c.version));
        EXPECT_EQ(fenetre.chkCouleurProfils->toolTip(), Texte(c.couleurs));
        EXPECT_EQ(fenetre.cmdInformation->toolTip(), Texte(c.information));

        BrancherVectorisation(fenetre);
        QString apercu;
        QTimer::singleShot(0, [&] {
            frmVectorisation *v = VectorisationOuverte();
            ASSERT_NE(v, nullptr);
            apercu = v->frmApercu->title();
            QTest::mouseClick(v->cmdQuitterImpConv, Qt::LeftButton);
        });
        QTest::mouseClick(fenetre.cmdImporterImage, Qt::LeftButton);
        EXPECT_EQ(apercu, Texte(c.apercu));
    }
}

} // namespace
