// Undo snapshots: up to twenty deep copies of the project, pushed by the redraw.
#include "work_area/model/interne.h"
#include "work_area/model/zone_travail.h"

using namespace zone;

namespace {

constexpr int32_t NbEtatsAnnulation = 20;

} // namespace

void ZoneTravail::SauverEtatAnnulation()
{
    const auto borne = static_cast<int32_t>(EtatsAnnulation.size());
    if (borne < NbEtatsAnnulation) {
        ++PositionAnnulation;
        // Drops the redo states beyond the new position.
        EtatsAnnulation.resize(static_cast<size_t>(PositionAnnulation));
    } else {
        // Full list: the oldest goes, whatever the position was.
        EtatsAnnulation.erase(EtatsAnnulation.begin());
        EtatsAnnulation.emplace_back();
        PositionAnnulation = NbEtatsAnnulation;
    }
    if (PositionAnnulation > 1) {
        BoutonAnnulerActif[0] = true;
        BoutonAnnulerActif[1] = false;
    }
    EtatAnnulation &e = EtatsAnnulation[static_cast<size_t>(PositionAnnulation - 1)];
    e.NbTransf = NbTransf();
    e.NbSelection = NbSelection;
    e.Sequences = SequencesTransf;
    e.BlocY = BlocY;
    e.BlocX = BlocX;
    e.EchelleProjet = EchelleProjet;
    for (size_t i = 0; i < 3; ++i) {
        e.Centrer[i] = Centrer[i] ? -1 : 0;
    }
}

void ZoneTravail::Annuler(int index)
{
    if (PositionAnnulation < 1) {
        return; // nothing pushed yet: the one entry of the list holds no state
    }
    const auto borne = static_cast<int32_t>(EtatsAnnulation.size());
    if (index == 0) {
        if (PositionAnnulation >= 2) {
            --PositionAnnulation;
            BoutonAnnulerActif[1] = true;
        }
    } else if (index == 1) {
        if (PositionAnnulation < borne) {
            ++PositionAnnulation;
            BoutonAnnulerActif[0] = true;
        }
    } else {
        return;
    }
    if (PositionAnnulation == 1) {
        BoutonAnnulerActif[0] = false;
    }
    if (PositionAnnulation == borne) {
        BoutonAnnulerActif[1] = false;
    }
    RestaurerAnnulation();
}

void ZoneTravail::RestaurerAnnulation()
{
    const EtatAnnulation &e = EtatsAnnulation[static_cast<size_t>(PositionAnnulation - 1)];
    // The chain is emptied first, so ticking a fit box below only recolours it and does not
    // refit anything.
    SequencesTransf.clear();
    for (size_t i = 0; i < 3; ++i) {
        if (e.Centrer[i] == -1) {
            Centrer[i] = true;
        }
    }
    if (e.Sequences.empty()) {
        SequencesTransf.clear();
    } else {
        Centrer = {false, false, false};
        SequencesTransf = e.Sequences;
    }
    NbSelection = e.NbSelection;
    BlocY = e.BlocY;
    BlocX = e.BlocX;
    txtBloc[0] = Fmt(BlocY, "##0");
    txtBloc[1] = Fmt(BlocX, "##0");
    EchelleProjet = e.EchelleProjet;
    // The restored profiles are where the tool's totals start again: the fields and the next
    // typed value then agree.
    InitialiserOutils();
    Redessiner(RaisonTrace::Annulation);
}
