/*
 * Turns pen calls into instructions appended to the list the pen was built on. Each one takes a
 * copy of the pen's colour, width, style and mode at that moment, so a later change affects only
 * what follows. Filled shapes and crosses are made from the plain ones.
 */
#include "work_area/model/instructions_trace.h"

InstructionTrace Plume::Nouvelle(TypeInstruction type) const
{
    InstructionTrace i;
    i.Type = type;
    i.Couche = couche_;
    i.Style = Style;
    i.Mode = Mode;
    i.Epaisseur = Epaisseur;
    i.Couleur = Couleur;
    return i;
}

void Plume::Ligne(float x1, float y1, float x2, float y2)
{
    InstructionTrace i = Nouvelle(TypeInstruction::Ligne);
    i.X1 = x1;
    i.Y1 = y1;
    i.X2 = x2;
    i.Y2 = y2;
    liste_.push_back(i);
}

void Plume::Boite(float x1, float y1, float x2, float y2)
{
    InstructionTrace i = Nouvelle(TypeInstruction::Boite);
    i.X1 = x1;
    i.Y1 = y1;
    i.X2 = x2;
    i.Y2 = y2;
    liste_.push_back(i);
}

void Plume::BoitePleine(float x1, float y1, float x2, float y2, uint32_t remplissage)
{
    Boite(x1, y1, x2, y2);
    // The box just appended is the last instruction, so nothing may be added between the two
    // steps.
    liste_.back().Rempli = true;
    liste_.back().CouleurRemplissage = remplissage;
}

void Plume::Cercle(float x, float y, float r)
{
    InstructionTrace i = Nouvelle(TypeInstruction::Cercle);
    i.X1 = x;
    i.Y1 = y;
    i.R = r;
    liste_.push_back(i);
}

void Plume::Disque(float x, float y, float r, uint32_t remplissage)
{
    Cercle(x, y, r);
    liste_.back().Rempli = true;
    liste_.back().CouleurRemplissage = remplissage;
}

void Plume::Croix(float x, float y, float d)
{
    Ligne(x - d, y - d, x + d, y + d);
    Ligne(x - d, y + d, x + d, y - d);
}
