#include "cutting/model/decoupe.h"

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

void ConstruireSilhouetteMachineCourante(const MesuresMachineDecoupe &machine)
{
    SegmentsSilhouette = ConstruireSilhouetteMachine(machine.Nom, machine.CourseX, machine.CourseY);
    EncombrementSilhouette = CalculerEncombrementSilhouette(SegmentsSilhouette);
}

namespace {

void Ajouter(ListeInstructionsVue &liste, ListeInstructionsVue &&suite)
{
    liste.insert(liste.end(), std::make_move_iterator(suite.begin()),
                 std::make_move_iterator(suite.end()));
}

// Scale, silhouette, block and home: the persistent image of the view.
ListeInstructionsVue DessinerFond(const ContexteVueDecoupe &c)
{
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
    if (c.NbTransf <= 0) {
        return r;
    }
    SequenceAssemblee = AssemblageSequencesTransfPourDecoupe(chaine, c.CoeffNett).Assemblee;
    DepassementZoneUtile = TronquerTrajetZoneUtile(SequenceAssemblee, ZoneUtileMachine(c.Machine));
    r.Depassement = DepassementZoneUtile;
    DepassementZoneUtile = false;
    CreationTrajetsEntreeSortieCourants(c);
    Ajouter(r.Instructions, TraceDecoupeCourante(c));
    return r;
}

ListeInstructionsVue RedessinerVueDecoupeSansAssemblage(const ContexteVueDecoupe &c)
{
    ListeInstructionsVue liste = DessinerFond(c);
    Ajouter(liste, TraceDecoupeCourante(c));
    return liste;
}

void AnnulerDecoupe()
{
    TrajetDecoupe = Sequence();
    SequenceDecalee = Sequence();
}
