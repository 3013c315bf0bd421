/*
 * Separates ink from paper by weighted luminance, for a preview picture and for the matrix, with
 * one shared test so that both agree at the same threshold. Both conversions read rows as 32-bit
 * QRgb, the format LirePixelsImage delivers, so pictures should pass through it first. Each
 * reports every finished row to suivi and gives up its result when told to stop.
 */
#include "vectoriser/model/seuil.h"

#include <array>

namespace {

// Weighted channels, so the per-pixel test is three table reads, two additions and a compare.
struct TablesLuminance
{
    std::array<int32_t, 256> Rouge{}, Vert{}, Bleu{};
    TablesLuminance()
    {
        for (int i = 0; i < 256; ++i) {
            Rouge[size_t(i)] = 299 * i;
            Vert[size_t(i)] = 587 * i;
            Bleu[size_t(i)] = 114 * i;
        }
    }
};
const TablesLuminance &Tables()
{
    static const TablesLuminance tables;
    return tables;
}

inline bool Encre(const TablesLuminance &t, QRgb p, int32_t limite)
{
    // The weights add up to 1000, so a grey of level v sums to 1000 v. At threshold 128, grey 127
    // gives 127000 < 128000 and is ink, grey 128 is not; threshold 0 leaves no ink at all.
    return t.Rouge[(p >> 16) & 0xFF] + t.Vert[(p >> 8) & 0xFF] + t.Bleu[p & 0xFF] < limite;
}

} // namespace

std::optional<QImage> LirePixelsImage(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // Multiplied in 64 bits: 65536 x 65536 would overflow an int.
    if (int64_t(image.width()) * int64_t(image.height()) > PixelsImageMaxi)
        return std::nullopt;
    QImage pixels = image.format() == QImage::Format_RGB32
                        ? image
                        : image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return std::nullopt;
    return pixels;
}

IssueTraitement ConvertirNoirEtBlancApercu(const QImage &pixels, int seuil, QImage &apercu,
                                           SuiviTraitement &suivi)
{
    const int64_t W = pixels.width(), H = pixels.height();
    const TablesLuminance &t = Tables();
    const int32_t limite = 1000 * seuil;
    QImage sortie(int(W), int(H), QImage::Format_RGB32);
    // Emptied before the rows are read, so apercu must not be the same object as pixels; it stays
    // null unless the conversion finishes.
    apercu = QImage();
    // A failed allocation is reported as an interruption, before suivi has started.
    if (sortie.isNull() && W > 0 && H > 0)
        return IssueTraitement::Interrompu;
    suivi.Debut(H);
    for (int64_t r = 0; r < H; ++r) {
        const auto *source = reinterpret_cast<const QRgb *>(pixels.constScanLine(int(r)));
        auto *cible = reinterpret_cast<QRgb *>(sortie.scanLine(int(r)));
        for (int64_t c = 0; c < W; ++c)
            cible[c] = Encre(t, source[c], limite) ? 0xFF000000u : 0xFFFFFFFFu;
        if (!suivi.Avancer(r + 1))
            return IssueTraitement::Interrompu;
    }
    suivi.Fin();
    apercu = std::move(sortie);
    return IssueTraitement::Termine;
}

IssueTraitement ConvertirNoirEtBlancMatrice(const QImage &pixels, int seuil,
                                            MatriceNoirBlanc &matrice, SuiviTraitement &suivi)
{
    const int64_t W = pixels.width(), H = pixels.height();
    const TablesLuminance &t = Tables();
    const int32_t limite = 1000 * seuil;
    matrice.W = W;
    matrice.H = H;
    matrice.Cellules.assign(size_t((W + 2) * (H + 2)), 0);
    suivi.Debut(H);
    for (int64_t r = 1; r <= H; ++r) {
        const auto *source = reinterpret_cast<const QRgb *>(pixels.constScanLine(int(r - 1)));
        // Rows are flipped: with H = 3, picture rows 1, 2, 3 go to matrix rows 3, 2, 1. Indices
        // start at 1, leaving a border of zero cells around the picture.
        uint8_t *ligne = &matrice(1, H + 1 - r);
        for (int64_t c = 0; c < W; ++c)
            ligne[c] = Encre(t, source[c], limite) ? 1 : 0;
        if (!suivi.Avancer(r)) {
            matrice = MatriceNoirBlanc{};
            return IssueTraitement::Interrompu;
        }
    }
    suivi.Fin();
    return IssueTraitement::Termine;
}
