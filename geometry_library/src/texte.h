#pragma once
// Text outlines: the walk of one character's outline buffer (the native layout described in
// platform/glyph/glyph_outline.h) into points.
#include "geometry_library/src/listes.h"

#include <cstddef>
#include <cstdint>

// Appends the points of the text's outlines to one flat chain, every polygon a sequence of its
// own (ids from 1).
class ListeContours
{
public:
    explicit ListeContours(ChainePoints &chaine) : chaine_(chaine) {}

    bool Vide() const { return chaine_.tete == nullptr; }
    // The id the next polygon takes.
    int32_t SequenceSuivante() const { return queue_ == nullptr ? 1 : queue_->Identifiant + 1; }
    void Ajouter(double x, double y, int32_t sequence)
    {
        InsererNoeudPoint(&queue_, x, y, sequence, 0);
        if (chaine_.tete == nullptr)
            chaine_.tete = queue_;
    }
    double DernierX() const { return queue_->X; }
    double DernierY() const { return queue_->Y; }

private:
    ChainePoints &chaine_;
    NoeudPoint *queue_ = nullptr;
};

// Appends the polygons of one outline buffer of `taille` bytes, moved by (px, py): each polygon
// from its start point through its line, quadratic and cubic records (curves flattened into 11
// points per piece) back to a copy of its start point. Returns 0, or MORDRIX_ERR_TYPE_CONTOUR
// for a polygon whose type is not the outline polygon type.
int32_t AjouterPolygones(const unsigned char *tampon, std::size_t taille, double px, double py,
                         ListeContours &liste);
