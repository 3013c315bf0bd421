#pragma once
// Start-up of the program, the steps that need no window: one running copy, the program's
// folders and first-run files, the settings, the interface language, the machine table in force
// and the default block. The program's main() runs these in order around the windows (splash,
// board check, main window).
#include <QString>

#include <functional>

namespace platform {
class SingleInstance;
}

// Folders of the program (no trailing separator).
extern QString DossierRacine;       // <documents>/Tarvelo
extern QString DossierBibliotheque; // DossierRacine + "/Bibliotheque", the profile library
extern QString DossierDatas;        // DossierRacine + "/Datas", holds the settings file

// Settings read at start-up.
extern float CoeffNett;          // cleaning coefficient of the drawings, > 0
extern QString ModeNormalExpert; // "Normal" or "Expert"
extern QString Langue;           // "francais", "USA", "english", "deutsch" or "espanol"

// Board state flags of the status strip and the machine actions.
extern bool InterfaceDetectee;   // the board answered the presence test
extern bool CorrespondanceTable; // a board memory holds the table in force: moves allowed
extern bool PauseSplash;         // the splash window's Pause button holds the start-up

// Cleaning coefficient used when the settings hold none that can be used.
inline constexpr float CoeffNettParDefaut = 3000.0f;

// Text of the box shown when a second copy is started (in every language). When the lock names
// another computer, the lock file's path follows on a new line.
inline constexpr char TexteInstanceUnique[] =
    "Tarvelo ne peut avoir qu'une seule instance, désolé.";

// Text of the box shown when the lock file that keeps a second copy out cannot be made; %1 is its
// path.
inline constexpr char TexteVerrouImpossible[] =
    "Le fichier de verrou \"%1\" n'a pas pu être créé (disque plein ou dossier protégé en "
    "écriture).\r\nTarvelo ne peut pas démarrer.";

// The user's documents folder followed by "/"; the home folder when the system gives no
// documents folder. `dossier` is the shell's folder number; 5 (personal documents) is the only
// one the program asks for.
QString CheminDossierSpecial(int dossier);

// Resets the board flags and empties the three board memories.
void ReinitialiserEtatDemarrage();

// Creates the program's folders, the two sample profiles (only when the library folder is
// created) and the first-run settings file (when none exists or it is empty; a file that is not
// text is first set aside as Tarvelo.ini.bad, with a box); repairs [Fichiers]
// "DernierRepertoire" when it names no existing folder; removes the temporaries that saves of the
// settings file, killed before this start, left in its folder. False when a folder or file could
// not be made (the program still starts, on the defaults); a file that could not be written is
// shown in one box, and nothing half-written is left in its place.
bool CreerDossiersEtFichierIni();

// Reads the machine list (loading each table once), the material list and the [Parametres]
// values. A CoeffNett that is missing, not a number or not above 0 becomes 3000.
void LireParametresIni();

// Runs the language routine that `Langue` names (see ChoisirRoutineLangue). An unknown value is
// reported with a box, replaced by "francais" in the settings file, and French is used. The
// texts stay in that language until the program ends, whatever the settings dialog chooses.
void ChargerLangue();

// Loads the table named in TableMachineCourante.Nom. When it is empty or cannot be loaded a box
// names it and the built-in "(Defaut)" table is loaded and stored as the machine in use. False
// only when even that fails.
bool ChargerTableEnService();

// Default block of the table in force: Int((travel - MargeFilBloc) x 0.8 / 10) x 10 per side,
// in mm.
struct TailleBloc
{
    float X = 0;
    float Y = 0;
};
TailleBloc CalculerBlocParDefaut();

// The window-free start-up, steps in order. `instance` is held by the caller for the life of
// the program. `verifierVersion` checks the board library after the language is known (false:
// the program must end); it may be empty.
struct ResultatDemarrage
{
    bool Continuer = false; // false: the program ends now
    TailleBloc Bloc;        // default block, for the work area
};
ResultatDemarrage DemarrerServices(platform::SingleInstance &instance,
                                   const std::function<bool()> &verifierVersion = {});
