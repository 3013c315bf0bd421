/*
 * Supplies the French messages and labels as one read-only table, and hands out a reference to it.
 * The table has two lists: messages, each a text paired with a title, and labels, each a single
 * string. An entry has no key in the data: its place in its list is its identity, and the numbers
 * in the comments only count along for the reader. Nothing is computed or formatted here, so line
 * breaks, blanks and punctuation reach the caller exactly as typed. The table sits in an unnamed
 * namespace, which leaves TextesFrancais as the way in from other files.
 */
#include "texts/model/textes.h"

// French wording, the reference texts of the program. Typos and spacing are kept as the program
// has always shown them: users and documentation quote these strings.

namespace {

// The double braces open a list object and then the elements inside it, so the first entry lands
// in element 0 and entry 50, "Copie annulée", in element 49. That is why entry 49 stays although
// it has no text: removing it would move entries 50 to 59 down by one. New entries belong at the
// end of a list for the same reason. Some wordings occur twice, such as messages 17 and 52, or 24
// and 44, and labels 14, 17 and 27. Each copy holds its own number, so merging them would renumber
// what follows.
const TextesLangue Francais = {
    {{
        /* 1 */ {"Deux points consécutifs sont confondus.\r\nImpossible de définir un décalage.",
                 "Calcul impossible."},
        /* 2 */
        {"Le répertoire \\Bibliotheque n'est pas présent, il va être créé mais il sera vide : à "
         "vous de le remplir!",
         "Initialisation de la bibliothèque"},
        /* 3 */
        {"Le fichier \"Tarvelo.ini\" contient des clés qui commencent par "
         "\"NbrPasToOri...\".\r\nCes clés ne sont plus valides et vont être remplacées par les "
         "\r\nnouvelles clés de type \"MmToOri...\" pour que Tarvelo puisse fonctionner "
         "correctement.",
         "Ancienne version du .ini"},
        /* 4 */
        {"La valeur d'un paramètre d'une matière dépasse la valeur maximale possible sur la "
         "machine.\r\nLa valeur sera bridée à la valeur maximale.",
         "Valeur trop élevée"},
        /* 5 */
        {"Le fichier VexlorComm.dll présent sur votre ordinateur est trop vieux.\r\nTarvelo ne "
         "peut pas fonctionner.\r\nVeuillez télécharger la dernière version et relancer.",
         "Communication avec la machine impossible"},
        /* 6 */
        {"La communication avec l'interface USB pose problème\r\n- Vérifiez le branchement correct "
         "du câble USB et de l'alimentation électrique\r\n- Attention à ne pas mettre un câble USB "
         "trop long, trop fin ou de mauvaise qualité\r\n- Vérifiez qu'aucune autre application ne "
         "cherche à communiquer avec l'interface\r\n- Vérifiez que votre installation électrique "
         "n'envoie pas des parasites dans votre ordinateur (néon, moteur, frigo...)",
         "Problème de communication avec l'interpolateur."},
        /* 7 */
        {"Le fichier VexlorCom.dll n'a pas été trouvé,\r\nveuillez l'installer sur votre "
         "ordinateur, à la bonne place.\r\nLa découpe sera désactivée.",
         "Communication avec la machine impossible"},
        /* 8 */
        {"Il semblerait que la machine ne soit pas en position de rangement.\r\nVoulez-vous lancer "
         "la procédure de rangement du plateau et du fil avant de quitter le logiciel ?",
         "Demande de fermeture de Tarvelo"},
        /* 9 */
        {"Coupez l'alimentation de la machine avant de quitter le programme.\r\nVérifiez également "
         "que votre projet est sauvegardé.\r\n\r\nConfirmez-vous la fermeture de l'application ?",
         "Demande de fermeture de Tarvelo"},
        /* 10 */
        {"Erreur lors de la lecture, impossible de représenter ce fichier.",
         "Erreur de lecture de fichier"},
        /* 11 */ {"Voulez-vous effectuer une sauvegarde du projet en cours?", "Nouveau projet"},
        /* 12 */
        {"Extension de fichier non valide. Tarvelo sait ouvrir les .zpj, .dxf, .dat, .plt, .eps "
         "(et les .txt avec les coordonnées des points séparées par un double-point).",
         "Ouverture impossible"},
        /* 13 */
        {"Vous avez coupé sur le premier point d'un profil, impossible de couper à cet endroit.",
         "Opération impossible"},
        /* 14 */
        {"Vous avez coupé sur le dernier point d'un profil, impossible de couper à cet endroit.",
         "Opération impossible"},
        /* 15 */ {"Veuillez entrer un nombre décimal positif ou négatif.", "Erreur de saisie"},
        /* 16 */
        {"L'opération demandée est impossible, une dimension est égale à zéro.",
         "Calcul impossible"},
        /* 17 */
        {"La zone utile de la machine est dépassée, le projet est tronqué automatiquement.",
         "Dépassement des courses"},
        /* 18 */
        {"Le nom de cette matière existe déjà, écraser les valeurs?", "Modification d'une matière"},
        /* 19 */ {"Cette ligne ne peut pas être effacée.", "Opération impossible"},
        /* 20 */ {"Valider l'effacement de ce matériau?", "Supprimer un matériau"},
        /* 21 */
        {"Il y a un problème : la valeur de chauffe pour la matière choisie n'est pas dans les "
         "limites prévues.",
         "Valeur incorrecte"},
        /* 22 */ {"Appairage", "Interface USB détectée"},
        /* 23 */
        {"Exécuter la procédure de retour à la position de repos ?", "Validation de sécurité"},
        /* 24 */ {"Le fil est à la position de repos.", "Retour effectué"},
        /* 25 */ {"L'opération a été annulée.", "Arrêt d'urgence"},
        /* 26 */
        {"La boucle des interrupteurs d'origine est ouverte.\r\nCe n'est pas normal.\r\nIl faut "
         "dégager les interrupteurs en tournant les moteurs à la main\r\n(couper l'alimentation "
         "s'ils résistent).",
         "Sortie des courses"},
        /* 27 */
        {"La boucle des interrupteurs de fin de course est ouverte.\r\nCe n'est pas normal.\r\nIl "
         "faut dégager les interrupteurs en tournant les moteurs à la main\r\n(couper "
         "l'alimentation s'ils résistent).",
         "Sortie des courses"},
        /* 28 */ {"Déplacement en position de rangement?", "Validation de sécurité"},
        /* 29 */ {"Position de rangement atteinte.", "Mouvement effectué"},
        /* 30 */
        {"Les interrupteurs de la table courante ne sont pas actifs.",
         "Impossible de faire la procédure."},
        /* 31 */
        {"Un interrupteur de fin de course est ouvert, la procédure ne peut pas "
         "commencer.\r\nDégagez tous les interrupteurs en tournant les tiges filetées à la main.",
         "Impossible de faire la procédure."},
        /* 32 */
        {"Un interrupteur d'origine est ouvert, la procédure ne peut pas commencer.\r\nDégagez "
         "tous les interrupteurs en tournant les tiges filetées à la main.",
         "Impossible de faire la procédure."},
        /* 33 */
        {"Il y a un problème, il semblerait qu'il faille plus de 2mm pour sortir des "
         "interrupteurs. On va essayer encore...",
         "Recherche de l'origine"},
        /* 34 */
        {"Les interrupteurs sont encore ouverts. La mise à l'origine n'est pas possible, contrôlez "
         "la machine.",
         "Recherche de l'origine"},
        /* 35 */
        {"Arrêt chauffe et mouvements par appui sur bouton STOP de la machine.", "Arrêt d'urgence"},
        /* 36 */ {"Un problème est survenu lors du calcul du temps de découpe.", "Annulation"},
        /* 37 */
        {"Pas de tracé chargé.\r\nImpossible d'accéder aux paramètres de découpe",
         "Opération impossible"},
        /* 38 */
        {"Faut-il remplacer les valeurs mémorisée pour cette matière par les valeurs affichées?",
         "Matière"},
        /* 39 */
        {"Découpe terminée, fil en position de repos, chauffe coupée.", "machine disponible"},
        /* 40 */
        {"Attention, la chauffe n'est pas coupée!", "Problème de communication avec la machine"},
        /* 41 */
        {"Le bouton Stop a été appuyé avant le début du mouvement.\r\nLa chauffe est coupée.",
         "Arrêt pendant la chauffe"},
        /* 42 */ {"Le bouton STOP a été appuyé, opération annulée.", "Arrêt d'urgence"},
        /* 43 */
        {"Attention, le fil n'est pas à sa position de repos.", "Arrêt dans la zone utile"},
        /* 44 */ {"Le fil est à la position de repos.", "Retour effectué"},
        /* 45 */
        {"Un interrupteur est ouvert, la découpe ne peut pas commencer.\r\nDégagez tous les "
         "interrupteurs en tournant les tiges filetées à la main.",
         "Impossible de faire la découpe."},
        /* 46 */
        {"Un interrupteur de mise à l'origine s'est ouvert. Ce n'est pas normal, dégagez la pièce "
         "et refaites l'origine.",
         "Arrêt en cours de découpe!"},
        /* 47 */
        {"Un interrupteur de fin de course s'est ouvert. Ce n'est pas normal, dégagez la pièce et "
         "refaites l'origine.",
         "Arrêt en cours de découpe!"},
        /* 48 */
        {"Le poussoir d'arrêt d'urgence a été appuyé, annulation de la découpe.",
         "Arrêt en cours de découpe!"},
        /* 49: room only, no text */ {"", ""},
        /* 50 */ {"Copie annulée", "Copie de fichiers"},
        /* 51 */ {"Les fichiers ont été copiés à l'emplacement demandé.", "Copie de fichiers"},
        /* 52 */
        {"La zone utile de la machine est dépassée, le projet est tronqué automatiquement.",
         "Dépassement des courses"},
        /* 53 */ {"Pas de tracé dans le bloc.", "Opération impossible"},
        /* 54 */ {"Opération impossible.", "Annulation"},
        /* 55 */
        {"Clic droit à l'endroit du zoom\r\npuis molette de la souris\r\nou flèches haut et bas du "
         "clavier.",
         "Zoom"},
        /* 56 */
        {"La valeur de vitesse mémorisée avec une matière dépasse la valeur maximale possible sur "
         "la machine.\r\nLa vitesse sera bridée à la valeur maximale.",
         "Vitesse trop élevée"},
        /* 57 */
        {"Le nom de cette matière est déjà en mémoire (mode Expert).\r\nEcraser les valeurs?",
         "Modification d'une matière"},
        /* 58 */
        {"Il y a un problème : la valeur de vitesse pour la matière choisie n'est pas dans les "
         "limites prévues.",
         "Valeur incorrecte"},
        /* 59 */
        {"Il y a un problème : la valeur de saignée pour la matière choisie n'est pas dans les "
         "limites prévues.",
         "Valeur incorrecte"},
    }},
    {{
        /* 1 */ "Cliquez sur un point d'un trajet pour le couper en deux trajets.",
        /* 2 */ "Cliquez sur le nouveau point d'entrée",
        /* 3 */ "Angle (°) :",
        /* 4 */ "Ctrl=centrer, Shift=proportion, Alt=miroir",
        /* 5 */ "Sélection : ",
        /* 6 */ " Pas de contour visible. Sélectionnez un fichier dans la bibliothèque. ",
        /* 7 */
        " Pas de contour sous le pointeur. Double-cliquez \r\n  sur un contour ou faites le "
        "glisser dans le bloc.",
        /* 8 */
        " Pas de contour transféré dans le bloc. Sélectionnez un fichier de la \r\n  bibliothèque "
        "puis double-cliquez sur un contour ou faites-le glisser ici.",
        /* 9 */ "Suivant X : ",
        /* 10 */ " mm - Suivant Y : ",
        /* 11 */ "Retour automatique à la position de repos",
        /* 12 */ "Recherche des interrupteurs",
        /* 13 */ "Décalage vers la position de repos",
        /* 14 */ "Position de repos",
        /* 15 */ "Préparation pour rangement",
        /* 16 */ "Déplacement vers la position de rangement",
        /* 17 */ "Position de repos",
        /* 18 */ "LE FIL SE DEPLACE",
        /* 19 */ "LE FIL CHAUFFE",
        /* 20 */ "MISE EN TEMPERATURE DU FIL",
        /* 21 */ "dont ",
        /* 22 */ " s. de mise en température.",
        /* 23 */ "Chauffe : ",
        /* 24 */ "Procédure de remise à l'origine",
        /* 25 */ "Arrêt sur le segment n° ",
        /* 26 */ "Retour position de repos",
        /* 27 */ "Position de repos",
        /* 28 */ "Mise en température du fil",
        /* 29 */ "Découpe segment n°",
        /* 30 */ "Pilotage du fil",
        /* 31 */ "Vitesse :",
        /* 32 */ "Durée :",
        /* 33 */ "Retour automatique vertical",
        /* 34 */ "Retour automatique horizontal",
        /* 35 */ "Origine verticale atteinte",
        /* 36 */ "Image couleur ou niveaux de gris",
        /* 37 */ "Image noir et blanc",
        /* 38 */ "Origine horizontale atteinte",
    }},
};

} // namespace

// Adjacent literals in the table are joined by the compiler with nothing added between them, so
// the blank at the end of a piece is needed: in message 2, "à " and "vous de le remplir!" give "à
// vous de le remplir!". A comma lost between a text and its title would join the two in the same
// silent way, and one lost between two labels would also shift the later labels. Labels such as
// "Suivant X : " and " mm - Suivant Y : " are pieces of a longer line, so their outer blanks and
// units must be kept when the wording is edited.
const TextesLangue &TextesFrancais()
{
    // Gives the caller the table itself and not a copy. The object has static storage, so the
    // reference outlives the call, and repeated calls yield the same object. It is const, so a
    // caller that has to put a value into a text must build its own string from it. The unnamed
    // namespace also lets other files use the name Francais for tables of other types without a
    // clash at link time.
    return Francais;
}
