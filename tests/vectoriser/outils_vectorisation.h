#pragma once
// Small pictures and matrices drawn from text for the vectoriser's tests: '#' is ink, anything
// else background; the first line is the top row of the picture.
#include "vectoriser/model/seuil.h"

#include <QImage>
#include <QStringList>

inline QImage ImageDepuisTexte(const QStringList &lignes)
{
    int w = 0;
    for (const QString &l : lignes)
        w = std::max(w, int(l.size()));
    QImage image(w, int(lignes.size()), QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int r = 0; r < lignes.size(); ++r)
        for (int c = 0; c < lignes[r].size(); ++c)
            if (lignes[r][c] == u'#')
                image.setPixel(c, r, qRgb(0, 0, 0));
    return image;
}

inline MatriceNoirBlanc MatriceDepuisTexte(const QStringList &lignes)
{
    MatriceNoirBlanc m;
    ConvertirNoirEtBlancMatrice(ImageDepuisTexte(lignes), 100, m, SuiviSilencieux());
    return m;
}
