#include "core/model/comm_interpolateur.h"

#include "core/model/boucles_machine.h"
#include "core/model/fonctions.h"
#include "core/model/image_table.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

#include <algorithm>
#include <span>

Tampon TamponInterpolateur{};
int32_t StatutEnvoi = 0;

namespace {

constexpr int MessageLiaisonUsb = 6;
constexpr int PremierOctetDonnees = 4;
constexpr int PremierOctetSalve = 2;

const QString ProcedureEcritureTable = QStringLiteral("EcrireTableDansVexlorEtChargerEnRam");
const QString ProcedureLectureMemoire = QStringLiteral("LireMemoireVexlor");

const QString AucuneCommandeEnvoyee =
    QStringLiteral("\r\nAucune commande n'a été envoyée à l'interpolateur.");

bool InterrupteurOuvert(uint8_t bit)
{
    EnvoyerCommande(DemandeInformation, 0, 0);
    const std::optional<uint8_t> boucles = OctetReponse(OctetBouclesInterrupteurs);
    return boucles && (*boucles & bit) != 0;
}

void RefuserEcritureTable(const QString &texte)
{
    platform::dialogs().message(texte + AucuneCommandeEnvoyee, QString(),
                                platform::MessageIcon::Critical);
}

bool chauffePeutEtreActive = false;
uint64_t effacementsProgramme = 0;

// Before a call: any order that may heat the wire, and any clear of the board's program, counts
// as sent, whatever comes back (a failed call may still have reached the board). "D" carries the
// salvo's flags in byte 2.
void SuivreOrdreAvantEnvoi(uint8_t code, uint8_t param1)
{
    if ((code == ConsigneChauffe && param1 != 0) ||
        (code == SalveData && (param1 & FlagSalveChauffe) != 0))
        chauffePeutEtreActive = true;
    if (code == PilotageProgramme && param1 == ProgrammeEffacer)
        ++effacementsProgramme;
}

// After a call: only the board's acknowledgement of "P" 0 says the heat is off.
void SuivreChauffeApresEnvoi(uint8_t code, uint8_t param1)
{
    if (code == ConsigneChauffe && param1 == 0 && StatutEnvoi == StatutEnvoiReussi &&
        TamponInterpolateur[OctetAcquittement] == 0)
        chauffePeutEtreActive = false;
}

} // namespace

void ViderTamponEnvoi()
{
    TamponInterpolateur.fill(0);
}

bool ChauffePeutEtreActive()
{
    return chauffePeutEtreActive;
}

void OublierChauffeActive()
{
    chauffePeutEtreActive = false;
}

uint64_t EffacementsProgrammeCarte()
{
    return effacementsProgramme;
}

int32_t EnvoyerTampon()
{
    const uint8_t code = TamponInterpolateur[1];
    const uint8_t param1 = TamponInterpolateur[2];
    if (const std::optional<int32_t> retenu = EchangeRetenuParFin()) {
        StatutEnvoi = *retenu;
        return StatutEnvoi;
    }
    // A board that could not be made safe gets the make-safe before anything else; while it
    // fails, nothing else goes out.
    if (MiseEnSecuriteEnAttente()) {
        const Tampon commande = TamponInterpolateur;
        const int32_t securite = MiseEnSecuriteAvantEchange();
        TamponInterpolateur = commande;
        if (securite != StatutEnvoiReussi) {
            StatutEnvoi = securite;
            return StatutEnvoi;
        }
    }
    int32_t parametre = 0;
    SuivreOrdreAvantEnvoi(code, param1);
    StatutEnvoi = Interpolateur().Vexlor_Send(TamponInterpolateur.data(), parametre);
    SuivreChauffeApresEnvoi(code, param1);
    return StatutEnvoi;
}

int32_t EnvoyerCommande(uint8_t Code, uint8_t Param1, uint8_t Param2)
{
    ViderTamponEnvoi();
    TamponInterpolateur[1] = Code;
    TamponInterpolateur[2] = Param1;
    TamponInterpolateur[3] = Param2;
    return EnvoyerTampon();
}

int32_t EnvoiBytes(uint8_t Code, uint8_t Param1, uint8_t Param2)
{
    const int32_t statut = EnvoyerCommande(Code, Param1, Param2);
    if (statut != StatutEnvoiReussi) {
        AfficherEchecEnvoi(statut, QStringLiteral("EnvoiBytes"));
    }
    return statut;
}

QString TexteErreurInterpolateur(int32_t Statut)
{
    switch (Statut) {
    case -101:
        return QStringLiteral("Erreur -101 : can't lock the table.");
    case -102:
        return QStringLiteral("Erreur -102 : table is too small.");
    case -200:
        return QStringLiteral("Erreur -200 : l'interpolateur n'a pas été trouvé.");
    case -201:
        return QStringLiteral("Erreur -201 : impossible d'ouvrir le canal.");
    case -202:
        return QStringLiteral("Erreur -202 : une erreur s'est produite durant l'envoi des "
                              "données à l'interpolateur.");
    case -203:
        return QStringLiteral("Erreur -203 : une erreur s'est produite lors de la réception de "
                              "la réponse de l'interpolateur.");
    case -204:
        return QStringLiteral("Erreur -204 : problème de cohérence entre les informations "
                              "envoyées à l'interpolateur et la réponse reçue.");
    case StatutFinProgrammeEnCours:
        return QStringLiteral("Échange non envoyé : le programme se termine.");
    case StatutDelaiFinEcoule:
        return QStringLiteral("Échange non envoyé : le temps laissé à la fin du programme est "
                              "écoulé.");
    case StatutBibliothequeAbsente:
        return QStringLiteral("Le fichier VexlorCom.dll n'a pas été trouvé,\r\nveuillez "
                              "l'installer sur votre ordinateur, à la bonne place.");
    default:
        return QStringLiteral("Erreur non répertoriée.");
    }
}

void AfficherEchecEnvoi(int32_t Statut, const QString &Procedure)
{
    // An exchange the program held back at its end never reached the cable: no advice about it.
    const QString conseil = EchangeRetenuParLeProgramme(Statut)
                                ? QString()
                                : MessagesLangue.Texte(MessageLiaisonUsb) + QStringLiteral("\r\n");
    const QString texte = TexteErreurInterpolateur(Statut) + QStringLiteral("\r\n") + conseil +
                          QStringLiteral("Procédure de l'erreur : ") + Procedure;
    platform::dialogs().message(texte, MessagesLangue.Titre(MessageLiaisonUsb),
                                platform::MessageIcon::Information, platform::MessageButtons::Ok,
                                MessageLiaisonUsb);
}

bool ReponseValide()
{
    return StatutEnvoi == StatutEnvoiReussi;
}

std::optional<uint8_t> OctetReponse(int i)
{
    if (!ReponseValide() || i < 0 || i >= TailleTamponInterpolateur) {
        return std::nullopt;
    }
    return TamponInterpolateur[std::size_t(i)];
}

std::optional<RapportEtat> LireRapportEtat()
{
    if (!ReponseValide()) {
        return std::nullopt;
    }
    const Tampon &t = TamponInterpolateur;
    RapportEtat r;
    r.NumeroSalve = uint32_t(AssemblerOctetsEnLong(t[4], t[5], t[6], 0));
    r.ChauffeActive = (t[7] & 0x10) != 0;
    r.Boucles = t[8];
    r.Fin = t[12];
    r.TicksRestants =
        uint32_t(t[13]) | uint32_t(t[14]) << 8 | uint32_t(t[15]) << 16 | uint32_t(t[16]) << 24;
    return r;
}

namespace {

struct BlocsTable
{
    EnteteTable Entete;
    BlocVitessesTable Vitesses;
    BlocOriginesTable Origines;
};

// The three blocks the board is sent for a table, or nothing after the box that says why the
// table cannot be written: it cannot drive the machine, its name has a character the board's
// code page lacks, or a value does not fit the board's 16 bits.
std::optional<BlocsTable> ConstruireBlocsTable(const TableMachine &table,
                                               const ImageTableInterpolateur &image)
{
    if (!VerifierTablePilotable(table)) {
        return std::nullopt;
    }
    // Only the parameters window writes tables, and it refuses before it saves anything: what
    // the user typed is still in its fields.
    const QString caractere = CaractereNomHorsInterpolateur(image.Nom);
    if (!caractere.isEmpty()) {
        RefuserEcritureTable(
            QStringLiteral("Le nom de la table \"%1\" ne peut pas être écrit dans "
                           "l'interpolateur : le caractère \"%2\" n'existe pas dans son jeu de "
                           "caractères (Windows-1252, Europe occidentale).\r\nLes valeurs saisies "
                           "restent affichées : pour les garder, enregistrez-les sous un autre nom "
                           "avec \"Nouvelle machine...\".")
                .arg(image.Nom, caractere));
        return std::nullopt;
    }
    // The frequency code fits a byte: VerifierTablePilotable refused any other frequency.
    const std::optional<EnteteTable> entete = ConstruireEnteteTable(image);
    if (!entete) {
        return std::nullopt;
    }
    const std::optional<BlocVitessesTable> vitesses = ConstruireBlocVitessesTable(image);
    if (!vitesses) {
        RefuserEcritureTable(
            QStringLiteral("La table \"%1\" ne peut pas être écrite dans l'interpolateur : un "
                           "nombre de pas par mm ou une vitesse maximale en pas par seconde "
                           "dépasse 65535, la plus grande valeur que l'interpolateur accepte.")
                .arg(image.Nom));
        return std::nullopt;
    }
    // The origin block is 16 bits per axis too: a distance cut to its low bits would send the
    // homing to a wrong place.
    for (int k = 1; k <= 4; ++k) {
        if (image.PasVersOrigine[k] > 0xFFFF) {
            RefuserEcritureTable(
                QStringLiteral("La table \"%1\" ne peut pas être écrite dans l'interpolateur : "
                               "la distance de l'interrupteur à l'origine fait plus de 65535 pas "
                               "sur un axe.")
                    .arg(image.Nom));
            return std::nullopt;
        }
    }
    return BlocsTable{*entete, *vitesses, ConstruireBlocOriginesTable(image)};
}

// The board is always sent the same axis types.
void PoserTypesAxes(ImageTableInterpolateur &image)
{
    for (int k = 1; k <= NbAxesInterpolateur; ++k) {
        image.TypeAxeInterpolateur[k] = TypesAxesInterpolateur[std::size_t(k - 1)];
    }
}

} // namespace

bool TableEcrivibleDansVexlor(const TableMachine &table, const ImageTableInterpolateur &image)
{
    ImageTableInterpolateur envoyee = image;
    PoserTypesAxes(envoyee);
    return ConstruireBlocsTable(table, envoyee).has_value();
}

bool EcrireTableDansVexlorEtChargerEnRam(uint8_t Memoire)
{
    PoserTypesAxes(TableInterpolateur);
    const std::optional<BlocsTable> blocs =
        ConstruireBlocsTable(TableMachineCourante, TableInterpolateur);
    if (!blocs) {
        return false;
    }
    // The next start compares a memory's header only: a write cut after its header would leave
    // a memory taken for the new table with the old blocks. Begun, it runs to its end.
    const SequenceIndivisible entiere;
    if (!entiere.Accordee()) {
        StatutEnvoi = StatutFinProgrammeEnCours;
        AfficherEchecEnvoi(StatutEnvoi, ProcedureEcritureTable);
        return false;
    }

    struct Ecriture
    {
        uint8_t SousCode;
        std::span<const uint8_t> Donnees;
    };
    const Ecriture ecritures[] = {
        {EcrireEnteteTable, blocs->Entete},
        {EcrireVitessesTable, blocs->Vitesses},
        {EcrireOriginesTable, blocs->Origines},
        {ActiverTable, {}},
    };
    for (const Ecriture &e : ecritures) {
        ViderTamponEnvoi();
        TamponInterpolateur[1] = GestionTable;
        TamponInterpolateur[2] = e.SousCode;
        TamponInterpolateur[3] = Memoire;
        std::copy(e.Donnees.begin(), e.Donnees.end(),
                  TamponInterpolateur.begin() + PremierOctetDonnees);
        if (EnvoyerTampon() != StatutEnvoiReussi) {
            AfficherEchecEnvoi(StatutEnvoi, ProcedureEcritureTable);
            return false;
        }
    }
    return true;
}

bool LireMemoireVexlor(TableMachine &Table, uint8_t Memoire)
{
    if (EnvoyerCommande(GestionTable, LireEnteteTableCode, Memoire) != StatutEnvoiReussi) {
        AfficherEchecEnvoi(StatutEnvoi, ProcedureLectureMemoire);
        return false;
    }
    LireEnteteTable(
        std::span<const uint8_t, 28>(TamponInterpolateur.data() + PremierOctetDonnees, 28), Table);
    if (EnvoyerCommande(GestionTable, FinLectureTable, Memoire) != StatutEnvoiReussi) {
        AfficherEchecEnvoi(StatutEnvoi, ProcedureLectureMemoire);
        return false;
    }
    ViderTamponEnvoi();
    return true;
}

bool InterrupteurOrigineOuvert()
{
    return InterrupteurOuvert(BoucleOrigineOuverte);
}

bool InterrupteurFinDeCourseOuvert()
{
    return InterrupteurOuvert(BoucleFinDeCourseOuverte);
}

void PreparerEnvoiSalve(const SalveDataPas &Salve)
{
    ViderTamponEnvoi();
    TamponInterpolateur[1] = SalveData;
    std::copy(Salve.Octets.begin(), Salve.Octets.end(),
              TamponInterpolateur.begin() + PremierOctetSalve);
}

int32_t PreparerEnvoiSalveMouvement(const SalveDataPas &Salve)
{
    PreparerEnvoiSalve(Salve);
    return NBRtSalve(Salve);
}
