/*
 * Holds the French wording of the settings dialog as one constant and builds the version label
 * from a prefix and the three version numbers.
 */
#include "texts/model/legendes_informations.h"

namespace {

const LegendesInformations Francais = {
    "Version ",
    "Traduction :\r\n\r\nAnglais : l'équipe Tarvelo\r\nAllemand : l'équipe Tarvelo\r\n"
    "Espagnol : l'équipe Tarvelo",
    "A propos",
    "Fonctionnement Normal / Expert",
    "Activer le changement de mode",
    "Mode Normal",
    "Mode Expert",
};

} // namespace

QString TexteVersion(const char *prefixe)
{
    // No blank is added: "Version " gives "Version 1.0.0" thanks to its own trailing blank.
    return QString::fromUtf8(prefixe) + QString::number(VersionMajeure) + u'.' +
           QString::number(VersionMineure) + u'.' + QString::number(VersionRevision);
}

const LegendesInformations &LegendesInformationsFrancais()
{
    return Francais;
}
