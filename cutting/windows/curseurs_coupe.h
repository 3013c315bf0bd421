#pragma once
// The handlers of the cut tab's sliders: the four heat sliders that always show the same value,
// the material speed slider and the jog speed slider that always hold the same value, and the
// kerf slider. The main window creates the controls and hands them over; this object connects
// them and keeps the values in force (heat %, speed mm/s, kerf mm) in step with them.
//
// As the classic scroll bars do: Change runs when the value is set, by the user (arrows, page,
// thumb released) or by code; Scroll runs while the thumb is dragged and only updates the label.
// Setting one heat slider sets the three others (SynchroniserScrollBars); each Change then runs
// once and the nesting stops because a slider that already holds the value is not set again.
#include "core/model/curseurs_mode_normal.h"
#include "cutting/model/curseurs.h"

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QScrollBar;

struct ControlesCurseurs
{
    QScrollBar *hscChauffeDecoupe = nullptr; // material frame of the cut tab
    QLabel *lblChauffeDecoupe = nullptr;
    QScrollBar *hscChauffePendantDecoupe = nullptr; // cut launch panel
    QLabel *lblChauffePendantDecoupe = nullptr;
    QScrollBar *hscChauffeStop = nullptr; // stop and resume panel
    QLabel *lblChauffeStop = nullptr;
    QScrollBar *hscChauffeFilManuel = nullptr; // wire panel
    QLabel *lblChauffeManuel = nullptr;
    QProgressBar *progrbarChauffeManu = nullptr; // heat-up count of the manual heating; optional

    QScrollBar *hscVitesseBDD = nullptr; // material speed
    QLabel *lblVitesseDecoupe = nullptr;
    QScrollBar *hscVitesseManuel = nullptr; // jog speed, wire panel
    QLabel *lblValeurVitesseManuel = nullptr;
    QScrollBar *hscSaigneeBDD = nullptr; // material kerf
    QLabel *lblValeurSaignee = nullptr;
};

// The program-wide values the sliders drive (the cut tab's ChauffeCourante, VitesseCourante and
// SaigneeCourante).
struct ValeursEnForce
{
    float *Chauffe = nullptr; // %
    float *Vitesse = nullptr; // mm/s
    float *Saignee = nullptr; // mm
};

class CurseursCoupe : public QObject
{
    Q_OBJECT

public:
    // Connects the controls (every one must be given, the progress bar excepted) and brings the
    // values in force and the labels to what the sliders show.
    CurseursCoupe(const ControlesCurseurs &controles, const ValeursEnForce &valeurs,
                  QObject *parent = nullptr);

    // Ranges and steps as the main window sets them when it loads: heat 1..200 (step 10), speed
    // 1..VmaxSansAccXY x 10, kerf 0..60.
    void ReglerBornes(float VmaxSansAccXY);
    // The speed maximum for another table (activation refresh); a value above it comes down to
    // it and the speed in force follows.
    void AjusterMaximumVitesse(float VmaxSansAccXY);
    // OK of the settings dialog in Normal mode: the table's speed and kerf on the sliders, kept
    // to their ranges.
    void ReglerCurseursModeNormal(CurseursModeNormal valeurs);

    // Copies the value of the named heat slider ("ChauffeDecoupe", "ChauffePendantDecoupe",
    // "ChauffeStop", "ChauffeFilManuel") to the three others; any other name does nothing.
    void SynchroniserScrollBars(const QString &ScrollbarAppelant);

    // Runs inside the manual heat slider's Change, after the heat-up count and before the other
    // sliders follow, with the new heat in %: the wire panel sends it to the board while the
    // manual heating is on.
    std::function<void(float chauffe)> ChauffeManuelleModifiee;

    QScrollBar *Curseur(CurseurChauffe curseur) const;
    const ControlesCurseurs &Controles() const { return c_; }
    const ValeursEnForce &Valeurs() const { return v_; }

    // Handlers, as the controls run them.
    void hscChauffe_Change(CurseurChauffe curseur, int valeur);
    void hscChauffe_Scroll(CurseurChauffe curseur, int valeur);
    void hscVitesseBDD_Change(int valeur);
    void hscVitesseBDD_Scroll(int valeur);
    void hscVitesseManuel_Change(int valeur);
    void hscVitesseManuel_Scroll(int valeur);
    void hscSaigneeBDD_Change(int valeur);
    void hscSaigneeBDD_Scroll(int valeur);

private:
    QLabel *Libelle(CurseurChauffe curseur) const;

    ControlesCurseurs c_;
    ValeursEnForce v_;
};
