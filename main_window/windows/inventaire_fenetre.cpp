/*
 * Turns the control list of the .def file into a constant table, one row per control, by including
 * that list between macro definitions that expand each entry into an initialiser. A row holds the
 * control's name, index, type, container, geometry, text and image, plus two small functions: one
 * reads the container's member from a given window, the other stores a new widget in its own
 * member. Since the container is read at the time of the call, its member must already be set when
 * a control inside it asks for its parent.
 */
#include "main_window/windows/inventaire_fenetre.h"

#include <string_view>

namespace {

// The name the tests and the caption tables use for a container: "" for the window itself.
constexpr const char *NomConteneur(const char *nom)
{
    // Going through string_view compares the characters; == between two const char pointers would
    // compare addresses.
    return std::string_view(nom) == "fenetre" ? "" : nom;
}

// A row: the container member is named, not spelled, so a wrong container fails to compile too.
#define LIGNE(nom, index, type, conteneur, indexConteneur, gauche, haut, largeur, hauteur, texte,  \
              image, ranger)                                                                       \
    {#nom,                                                                                         \
     index,                                                                                        \
     TypeControle::type,                                                                           \
     NomConteneur(#conteneur),                                                                     \
     indexConteneur,                                                                               \
     gauche,                                                                                       \
     haut,                                                                                         \
     largeur,                                                                                      \
     hauteur,                                                                                      \
     texte,                                                                                        \
     image,                                                                                        \
     [](const ControlesFenetrePrincipale &c) -> QWidget * { return c.conteneur; },                 \
     [](ControlesFenetrePrincipale &c, QWidget *w) { ranger; }},

// SEUL rows carry index -1 and assign the member directly; an ELEMENT row of index 2 calls add(2,
// w) on its family. FAMILLE expands to nothing, so a family gets no row of its own. The
// static_cast checks nothing at run time: the widget stored must be of the class that the row's
// type maps to.
constexpr DefinitionControle Inventaire[] = {
#define SEUL(nom, type, ...)                                                                       \
    LIGNE(nom, -1, type, __VA_ARGS__,                                                              \
          c.nom = static_cast<ClasseControle<TypeControle::type>::Classe *>(w))
#define FAMILLE(nom, type)
#define ELEMENT(nom, index, type, ...)                                                             \
    LIGNE(nom, index, type, __VA_ARGS__,                                                           \
          c.nom.add(index, static_cast<ClasseControle<TypeControle::type>::Classe *>(w)))
#include "main_window/windows/inventaire_fenetre.def"
#undef SEUL
#undef FAMILLE
#undef ELEMENT
};

#undef LIGNE

} // namespace

std::span<const DefinitionControle> InventaireFenetrePrincipale()
{
    // The array has static storage, so the span stays valid after the return, and its length
    // follows the number of rows.
    return Inventaire;
}
