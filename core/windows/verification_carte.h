#pragma once
// The board check: is there a board, and does one of its three memories hold the machine table
// in force? Cutting and every machine action are allowed only while both hold
// (InterfaceDetectee and CorrespondanceTable). The check runs once at start-up behind the splash
// window, which shows what it finds, and again as the link refresh: the main window's refresh
// button, and silently before every machine action.
//
// A memory holds the table in force when its name (blanks of the 8-character board field
// removed) equals the table's name exactly and its board fields compare equal. Memories are
// examined in the order 0, 1, 2; the first that holds the table is made the board's active table
// ("T" 1).
//
// Failed exchanges: a memory is emptied before it is read, so a failed read never leaves stale
// contents to match; the first failed exchange (read or activation) shows one send-failure box
// and ends the check with no memory active and no match: the board may then be running
// another table.
#include <QColor>
#include <QString>

#include <array>
#include <functional>

class QLabel;

// What the check found on one memory.
struct ExamenMemoire
{
    bool Lue = false;         // both exchanges of the read succeeded
    QString Nom;              // name read (empty when not read)
    bool MemeNom = false;     // its name is the table's
    bool MemesChamps = false; // same name and equal board fields
};

struct ExamenCarte
{
    bool Presente = false; // Vexlor_IsConnected gave 1
    std::array<ExamenMemoire, 3> Memoires;
    int MemoireActivee = -1;   // the memory holding the table, made active; -1 when none
    bool EchecEchange = false; // an exchange failed (its one box shown)
    bool Correspondance() const { return MemoireActivee >= 0; }
};

// Probes the board, reads its three memories into MemoiresInterpolateur and activates the first
// that holds the table in force (NumeroMemoire of the table in force := that memory). The
// send-failure box, if any, names `procedure`. Sets no flag and no colour.
ExamenCarte ExaminerCarte(const QString &procedure);

// Status-strip colours.
inline constexpr QRgb CouleurVertClair = qRgb(192, 255, 192);  // &H00C0FFC0
inline constexpr QRgb CouleurRougeClair = qRgb(255, 192, 192); // &H00C0C0FF

// The main window's status strip: three labels it registers when it is built. Until then the
// setters below do nothing. While a make-safe is pending (core/model/boucles_machine.h) the name
// label shows message 40 on red instead of the table's name.
struct BandeauEtatCarte
{
    QLabel *lblInfoInterface = nullptr;
    QLabel *lblCorrespondance = nullptr;
    QLabel *lblNomMachineINI = nullptr;
};
void DefinirBandeauEtatCarte(const BandeauEtatCarte &bandeau);

// Background of the board label, of the match label; caption (name of the table in force) and
// background of the name label.
void CouleurInfoInterface(QRgb couleur);
void CouleurCorrespondance(QRgb couleur);
void AfficherNomMachineIni(QRgb couleur);
// Background colour a label of the strip shows (tests, screenshots).
QColor CouleurFondEtiquette(const QLabel *etiquette);

// Start-up check behind the splash window: shows the splash (not modal), probes the board,
// shows the memories and the verdict, colours the strip. Returns the value of
// CorrespondanceTable.
bool AffichageSplashEtTestsVexlor();

// The link refresh (main window's refresh button, and before every machine action): reloads the
// table in force by its name (falling back to "(Defaut)"), probes the board, activates the
// memory holding the table, sets InterfaceDetectee and CorrespondanceTable and colours the
// strip to match them.
void RafraichirLienCarte();

// Ends the program (a table that cannot be loaded at all, a confirmed close). The hook in force
// runs; by default: the stop flags and the shutdown flag are raised, so every machine loop ends
// before its next exchange, and the application's event loop is told to quit.
void TerminerProgramme();
void DefinirFinProgramme(std::function<void()> fin);
