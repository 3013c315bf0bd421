// Reading files through LireFichier and File2Seq as the program does, and looking at the result
// profile by profile.
#pragma once

#include "geometry_library/mordrix_loader.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace mordrix_test {

struct Lecture
{
    int32_t Resultat = 0;
    std::vector<PointFichier> Points;
    // Sentinels: an error must leave the outputs alone.
    float X0 = -1, Largeur = -1, Y0 = -1, Hauteur = -1;
    std::string Nom;
};

// LireFichier on `chemin` with an array of two records and a name buffer (260 spaces unless
// given), as the program calls it.
inline Lecture LireDessin(const std::string &chemin, std::string nom = std::string(260, ' '))
{
    Lecture l;
    Tableau tableau(sizeof(PointFichier), 2);
    const char *texte = chemin.c_str();
    char *tampon = nom.data();
    l.Resultat = MORDRIX(LireFichier)(tableau.Adresse(), &texte, &l.X0, &l.Largeur, &l.Y0,
                                      &l.Hauteur, &tampon);
    if (l.Resultat > 0) {
        l.Points = tableau.Enregistrements<PointFichier>();
    }
    l.Nom = nom;
    return l;
}

// Writes `contenu` to a file named `nom` in `dossier`, then reads it.
inline Lecture LireContenu(const DossierTemporaire &dossier, const std::string &nom,
                           const std::string &contenu)
{
    const std::string chemin = dossier.Chemin(nom);
    EcrireOctets(chemin, contenu);
    return LireDessin(chemin);
}

struct Pt
{
    double X, Y;
};

// The profiles of a result, split on changes of sequence code; pen-up copies left out.
inline std::vector<std::vector<Pt>> Profils(const std::vector<PointFichier> &points)
{
    std::vector<std::vector<Pt>> profils;
    std::string code;
    for (const PointFichier &p : points) {
        const std::string c = Texte2(p.CodeSequence);
        if (profils.empty() || c != code) {
            profils.emplace_back();
            code = c;
        }
        if (Texte2(p.Commande) != "PU") {
            profils.back().push_back({p.X, p.Y});
        }
    }
    return profils;
}

// The DXF of an ENTITIES section holding `entites` (code/value lines already joined).
inline std::string Dxf(const std::string &entites, const std::string &avant = "")
{
    return avant + "0\nSECTION\n2\nENTITIES\n" + entites + "0\nENDSEC\n0\nEOF\n";
}

// One entity: its name then code/value pairs.
inline std::string Entite(const std::string &nom, std::initializer_list<std::string> paires)
{
    std::string texte = "0\n" + nom + "\n";
    for (const std::string &p : paires) {
        texte += p + "\n";
    }
    return texte;
}

} // namespace mordrix_test
