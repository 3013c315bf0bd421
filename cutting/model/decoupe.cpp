/*
 * Holds the program-wide paths of the cut and runs the two chains that fill them. A redraw fits
 * the scale, draws the background, then joins and clips the profiles into SequenceAssemblee, from
 * which the entry and exit paths and the preview follow. A preparation starts from that same
 * SequenceAssemblee, so a redraw must have built it first; it derives the offset, approach, return
 * and final paths, then the salvos, duration and text. A failed preparation empties what it
 * prepared but leaves the redraw's paths alone.
 */
#include "cutting/model/decoupe.h"

#include "core/model/demarrage.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/salves.h"
#include "cutting/model/materiaux.h"
#include "texts/model/textes.h"

Sequence SequenceAssemblee;
Sequence TrajetEntree;
Sequence TrajetSortie;
Sequence SequenceDecalee;
Sequence TrajetApproche;
Sequence TrajetRetour;
Sequence TrajetDecoupe;

bool DepassementZoneUtile = false;
float DecalageApplique = 0;

float ChauffeCourante = 0;
float VitesseCourante = 0;
float SaigneeCourante = 0;

std::vector<SegmentSilhouette> SegmentsSilhouette;
EncombrementVue EncombrementSilhouette;
SegmentSilhouette SegmentBloc;
EchelleVue EchelleVueDecoupe;

void ConstruireSilhouetteMachineCourante(const MesuresMachine &machine)
{
    SegmentsSilhouette = ConstruireSilhouetteMachine(machine.Nom, machine.CourseX, machine.CourseY);
    // Measured on the segments just rebuilt; DessinerFond fits the scale to this box, so both must
    // change together.
    EncombrementSilhouette = CalculerEncombrementSilhouette(SegmentsSilhouette);
}

namespace {

void Ajouter(ListeInstructionsVue &liste, ListeInstructionsVue &&suite)
{
    // The elements are moved out, so the caller must not use the contents of `suite` afterwards.
    liste.insert(liste.end(), std::make_move_iterator(suite.begin()),
                 std::make_move_iterator(suite.end()));
}

// Scale, silhouette, block and home: the persistent image of the view.
ListeInstructionsVue DessinerFond(const ContexteVueDecoupe &c)
{
    // The previous scale is an input as well as the result. It must be fitted before anything is
    // drawn, because the pixel size used for the block, and later for the preview, is taken from
    // it.
    EchelleVueDecoupe =
        AjusterEchelleVueDecoupe(EchelleVueDecoupe, c.LargeurPixels, c.HauteurPixels, c.ZoomBloc,
                                 EncombrementSilhouette, c.Bloc, c.Machine.MargeFilBloc);
    ListeInstructionsVue liste = DessinerSilhouetteMachine(SegmentsSilhouette);
    SegmentBloc = SegmentBlocVue(c.Bloc, c.Machine.MargeOrigineBloc);
    Ajouter(liste, DessinerBlocVueDecoupe(c.Machine, c.Bloc, c.NbTransf,
                                          TaillePixelVue(EchelleVueDecoupe, c.LargeurPixels)));
    return liste;
}

} // namespace

void CreationTrajetsEntreeSortieCourants(const ContexteVueDecoupe &c)
{
    // Reads SequenceAssemblee as it stands, so it must run after the clipping; otherwise the paths
    // would join points that the clipping removes.
    TrajetsEntreeSortie t = CreationTrajetsEntreeSortie(SequenceAssemblee, c.StyleEntree,
                                                        c.StyleSortie, c.Machine, c.Bloc);
    TrajetEntree = std::move(t.Entree);
    TrajetSortie = std::move(t.Sortie);
}

ListeInstructionsVue TraceDecoupeCourante(const ContexteVueDecoupe &c)
{
    EtatTraceDecoupe etat;
    etat.NbTransf = c.NbTransf;
    etat.DessinPersistant = c.DessinPersistant;
    etat.CoupePreparee = c.CoupePreparee;
    etat.SansDecalage = c.SansDecalage;
    etat.StyleEntree = c.StyleEntree;
    etat.StyleSortie = c.StyleSortie;
    // The state points at the program-wide paths instead of copying them, so the preview shows
    // their contents at the time of the call.
    etat.Assemblee = &SequenceAssemblee;
    etat.Entree = &TrajetEntree;
    etat.Sortie = &TrajetSortie;
    etat.Approche = &TrajetApproche;
    etat.Retour = &TrajetRetour;
    etat.Decalee = &SequenceDecalee;
    return TraceDecoupe(etat, c.Machine, c.Bloc,
                        TaillePixelVue(EchelleVueDecoupe, c.LargeurPixels));
}

ResultatVueDecoupe RedessinerVueDecoupe(const std::vector<Sequence> &chaine,
                                        const ContexteVueDecoupe &c)
{
    ResultatVueDecoupe r;
    r.Instructions = DessinerFond(c);
    // With no placed profile only the background is returned, and the paths of the previous redraw
    // stay in memory. PreparerCoupe therefore tests NbTransf itself rather than relying on an
    // empty path.
    if (c.NbTransf <= 0) {
        return r;
    }
    SequenceAssemblee = AssemblageSequencesTransfPourDecoupe(chaine, c.CoeffNett).Assemblee;
    // Clips SequenceAssemblee in place, so the preview and a later preparation both work on the
    // clipped path.
    DepassementZoneUtile = TronquerTrajetZoneUtile(SequenceAssemblee, ZoneUtileMachine(c.Machine));
    r.Depassement = DepassementZoneUtile;
    // Lowered once copied into the result, so an overrun is reported by the redraw that met it and
    // not carried further.
    DepassementZoneUtile = false;
    CreationTrajetsEntreeSortieCourants(c);
    Ajouter(r.Instructions, TraceDecoupeCourante(c));
    return r;
}

ListeInstructionsVue RedessinerVueDecoupeSansAssemblage(const ContexteVueDecoupe &c)
{
    // The paths are in mm and do not depend on the window size; only the scale and the pixel size
    // have to be worked out again.
    ListeInstructionsVue liste = DessinerFond(c);
    Ajouter(liste, TraceDecoupeCourante(c));
    return liste;
}

void AnnulerDecoupe()
{
    // SequenceAssemblee, TrajetEntree and TrajetSortie are kept, so the view can still be drawn
    // and the cut prepared again without a new assembly.
    TrajetDecoupe = Sequence();
    SequenceDecalee = Sequence();
    TrajetApproche = Sequence();
    TrajetRetour = Sequence();
    TrajetPasDecoupe = TrajetPas();
    SalvesDecoupe.clear();
}

ParametresPreparationDecoupe ParametresPreparationCourants(const OptionsPreparationDecoupe &o)
{
    ParametresPreparationDecoupe p;
    // An alias into `p`: what is written through `d` is returned with it.
    ParametresDecoupe &d = p.Decoupe;
    d.Machine = MesuresMachineCourantes();
    d.Bloc = o.Bloc;
    d.ModeExpert = EstModeExpert(ModeNormalExpert);
    d.ChauffeCourante = ChauffeCourante;
    d.VitesseCourante = VitesseCourante;
    d.SaigneeCourante = SaigneeCourante;
    d.Decalage = o.Decalage;
    d.StyleEntree = o.StyleEntree;
    d.StyleSortie = o.StyleSortie;
    d.ApprocheRapide = o.ApprocheRapide;
    d.RetourRapide = o.RetourRapide;
    p.NbTransf = o.NbTransf;
    p.NomMatiere = MatiereCourante.Nom;
    p.SaigneeMatiere = MatiereCourante.SaigneeExpert;
    p.LibelleDuree = Libelles(32);
    p.Separateur = SeparateurDecimalLocal();
    return p;
}

PreparationDecoupe CalculDureeEtInformationDecoupe(const ParametresPreparationDecoupe &p)
{
    PreparationDecoupe r;
    const ParametresDecoupe &d = p.Decoupe;
    r.TempoChauffe = CalculTempoChauffe(d.ChauffeCourante);
    // A heat that CInt cannot convert skips PreparerDecoupe and takes the same failure path as a
    // failed salvo computation.
    const std::optional<int16_t> chauffe = CInt(d.ChauffeCourante);
    const float T = chauffe ? PreparerDecoupe(TrajetDecoupe, r.TempoChauffe, *chauffe) : -1.0f;
    // -1 is a marker, not a computed duration, which is why an exact float comparison works here.
    if (T == -1.0f) {
        TrajetPasDecoupe = TrajetPas();
        SalvesDecoupe.clear();
        r.Statut = StatutPreparationDecoupe::EchecSalves;
        r.Message = MessageEchecDureeDecoupe;
        return r;
    }
    r.DureeMouvement = T;
    DonneesInformationDecoupe info;
    info.ModeExpert = d.ModeExpert;
    // Outside Expert mode the text shows the machine table's default speed and kerf, whatever the
    // values in force.
    info.Vitesse = d.ModeExpert ? d.VitesseCourante : d.Machine.VitesseDecoupeParDefaut;
    info.Chauffe = d.ChauffeCourante;
    // Read from the program-wide value, not from `p`: PreparerCoupe must have stored the new
    // offset before this call.
    info.DecalageApplique = DecalageApplique;
    info.NomMatiere = p.NomMatiere;
    info.Saignee = d.ModeExpert ? p.SaigneeMatiere : d.Machine.SaigneeParDefaut;
    info.LibelleDuree = p.LibelleDuree;
    // The text counts heating and motion together, while DureeMouvement keeps motion alone: 120 s
    // of motion after 8 s of heating shows 128 s.
    info.Secondes = T + static_cast<float>(r.TempoChauffe);
    r.TexteInformation = TexteInformationDecoupe(info, p.Separateur);
    return r;
}

namespace {

PreparationDecoupe Echec(StatutPreparationDecoupe statut, int message)
{
    // Every failure of PreparerCoupe passes through here, so no return with an error leaves an
    // earlier cut in place.
    AnnulerDecoupe();
    PreparationDecoupe r;
    r.Statut = statut;
    r.Message = message;
    return r;
}

StatutPreparationDecoupe StatutDesTrajets(StatutTrajetsDecoupe s)
{
    switch (s) {
    case StatutTrajetsDecoupe::DecalageRefuse:
        return StatutPreparationDecoupe::DecalageRefuse;
    case StatutTrajetsDecoupe::DecalageHorsZone:
        return StatutPreparationDecoupe::DecalageHorsZone;
    case StatutTrajetsDecoupe::TrajetVide:
    // Listed to complete the switch; PreparerCoupe calls this only when the status is not Reussi.
    case StatutTrajetsDecoupe::Reussi:
        break;
    }
    return StatutPreparationDecoupe::TrajetVide;
}

} // namespace

PreparationDecoupe PreparerCoupe(const ParametresPreparationDecoupe &p)
{
    if (p.NbTransf <= 0) {
        return Echec(StatutPreparationDecoupe::AucunProfil, MessageAucunTrace);
    }
    // The results stay in `t` until the status is known, so a refused computation never puts
    // partial paths in the program-wide ones.
    TrajetsDecoupe t = CalculerTrajetsDecoupe(SequenceAssemblee, p.Decoupe);
    if (t.Statut != StatutTrajetsDecoupe::Reussi) {
        return Echec(StatutDesTrajets(t.Statut), t.Message);
    }
    // These moves must come before CalculDureeEtInformationDecoupe, which reads DecalageApplique
    // and TrajetDecoupe.
    DecalageApplique = t.DecalageApplique;
    SequenceDecalee = std::move(t.SequenceDecalee);
    TrajetApproche = std::move(t.TrajetApproche);
    TrajetRetour = std::move(t.TrajetRetour);
    TrajetDecoupe = std::move(t.TrajetDecoupe);
    PreparationDecoupe r = CalculDureeEtInformationDecoupe(p);
    if (!r.Lancable()) {
        // The new paths are already stored at this point, so a salvo failure has to drop them too.
        return Echec(r.Statut, r.Message);
    }
    // Set last, because the call above returns a fresh result that knows nothing of the clipping.
    r.Depassement = t.Depassement;
    return r;
}
