#pragma once
// The simulated board plugged into the program in place of the board library, and the board's
// own clock as the program's clock: a pause in a loop lets board time pass.
#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/interpolateur.h"
#include "core/model/type_machine.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "platform/core/stop_signals.h"
#include "texts/model/textes.h"
#include "virtual_board/include/virtual_board.h"

#include <functional>
#include <string>

class CarteVirtuelle : public BibliothequeInterpolateur
{
public:
    explicit CarteVirtuelle(vexlor_sim::VirtualBoard &carte) : carte_(carte) {}
    std::optional<int32_t> Vexlor_Dll_Version() override { return carte_.version(); }
    int32_t Vexlor_IsConnected() override { return carte_.isConnected(); }
    int32_t Vexlor_Send(uint8_t *Tampon, int32_t &) override
    {
        const uint8_t lettre = Tampon[1];
        if (avantEnvoi)
            avantEnvoi(lettre);
        const int32_t statut = carte_.send(Tampon);
        if (apresEnvoi && statut == 1)
            apresEnvoi(lettre, Tampon);
        return statut;
    }

    // Sees every command letter before it goes out: a test lets time pass there (a slow board)
    // or raises a signal during an exchange.
    std::function<void(uint8_t)> avantEnvoi;
    // Sees every reply: a test makes the board answer otherwise than the simulated one does.
    std::function<void(uint8_t lettre, uint8_t *reponse)> apresEnvoi;

private:
    vexlor_sim::VirtualBoard &carte_;
};

// With a fixed step, every pause lets exactly that much board time pass whatever it asked for:
// a coarser clock that runs a whole cut in fewer rounds.
class HorlogeCarte : public platform::Clock
{
public:
    explicit HorlogeCarte(vexlor_sim::VirtualBoard &carte, qint64 pasFixe = 0)
        : carte_(carte), pasFixe_(pasFixe)
    {
    }
    qint64 microseconds() const override { return maintenant_; }
    void pause(qint64 us) override
    {
        if (pasFixe_ > 0)
            us = pasFixe_;
        if (us > 0) {
            maintenant_ += us;
            carte_.advance(us);
        }
    }

private:
    vexlor_sim::VirtualBoard &carte_;
    qint64 pasFixe_;
    qint64 maintenant_ = 0;
};

// Everything a test needs to run the program against the simulated board, members in the order
// they must be built: the board, the library stand-in (CarteVirtuelle or a subclass with faults
// of its own) installed as the program's board library, the board's clock with a scripted event
// pump as the program's time, and scripted dialogs.
template <typename Bibliotheque = CarteVirtuelle> struct CarteBranchee
{
    vexlor_sim::VirtualBoard carte;
    Bibliotheque bibliotheque{carte};
    InterpolateurTemporaire branchee{bibliotheque};
    HorlogeCarte horloge{carte};
    platform::ScriptedPump pompe;
    platform::ScopedTime temps{horloge, pompe};
    platform::ScriptedDialogService dialogues;
    platform::ScopedDialogs installes{dialogues};

    // Command letters of the board's log, one character each ("BBDDBII...").
    std::string Lettres() const
    {
        std::string lettres;
        for (const vexlor_sim::LogEntry &e : carte.log())
            lettres += e.letter;
        return lettres;
    }
};

// Lowers every stop flag a test may have raised, and forgets a make-safe a test left pending, an
// end a test began and a heat order it left unconfirmed.
inline void BaisserDrapeauxArret()
{
    ArretDemande = AnnulationOrigineDemandee = FermetureDemandee = false;
    OublierMiseEnSecuriteEnAttente();
    OublierFinProgramme();
    OublierChauffeActive();
    platform::StopSignals::forget();
}

// The French texts and the built-in "(Defaut)" table in force, with its board image; the stop
// and shutdown flags lowered. Returns the load's result.
inline int32_t MettreTableDefautEnService()
{
    ChargerLangueFrancais();
    BaisserDrapeauxArret();
    TableMachineCourante = TableMachine{};
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    return ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test"));
}
