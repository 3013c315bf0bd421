#pragma once
// The controls of the main window: typed members generated from the inventory list
// (inventaire_fenetre.def), so that a misspelled control name fails to compile, and the same list
// as a table the window builds itself from and the tests walk.
// Its users get every control's class complete.
#include "ui_kit/control_array.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/stacked_pair.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <span>

enum class TypeControle
{
    Bouton,      // cmd: push button, with a picture or a text
    Option,      // opt: option button drawn as a button; one exclusive group per family
    Case,        // chk: check box drawn as a button, except where a text is given
    Texte,       // txt
    Etiquette,   // lbl
    Cadre,       // frame, frm: titled frame
    Panneau,     // pct panels and pcb: plain container
    Image,       // img: picture label
    Dessin,      // pctSequ, pctTransf, pctDecoupe, pctAjoutPoint: drawing surface
    Defilement,  // hsc: horizontal scroll bar
    Curseur,     // slider
    Progression, // progrbar
    Liste,       // combo
    Arbre,       // Tree
    Onglets,     // SSTab1
    Paire,       // two option buttons stacked (index 0 and 1 of the family), one widget
};

// The widget class of each type of control.
template <TypeControle> struct ClasseControle;
#define TARVELO_CLASSE_CONTROLE(type, classe)                                                      \
    template <> struct ClasseControle<TypeControle::type>                                          \
    {                                                                                              \
        using Classe = classe;                                                                     \
    };
TARVELO_CLASSE_CONTROLE(Bouton, QToolButton)
TARVELO_CLASSE_CONTROLE(Option, QToolButton)
TARVELO_CLASSE_CONTROLE(Case, QToolButton)
TARVELO_CLASSE_CONTROLE(Texte, QLineEdit)
TARVELO_CLASSE_CONTROLE(Etiquette, QLabel)
TARVELO_CLASSE_CONTROLE(Cadre, QGroupBox)
TARVELO_CLASSE_CONTROLE(Panneau, QFrame)
TARVELO_CLASSE_CONTROLE(Image, QLabel)
TARVELO_CLASSE_CONTROLE(Dessin, uikit::PictureBox)
TARVELO_CLASSE_CONTROLE(Defilement, QScrollBar)
TARVELO_CLASSE_CONTROLE(Curseur, QSlider)
TARVELO_CLASSE_CONTROLE(Progression, QProgressBar)
TARVELO_CLASSE_CONTROLE(Liste, QComboBox)
TARVELO_CLASSE_CONTROLE(Arbre, QTreeWidget)
TARVELO_CLASSE_CONTROLE(Onglets, QTabWidget)
TARVELO_CLASSE_CONTROLE(Paire, uikit::StackedPair)
#undef TARVELO_CLASSE_CONTROLE

// One member per control of the inventory: a pointer for a single control, a control array
// (reached by index, nullptr for a hole) for a family.
struct ControlesFenetrePrincipale
{
    QWidget *fenetre = nullptr; // the window itself, container of the top-level controls

#define SEUL(nom, type, ...) ClasseControle<TypeControle::type>::Classe *nom = nullptr;
#define FAMILLE(nom, type) uikit::ControlArray<ClasseControle<TypeControle::type>::Classe> nom;
#define ELEMENT(...)
#include "main_window/windows/inventaire_fenetre.def"
#undef SEUL
#undef FAMILLE
#undef ELEMENT
};

struct DefinitionControle
{
    const char *Nom;
    int Index; // -1: a single control
    TypeControle Type;
    const char *Conteneur; // "" the window
    int IndexConteneur;    // tab number inside SSTab1, index of an indexed container, else -1
    int Gauche, Haut, Largeur, Hauteur;
    const char *Texte; // design caption
    const char *Image; // picture of the kit (ui_kit/pictures.h)
    // The container's member (the window for "", SSTab1 for its pages).
    QWidget *(*ConteneurDe)(const ControlesFenetrePrincipale &);
    // Stores the built control in its member.
    void (*Ranger)(ControlesFenetrePrincipale &, QWidget *);
};

std::span<const DefinitionControle> InventaireFenetrePrincipale();

// Left column and status strip, pixels.
inline constexpr int LargeurColonneGauche = 270;
inline constexpr int HautBarreOutils = 26;
inline constexpr int HautOnglets = 62;
inline constexpr int HauteurOnglets = 736;
// Right-hand views: design left edge 4095 twips.
inline constexpr int GaucheVues = 273;
inline constexpr int HautVues = 1;
inline constexpr int HauteurBandeauSaisie = 25;
// Right-hand button column: buttons of 30 x 30 pixels, 33 apart.
inline constexpr int CoteBoutonColonne = 30;
