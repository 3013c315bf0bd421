#pragma once
// The machine values the work area and the cut tab read, copied from the table in force and from
// the copies made with its board image. One record for both, so a value added to the table is
// copied in one place.
#include <QString>

#include <cstdint>

// Lengths in mm, speeds in mm/s. The defaults are those of the built-in default machine, so a
// work area used before any table is loaded still has a plate to draw on.
struct MesuresMachine
{
    QString Nom;           // the cut silhouette depends on it, compared case-sensitively
    int32_t CourseX = 980; // travel, whole mm
    int32_t CourseY = 510;
    bool OrigineEnHaut = false;         // home at (0, CourseY) instead of (0, 0)
    float MargeFilPlateau = 1;          // lowest height of the wire above the plate
    float MargeOrigineBloc = 5;         // from X = 0 to the block's left side
    float MargeFilBloc = 15;            // clearance kept between wire and block
    float MargeOrigineBlocCourante = 5; // copy made with the board image
    float MargeAjustementX = 3;         // free margin kept inside the block by the fit
    float MargeAjustementY = 3;
    float SaigneeParDefaut = 0;        // kerf of Normal mode
    float VitesseDecoupeParDefaut = 0; // cutting speed of Normal mode
    float VitesseRapideParDefaut = 0;  // rapid moves
};

// The same values read from TableMachineCourante and the copies made with its board image.
MesuresMachine MesuresMachineCourantes();
