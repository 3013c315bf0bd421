#pragma once
// Texts of the work area's entry band and of the selection's size: the captions of the two
// entry fields for the move and the stretch tools and the units after the numbers. They are the
// same in every language; the other captions of the band are status texts.
struct LegendesZoneTravail
{
    const char *DeplacementX; // lblMesures(0), move tool
    const char *DeplacementY; // lblMesures(1), move tool
    const char *EtirementX;   // lblMesures(0), stretch tool
    const char *EtirementY;   // lblMesures(1), stretch tool
    const char *Millimetres;  // after a length: " mm"
    const char *Par;          // between the width and the height of the selection: " mm x "
};

// French, the reference wording.
const LegendesZoneTravail &LegendesZoneTravailFrancais();
