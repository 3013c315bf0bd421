/*
 * Builds one by-value record from the table in force and three margins held as separate globals,
 * so the result is a snapshot that later changes to them do not reach.
 */
#include "core/model/mesures_machine.h"

#include "core/model/image_table.h"
#include "core/model/type_machine.h"

MesuresMachine MesuresMachineCourantes()
{
    const TableMachine &t = TableMachineCourante;
    MesuresMachine m;
    m.Nom = t.Nom;
    m.CourseX = t.CourseX;
    m.CourseY = t.CourseY;
    m.OrigineEnHaut = t.OrigineEnHaut;
    m.MargeFilPlateau = t.MargeFilPlateau;
    m.MargeOrigineBloc = t.MargeOrigineBloc;
    m.MargeFilBloc = t.MargeFilBloc;
    // Carried beside t.MargeOrigineBloc because the two are separate variables and can differ.
    m.MargeOrigineBlocCourante = MargeOrigineBlocCourante;
    m.MargeAjustementX = MargeAjustementX;
    m.MargeAjustementY = MargeAjustementY;
    m.SaigneeParDefaut = t.SaigneeParDefaut;
    m.VitesseDecoupeParDefaut = t.VitesseDecoupeParDefaut;
    m.VitesseRapideParDefaut = t.VitesseRapideParDefaut;
    return m;
}
