#pragma once
// Captions and tooltips of the machine parameters window and of its new-table dialog. Both
// windows show the same texts in every interface language.
struct LegendesParametresTables
{
    const char *Titre;
    // Machine choice band.
    const char *NomMachine;
    const char *NouvelleTable; // tooltip
    const char *EffacerTable;  // tooltip
    const char *NomReserve;
    const char *ChoixMemoire;
    const char *MemoireSansCarte; // after "n°k : " when no board answers
    // Tabs of the table fields.
    const char *Onglets[4];
    // "Interface et moteurs"
    const char *Colonnes[4];
    const char *SortiesDir;
    const char *ChangerSens;
    const char *SortiesPas;
    const char *InverserSignal;
    const char *PasParTour;
    const char *MicroPas;
    const char *PrefixeMicroPas;
    const char *MmParTour;
    const char *InverserSignalOnMoteurs;
    const char *ElementAucuneSortie;
    const char *PrefixeSortie; // "Out " then the output's number
    // "Réglages"
    const char *VmaxSansAcc;
    const char *VmaxAvecAcc;
    const char *UniteVitesse;
    const char *Acceleration;
    const char *Frequence;
    const char *ChauffeMaxi;
    const char *AutoMoteursOff;
    // "Paramètres"
    const char *Dimensions[10]; // travel, margins, parking; empty where there is no box
    const char *OrigineHautBas[2];
    const char *TempoChauffe;
    const char *VDecoupe;
    const char *Saignee;
    const char *VRapide;
    // "Procédures"
    const char *FinsDeCoursesActives;
    const char *DetectionOrigine;
    const char *DistancesOrigine;
    const char *RangementAutomatique;
    // Working mode and leaving.
    const char *Modes[2]; // "Valider et tester ", "Modifier"
    const char *ValiderEtQuitter;
    // Test panel.
    const char *CadreVitesse;
    const char *VitessesTest[3];
    const char *OngletsTest[2];
    const char *CadreIncrement;
    const char *Increments[3];
    const char *Unites[2]; // "mm", "pas"
    const char *Cote[2];
    const char *Directions[4];
    const char *UnEgalDeux;
    const char *CadreValeurs;
    const char *AxesValeurs[4];
    const char *Go;
    const char *Stop;
    const char *RAZ;
    const char *PlusMoins;
    const char *MoteursOff;
    const char *CadreChauffe;
    const char *Logiciel;
    const char *AlimFil;
    const char *On;
    const char *OnBulle;
    const char *Off;
    const char *OffBulle;
    const char *AvertissementChauffe;
    // New-table dialog.
    const char *TitreNouvelleTable;
    const char *ExplicationNouvelleTable;
    const char *SauverNom;
    const char *Annuler;
};

// French, the reference wording.
const LegendesParametresTables &LegendesParametresTablesFrancais();
