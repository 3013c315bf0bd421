#pragma once
// Shared rules of every procedure that exchanges with the board (moves, cut streaming, homing,
// parking, jog, heating, test moves, close). They live here once:
//
//   stop flags       ArretDemande, AnnulationOrigineDemandee: set by STOP controls, read by the
//                    running loop after every pump; FermetureDemandee: a confirmed close, checked
//                    by every loop before its next exchange.
//   event pump       PomperEvenements: the one way a loop lets the interface run.
//   acknowledgement  RepeterJusquAcquittement: a command repeated until the reply says it was
//                    carried out, bounded; gives up with one status, the caller shows one box.
//   polling guard    GardeScrutation: ends a polling loop after a few failed rounds in a row or a
//                    time without any valid reply; a board that keeps answering is never timed
//                    out (a full-travel jog may last minutes).
//   making safe      MettreMachineEnSecurite: stop the motion, heat off, clear the program,
//                    retried for a while; one that still fails stays pending (below).
//   busy guard       GardeActionMachine: one machine action at a time.
//   table guard      MotifRefusTable / VerifierTablePilotable: no action on a table that cannot
//                    drive the machine.
//
// Bounds are counted on the injected clock (platform/core/clock.h), so tests drive them.
#include "core/model/type_machine.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Stop flags (true = raised). The procedures that start a machine action clear them; the loops
// only read them.
extern bool ArretDemande;              // STOP requested
extern bool AnnulationOrigineDemandee; // homing cancelled
extern bool FermetureDemandee;         // the program is closing: no further exchange
// Closing the main window during a loop raises both stop flags, so the loop winds down through
// its own stop path.
void LeverDrapeauxArret();
bool ArretOuAnnulationDemande();

struct BornesBoucle
{
    int EchecsConsecutifsMax = 5;        // failed exchanges (or rounds) in a row
    qint64 DelaiSansReponseUs = 2000000; // without a valid reply (polling) or acknowledgement
    int TentativesMax = 2000;            // hard cap, whatever the clock does
    qint64 PauseUs = 1000;               // time let pass between two attempts or rounds
    qint64 DelaiArretUs = 2000000;       // a polled move must have stopped this long after STOP
    // A make-safe that fails is tried again this long before its caller shows a box: a board
    // that drops out for a moment (a USB glitch) is safe before the box.
    qint64 DelaiMiseEnSecuriteUs = 5000000;
    // At the end of the program, the time left after that delay for the last tries of the quit
    // and the exit hook: enough for a board that fails at once, not for one that takes seconds.
    qint64 ReserveFinProgrammeUs = 250000;
};

// Lets pending window events run (the pump in force), marking the time spent inside so that the
// busy guard can tell a handler from the action's own code.
void PomperEvenements();
bool DansPompeEvenements();
// Lets a little time pass on the clock in force, so a loop does not burn a core.
void PauseBoucle(const BornesBoucle &bornes = {});

struct ResultatBoucle
{
    bool Reussi = false;
    // Status to report when not Reussi: the last failed call's, or -204 when the board kept
    // answering without ever acknowledging.
    int32_t Statut = 1;
    int Echanges = 0;
};

// Status of a board that answers but never acknowledges.
inline constexpr int32_t StatutSansAcquittement = -204;
// Status of an exchange not sent because the program is ending (a stop signal arrived).
inline constexpr int32_t StatutFinProgrammeEnCours = -300;
// Status of an exchange not tried because the end's time had run out (see CommencerFinProgramme).
inline constexpr int32_t StatutDelaiFinEcoule = -301;
// True for the two statuses above: the program held the exchange back, the board said nothing.
bool EchangeRetenuParLeProgramme(int32_t Statut);

// Repeats `echange` (one call, returning its status) until a successful call's reply satisfies
// `acquitte` (given the buffer; never called after a failed call). Gives up after
// EchecsConsecutifsMax failed calls in a row, DelaiSansReponseUs without acknowledgement or
// TentativesMax calls. Shows nothing and does not pump events (it may run inside a handler that
// itself runs inside a loop's pump); it pauses between attempts. Once the end's reserve has run
// out no call starts (StatutDelaiFinEcoule when none was made); a step of the make-safe pass the
// end owes makes exactly one call, whatever the clock says (see MettreMachineEnSecurite).
ResultatBoucle RepeterJusquAcquittement(const std::function<int32_t()> &echange,
                                        const std::function<bool()> &acquitte,
                                        const BornesBoucle &bornes = {});
// The same for a plain command (code, two arguments).
ResultatBoucle EnvoyerJusquAcquittement(uint8_t Code, uint8_t Param1, uint8_t Param2,
                                        const std::function<bool()> &acquitte,
                                        const BornesBoucle &bornes = {});

// "S" until the stop is done (reply byte 2 bit 0x02); "P" 0, 0 until the heat is off (byte 2 = 0).
ResultatBoucle ArreterMouvementAcquitte(const BornesBoucle &bornes = {});
ResultatBoucle CouperChauffeAcquittee(const BornesBoucle &bornes = {});
// "B" 0, the board's program cleared, sent as the make-safe sends it: after a stop signal it still
// goes out.
ResultatBoucle EffacerProgrammeCarte(const BornesBoucle &bornes = {});
// "P" 1, octet until the heat is on (byte 2 = 1); with echoOctet (a heat change during a cut)
// until the board reports that very byte in force (byte 4).
ResultatBoucle AllumerChauffeAcquittee(uint8_t octet, bool echoOctet,
                                       const BornesBoucle &bornes = {});

// What a make-safe does with the board's program: cleared ("B" 0), or kept for a loop still
// running below that reads where the board stopped (a close answered No offers the resume).
enum class ProgrammeCarte
{
    Effacer,
    Garder
};

// Stops the motion, switches the heat off and clears the board's program ("S", "P" 0, "B" 0, each
// acknowledged and bounded), silent. A pass runs every step even when one fails; passes are
// repeated, a pause apart, until one succeeds whole or DelaiMiseEnSecuriteUs has passed on the
// clock (a single pass while a make-safe is already pending: its delay was spent). Returns the
// first failed step of the last pass (or a success): the caller shows one box afterwards. A
// failure leaves the make-safe pending (the whole make-safe, the program cleared), a success
// clears it. Its exchanges are the make-safe's own: they go out after a stop signal.
//
// Once the end of the program has begun, its delay bounds the retries, and no exchange starts
// after its reserve, with one exception: while the machine may be heated or moving
// (MachinePeutEtreActive), the end owes it one whole pass, each step tried once whatever the clock
// says, so that a signal noticed late (an exchange that took longer than the delay) still leaves
// the machine stopped and cold; the delay bounds the passes after it. Past the reserve, a machine
// that may not be active is owed nothing: the make-safe sends nothing and succeeds.
ResultatBoucle MettreMachineEnSecurite(const BornesBoucle &bornes = {},
                                       ProgrammeCarte programme = ProgrammeCarte::Effacer);

// The one question "does the machine need a make-safe now?", asked wherever the program may end
// or switch the heat off with a board that reports itself absent: a make-safe is pending, an order
// that may heat the wire was not followed by an acknowledged heat-off, or a machine action is under
// way (its loop, on the stack below, may have left the board running) and the machine was not
// stopped and cooled (acknowledged) since. A board that reports itself absent is no answer: it
// may be back in a moment, still heating.
bool MachinePeutEtreActive();

// The heat switched off (acknowledged); when the board does not confirm it, the whole make-safe
// above, so that a heat-off lost in an outage ends pending like any other.
ResultatBoucle CouperChauffeSinonSecurite(const BornesBoucle &bornes = {});

// The pending make-safe. A board that could not be made safe may answer again later, still
// heating and running its queue; until it has acknowledged "S", "P" 0 and "B" 0:
//   - every exchange first tries the make-safe again, and is not sent while it fails, so the
//     first exchange a returning board sees is the make-safe;
//   - every machine action is refused (GardeActionMachine);
//   - a timer tries it again every IntervalleReessaiSecuriteMs, also while a box is up (only
//     when an application object exists), and once more, bounded, when the application quits;
//   - the hook below is told, so the status strip can say the machine could not be made safe.
inline constexpr int IntervalleReessaiSecuriteMs = 200;
bool MiseEnSecuriteEnAttente();
// One short try of a pending make-safe (one call per step); true when nothing is pending now.
bool ReessayerMiseEnSecurite();
// Before any exchange: StatutEnvoiReussi when it may go, else the failed status of a pending
// make-safe tried once more (the exchange must then not be sent). The make-safe's own exchanges
// always go. The buffer is the make-safe's afterwards: the caller keeps its own.
int32_t MiseEnSecuriteAvantEchange();
// At the end of the program: one bounded pass when a make-safe is pending, silent.
void MiseEnSecuriteFinProgramme();
// Called with true when a make-safe becomes pending, with false when it is done.
void DefinirSignalementMiseEnSecurite(std::function<void(bool)> signalement);
// Forgets a pending make-safe without any exchange (a test starting afresh).
void OublierMiseEnSecuriteEnAttente();

// The end of the program (a confirmed close, a stop signal). From its start every exchange with
// the board shares one delay on the clock: make-safe passes are repeated for DelaiMiseEnSecuriteUs
// at most, and no exchange starts ReserveFinProgrammeUs after that (the reserve leaves the quit
// and the exit hook their last try on a board that fails at once), but for the one make-safe pass
// the end owes a machine that may be active. A board that does not answer holds the end no
// longer than the exchange in flight plus the longer of the delay and that pass. The first call
// starts it; later calls change nothing. A stop signal starts it at the next exchange, before its
// handler runs at the next pump (a make-safe under way does not pump), and its delay counts from
// the signal's arrival.
void CommencerFinProgramme(const BornesBoucle &bornes = {});
// True once the end's delay has run out: no make-safe pass starts again.
bool DelaiFinProgrammeEcoule();
// True once its reserve has run out too: no exchange starts.
bool ReserveFinProgrammeEcoulee();
// Before every exchange with the board: the status to report instead of sending it, when the
// end forbids it. Once a stop signal has arrived, only the make-safe's own exchanges go out
// (StatutFinProgrammeEnCours); once the reserve has run out, nothing else starts
// (StatutDelaiFinEcoule), and the make-safe's steps start only the end's owed pass. A sequence
// that must stay whole is exempt from both. A stop signal read here starts the end, counted from
// its arrival.
std::optional<int32_t> EchangeRetenuParFin();

// Exchanges that must stay whole, such as a table written to a board memory in several calls:
// one cut in half would leave the memory with a new header and old blocks. A sequence begun
// before the end runs to its own end whatever the end says; one that would begin after a stop
// signal or once the end has begun is refused (Accordee false) and must send nothing.
class SequenceIndivisible
{
public:
    SequenceIndivisible();
    ~SequenceIndivisible();
    SequenceIndivisible(const SequenceIndivisible &) = delete;
    SequenceIndivisible &operator=(const SequenceIndivisible &) = delete;

    bool Accordee() const { return accordee_; }

private:
    bool accordee_ = false;
};
// Forgets the end (a test starting afresh).
void OublierFinProgramme();

// Failure guard of a polling loop. Each round reports the status of its exchanges (1 when every
// exchange of the round succeeded, else the failed status).
class GardeScrutation
{
public:
    explicit GardeScrutation(const BornesBoucle &bornes = {});
    // Returns false when the loop must give up.
    bool Continuer(int32_t statutTour);
    int32_t StatutEchec() const { return statutEchec_; }

private:
    BornesBoucle bornes_;
    int echecsConsecutifs_ = 0;
    qint64 derniereReponseUs_ = 0;
    int32_t statutEchec_ = 1;
};

// One machine action at a time. An action takes the guard for its duration. A second action is
// refused while the first one pumps events (it would come from a handler run inside the loop);
// the running action's own nested steps (the moves of a homing) are granted. A pending make-safe
// is tried once more first; while it still fails, every action is refused.
class GardeActionMachine
{
public:
    GardeActionMachine();
    ~GardeActionMachine();
    GardeActionMachine(const GardeActionMachine &) = delete;
    GardeActionMachine &operator=(const GardeActionMachine &) = delete;

    bool Accordee() const { return accordee_; }
    static bool ActionEnCours();

private:
    bool accordee_ = false;
};

// Why a table cannot drive the machine, or nothing when it can: steps per turn, micro-steps or
// mm per turn not above 0 on axes X1, Y1, X2, Y2; a board frequency other than 10,000, 20,000,
// 30,000, 40,000 or 50,000 Hz; a ramp index of 16 or more. One line per fault.
std::optional<QString> MotifRefusTable(const TableMachine &table);
// Shows the refusal (critical icon) and returns false when the table cannot drive the machine.
bool VerifierTablePilotable(const TableMachine &table);
