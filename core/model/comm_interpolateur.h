#pragma once
// The board protocol: one program-wide 65-byte buffer, one synchronous call per exchange. The
// program writes a command letter and its arguments into the buffer, the call sends it, and the
// board's reply replaces the buffer's contents.
//
//   byte  0   1        2      3      4 .......................... 64
//        [ 0 | letter | arg1 | arg2 | data / reply bytes          ]
//
// Only a call whose status is 1 carries a reply: the reply readers below return nothing after a
// failed call, so a failed "P 0,0" left in the buffer can never read as "heating off".
// Multi-byte numbers are little-endian.
#include "core/model/image_table.h"
#include "core/model/interpolateur.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

using Tampon = std::array<uint8_t, TailleTamponInterpolateur>;

// Program-wide exchange buffer and the status of the last call of Vexlor_Send (1 = success);
// every sender stores it, whether or not it reports a failure.
extern Tampon TamponInterpolateur;
extern int32_t StatutEnvoi;

// Command letters.
inline constexpr uint8_t PilotageProgramme = 'B';  // 0 clear, 1 begin loading, 128 start
inline constexpr uint8_t SalveData = 'D';          // bytes 2..32: one salvo
inline constexpr uint8_t DemandeInformation = 'I'; // status report
inline constexpr uint8_t ArretMoteurs = 'M';
inline constexpr uint8_t ModeInterrupteurs = 'O'; // 0 normal, 1 origin switches ignored
inline constexpr uint8_t ConsigneChauffe = 'P';   // 1, heat byte: on; 0, 0: off
inline constexpr uint8_t ArretMouvement = 'S';
inline constexpr uint8_t GestionTable = 'T'; // sub-code, memory 0..2

// Arguments of "B".
inline constexpr uint8_t ProgrammeEffacer = 0;
inline constexpr uint8_t ProgrammeCharger = 1;
inline constexpr uint8_t ProgrammeDemarrer = 128;

// "T" sub-codes.
inline constexpr uint8_t ActiverTable = 1;
inline constexpr uint8_t LireEnteteTableCode = 3;
inline constexpr uint8_t EcrireEnteteTable = 4;
inline constexpr uint8_t EcrireVitessesTable = 6;
inline constexpr uint8_t FinLectureTable = 7;
inline constexpr uint8_t EcrireOriginesTable = 8;

// Reply bytes.
inline constexpr int OctetAcquittement = 2;     // salvo accepted, heat on/off, stop done, loops
inline constexpr int OctetChauffeEnVigueur = 4; // "P": heat byte in force
inline constexpr int OctetBouclesInterrupteurs = 8;
inline constexpr int OctetFinMouvement = 12;
inline constexpr uint8_t BitArretFait = 0x02; // "S": stop done; "O" 0: switch loops active
// Byte 8.
inline constexpr uint8_t BoucleChauffeManu = 0x01;
inline constexpr uint8_t BoucleOrigineOuverte = 0x02;
inline constexpr uint8_t BoucleFinDeCourseOuverte = 0x04;
inline constexpr uint8_t InterrupteurChauffeOff = 0x08;
// Byte 12.
inline constexpr uint8_t MouvementTermine = 0x02;
inline constexpr uint8_t ArretParCommande = 0x04;
inline constexpr uint8_t ArretInterrupteurOrigine = 0x10;
inline constexpr uint8_t ArretFinDeCourse = 0x20;
inline constexpr uint8_t ArretUrgenceMachine = 0x40;
inline constexpr uint8_t FinProgramme = 0x80;

// The status report (reply to "I" and to every "D").
struct RapportEtat
{
    uint32_t NumeroSalve = 0;   // bytes 4..6, 1 = first salvo of the loaded program
    bool ChauffeActive = false; // byte 7 bit 0x10
    uint8_t Boucles = 0;        // byte 8
    uint8_t Fin = 0;            // byte 12
    uint32_t TicksRestants = 0; // bytes 13..16
};

// Sets bytes 0..64 of the buffer to 0.
void ViderTamponEnvoi();

// One call of Vexlor_Send on the buffer as it stands; stores and returns the status. No box.
// Nothing is sent while the end of the program holds the exchange back (EchangeRetenuParFin)
// or while a pending make-safe still fails.
int32_t EnvoyerTampon();
// True from any order that may heat the wire ("P" 1, a heat-up salvo), sent whether or not its
// call succeeded, until the board acknowledges "P" 0: while true, a board that reports itself
// absent may still be heating, and a heat-off it has not acknowledged is a make-safe to come.
bool ChauffePeutEtreActive();
// Forgets it without any exchange (a test starting afresh).
void OublierChauffeActive();
// How many "B" 0 orders (the board's program cleared) were sent so far, whether or not their
// call succeeded: a loop that keeps its program on the board knows whether the program itself
// cleared it since.
uint64_t EffacementsProgrammeCarte();
// Clears the buffer, puts the command in bytes 1..3 and sends it. No box.
int32_t EnvoyerCommande(uint8_t Code, uint8_t Param1, uint8_t Param2);
// The same, showing the send-failure box naming "EnvoiBytes" when the status is not 1.
// Returns the status.
int32_t EnvoiBytes(uint8_t Code, uint8_t Param1, uint8_t Param2);

// The text of a library status code (the same French texts in every language).
QString TexteErreurInterpolateur(int32_t Statut);
// The send-failure box: information icon, title of message 6, text: the status's text, a line
// break, message 6, a line break, "Procédure de l'erreur : " and the procedure's name. An exchange
// the program held back at its end (EchangeRetenuParLeProgramme) gets no message 6: the cable has
// nothing to do with it.
void AfficherEchecEnvoi(int32_t Statut, const QString &Procedure);

// True when the last call succeeded, so the buffer holds a reply.
bool ReponseValide();
// Reply byte i (0..64) of the last call; nothing when that call failed.
std::optional<uint8_t> OctetReponse(int i);
// The status report of the last call; nothing when that call failed.
std::optional<RapportEtat> LireRapportEtat();

// Writes the table in force (its board image) into board memory Memoire with "T" 4 (header),
// 6 (speed block), 8 (origin block) and 1 (activate), each a call of its own, and stops at the
// first failed call with one send-failure box naming "EcrireTableDansVexlorEtChargerEnRam". The
// four calls stay whole (SequenceIndivisible): a stop signal arriving meanwhile is acted on after
// them; after one, the write is not begun.
// Before any exchange the table is refused, with a message and nothing sent, when it cannot
// drive the machine, when its name has a character the board cannot store (see
// CaractereNomHorsInterpolateur), or when a speed-block value or an origin distance in steps
// does not fit the board's 16 bits. Returns true when all four calls succeeded (that memory is
// then active on the board).
bool EcrireTableDansVexlorEtChargerEnRam(uint8_t Memoire);
// The refusals of that write, for `table` and its board image, without any exchange: false after
// the same message. A table is checked with it before it is saved for a board write.
bool TableEcrivibleDansVexlor(const TableMachine &table, const ImageTableInterpolateur &image);

// Reads board memory Memoire into Table with "T" 3, then ends the read with "T" 7: the fields a
// memory holds (see LireEnteteTable); every other field keeps its value. A failed call shows the
// send-failure box naming "LireMemoireVexlor" and leaves Table as filled so far. Returns true
// when both calls succeeded (the buffer is then cleared).
bool LireMemoireVexlor(TableMachine &Table, uint8_t Memoire);

// Switch tests: one "I" each; true when the call succeeded and the origin (or limit) loop is
// open. A failed call gives false and shows nothing; StatutEnvoi tells it apart.
bool InterrupteurOrigineOuvert();
bool InterrupteurFinDeCourseOuvert();

// Pack a salvo into the buffer as a "D" command (not sent). The second also returns the salvo's
// tick count NBRt.
void PreparerEnvoiSalve(const SalveDataPas &Salve);
int32_t PreparerEnvoiSalveMouvement(const SalveDataPas &Salve);
