/*
 * Turns the machine table in force into the values and bytes a board memory holds, and reads a
 * memory's header back. CalculerImageTable does the conversions that can fail before
 * AppliquerImageTable touches the program-wide image and its copies, so a refused table leaves the
 * previous ones in force. The Construire functions pack the image their caller passes, not the
 * global one, into command blocks. LireEnteteTable goes the other way and fills a TableMachine,
 * ready for ComparerTableIniEtMemoireInterpolateur. Table arrays count from 1 and byte blocks from
 * 0, hence the k - 1 and s - 1 in the offsets.
 */
#include "core/model/image_table.h"

#include "core/model/format.h"
#include "platform/core/text_codec.h"

ImageTableInterpolateur TableInterpolateur;
// These copies stay at 0 until the first AppliquerImageTable, so code that reads them must run
// after a table has been prepared.
float ChauffeMaxi = 0;
float MargeOrigineBlocCourante = 0;
int32_t CourseYCourante = 0;
float VitesseDecoupeParDefautCourante = 0;
float MargeAjustementX = 0;
float MargeAjustementY = 0;

namespace {

constexpr int NbAxesPilotes = 4;
constexpr int OctetsNomTable = 8;

// Header offsets, counted from buffer byte 4.
constexpr std::size_t PositionTypesAxes = 8;     // bytes 12..16
// The fields touch each other: ten codes from offset 13 end at 22, just before the frequency at
// 23. Widening one field means moving all that follow, for writing and reading alike.
constexpr std::size_t PositionCodesSorties = 13; // bytes 17..26
constexpr std::size_t PositionFrequence = 23;    // byte 27
constexpr std::size_t PositionPente = 24;
constexpr std::size_t PositionPWM = 25;
constexpr std::size_t PositionMoteursOff = 26;
constexpr std::size_t PositionFlags = 27;     // byte 31
constexpr std::size_t PositionFinEntete = 28; // bytes 32, 33

constexpr uint8_t FlagSwitchsActifs = 0x01;
constexpr uint8_t FlagOrientationX = 0x02;
constexpr uint8_t FlagInversionMoteurOnOff = 0x04;

constexpr int32_t PasFrequence = 10000; // the board counts its frequency in steps of 10 kHz

// A 16-bit value as the board takes it: least significant byte first, bits above 15 dropped.
template <std::size_t N>
void Ecrire16(std::array<uint8_t, N> &octets, std::size_t position, int32_t valeur)
{
    // 1000 is 0x03E8 and goes out as E8, 03. A negative value keeps its two's complement low bits:
    // -2 gives FE, FF.
    octets[position] = static_cast<uint8_t>(valeur & 0xFF);
    octets[position + 1] = static_cast<uint8_t>((valeur & 0xFF00) >> 8);
}

// The name field of a memory: the first characters of the name, blank-padded.
QString ChampNom(const QString &nom)
{
    // The result has exactly 8 characters, so the copy into the header fills the name field and
    // stops before the axis types.
    return nom.left(OctetsNomTable).leftJustified(OctetsNomTable, u' ');
}

// Blanks only, as the board pads names with blanks.
QString SansBlancsAutour(const QString &texte)
{
    // QString::trimmed would also strip tabs and other white space. On a text of blanks only,
    // debut reaches fin, the second loop does not run and the result is empty.
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && texte[debut] == u' ') {
        ++debut;
    }
    while (fin > debut && texte[fin - 1] == u' ') {
        --fin;
    }
    return texte.mid(debut, fin - debut);
}

} // namespace

std::optional<ImageTableInterpolateur> CalculerImageTable(const TableMachine &table)
{
    ImageTableInterpolateur image;
    image.Nom = table.Nom;
    image.Frequence = table.Frequence;
    image.PenteAcceleration = table.PenteAcceleration;
    // Computed in 32-bit floating point: 70 % gives 178.5, hence 178.
    const float pwm = static_cast<float>(table.ChauffeMaxiSur100) * 255.0f / 100.0f;
    const std::optional<uint8_t> octetPWM = CByte(pwm);
    if (!octetPWM) {
        return std::nullopt;
    }
    image.PWMmaxi0to255 = *octetPWM;
    image.AutoMoteursOff = table.AutoMoteursOff;
    image.DelaiMoteursOff = table.DelaiMoteursOff;
    image.SwitchsActifs = table.SwitchsActifs;
    image.InversionSignalMoteurOnOff = table.InversionSignalMoteurOnOff;
    image.OrientationX = table.OrientationX;
    image.VmaxSansAccXY = table.VmaxSansAccXY;
    image.VmaxAvecAccXY = table.VmaxAvecAccXY;
    image.VitesseRapideParDefaut = table.VitesseRapideParDefaut;
    for (int k = 1; k <= NbAxesPilotes; ++k) {
        image.MmParTour[k] = table.MmParTour[k];
        // Micro-steps per motor step times motor steps per turn: 8 x 200 gives 1600.
        const float pasParTour = static_cast<float>(table.MicroPas[k]) * table.PasParTourMoteur[k];
        const std::optional<int32_t> pas = CLng(pasParTour);
        if (!pas) {
            return std::nullopt;
        }
        image.PasParTour[k] = *pas;
        // With no travel per turn the distance cannot be converted, so the origin count is set to
        // 0 instead of dividing by zero. The image is still returned, but
        // ConstruireBlocVitessesTable refuses it.
        if (table.MmParTour[k] == 0) {
            image.PasVersOrigine[k] = 0;
            continue;
        }
        // For 5 mm to the origin, 1600 steps and 8 mm per turn: 5 x 1600 / 8 = 1000 steps. The
        // product is taken in double, as a float holds only 24 significant bits.
        const std::optional<int32_t> versOrigine =
            CLng(static_cast<double>(table.MmToOrigine[k]) * *pas /
                 static_cast<double>(table.MmParTour[k]));
        if (!versOrigine) {
            return std::nullopt;
        }
        image.PasVersOrigine[k] = *versOrigine;
    }
    image.TypeAxeInterpolateur = table.TypeAxeInterpolateur;
    image.CodeDefinitionSortie = table.CodeDefinitionSortie;
    return image;
}

bool PreparerTableInterpolateur()
{
    const std::optional<ImageTableInterpolateur> image = CalculerImageTable(TableMachineCourante);
    if (!image) {
        return false;
    }
    AppliquerImageTable(*image);
    return true;
}

void AppliquerImageTable(const ImageTableInterpolateur &image)
{
    TableInterpolateur = image;
    // The copies come from TableMachineCourante, not from the image, so the image must have been
    // computed from that same table; otherwise the two would describe different machines.
    ChauffeMaxi = TableMachineCourante.ChauffeMaxiSur100;
    MargeOrigineBlocCourante = TableMachineCourante.MargeOrigineBloc;
    CourseYCourante = TableMachineCourante.CourseY;
    VitesseDecoupeParDefautCourante = TableMachineCourante.VitesseDecoupeParDefaut;
    // Fixed at 3 mm whatever the table, and set again each time an image is installed.
    MargeAjustementX = 3.0f;
    MargeAjustementY = 3.0f;
}

uint8_t OctetMoteursOff(bool AutoMoteursOff, uint8_t DelaiMoteursOff)
{
    // A delay of 0 with the automatic mode on gives the same byte as the mode off, so the board
    // cannot tell the two apart.
    return AutoMoteursOff ? DelaiMoteursOff : 0;
}

QString CaractereNomHorsInterpolateur(const QString &nom)
{
    const QString champ = ChampNom(nom);
    // The encoder puts "?" for what the code page lacks: such a character does not read back.
    const QString relu = platform::decodeWindows1252(platform::encodeWindows1252(champ));
    for (qsizetype i = 0; i < champ.size(); ++i) {
        if (relu[i] != champ[i]) {
            // Taken from the full name, not the 8-character field, so a surrogate pair split by
            // the cut still comes back whole. The index suits both texts, since the padding blanks
            // read back unchanged and cannot stop the loop. A real "?" reads back as itself and is
            // accepted.
            return nom.mid(i, champ[i].isHighSurrogate() ? 2 : 1);
        }
    }
    return QString();
}

std::optional<EnteteTable> ConstruireEnteteTable(const ImageTableInterpolateur &image)
{
    if (!CaractereNomHorsInterpolateur(image.Nom).isEmpty()) {
        return std::nullopt;
    }
    EnteteTable octets{};
    const QByteArray nom = platform::encodeWindows1252(ChampNom(image.Nom));
    std::copy(nom.begin(), nom.end(), octets.begin());
    for (std::size_t k = 0; k < TypesAxesInterpolateur.size(); ++k) {
        octets[PositionTypesAxes + k] = TypesAxesInterpolateur[k];
    }
    for (int s = 1; s <= NbSortiesInterpolateur; ++s) {
        octets[PositionCodesSorties + static_cast<std::size_t>(s - 1)] =
            image.CodeDefinitionSortie[s];
    }
    // 45000 Hz gives 4.5, stored as 4, which LireEnteteTable reads back as 40000 Hz: only
    // multiples of 10000 survive the round trip.
    const std::optional<uint8_t> codeFrequence =
        CByte(static_cast<double>(image.Frequence) / PasFrequence);
    if (!codeFrequence) {
        return std::nullopt;
    }
    octets[PositionFrequence] = *codeFrequence;
    octets[PositionPente] = image.PenteAcceleration;
    octets[PositionPWM] = image.PWMmaxi0to255;
    octets[PositionMoteursOff] = OctetMoteursOff(image.AutoMoteursOff, image.DelaiMoteursOff);
    // Switches active, orientation 1 and no inversion give 1 + 2 = 3. An orientation other than 1
    // leaves its bit clear and reads back as 0.
    octets[PositionFlags] =
        static_cast<uint8_t>((image.SwitchsActifs ? FlagSwitchsActifs : 0) |
                             (image.OrientationX == 1 ? FlagOrientationX : 0) |
                             (image.InversionSignalMoteurOnOff ? FlagInversionMoteurOnOff : 0));
    octets[PositionFinEntete] = 4;
    octets[PositionFinEntete + 1] = 0;
    return octets;
}

std::optional<BlocVitessesTable> ConstruireBlocVitessesTable(const ImageTableInterpolateur &image)
{
    // Zero-filled because the loop writes four axes only: the fifth word of each group, at offsets
    // 8, 18 and 28, must stay 0.
    BlocVitessesTable octets{};
    for (int k = 1; k <= NbAxesPilotes; ++k) {
        if (image.MmParTour[k] == 0) {
            return std::nullopt;
        }
        const std::optional<int32_t> pasParMm =
            CLng(static_cast<double>(image.PasParTour[k]) / image.MmParTour[k]);
        if (!pasParMm) {
            return std::nullopt;
        }
        // The speeds use the rounded steps per mm, so they agree with the value sent beside them:
        // 1600 steps over 3 mm gives 533, and 10 mm/s becomes 5330, not 5333.
        const std::optional<int32_t> sansAcc =
            CLng(static_cast<double>(image.VmaxSansAccXY) * *pasParMm);
        const std::optional<int32_t> avecAcc =
            CLng(static_cast<double>(image.VmaxAvecAccXY) * *pasParMm);
        if (!sansAcc || !avecAcc) {
            return std::nullopt;
        }
        // The board reads 16 bits: a larger rate cut to its low bits would run the machine at
        // a wrong speed, so such a table has no speed block.
        for (int32_t valeur : {*pasParMm, *sansAcc, *avecAcc}) {
            // At 200 steps per mm, 400 mm/s needs 80000 steps per second; its low 16 bits would
            // read 14464.
            if (valeur < 0 || valeur > 0xFFFF) {
                return std::nullopt;
            }
        }
        // Each group holds five words, so groups start 10 bytes apart: axis 2 has i = 2 and fills
        // offsets 2, 12 and 22.
        const auto i = static_cast<std::size_t>(2 * (k - 1));
        Ecrire16(octets, i, *pasParMm);
        Ecrire16(octets, 10 + i, *sansAcc);
        Ecrire16(octets, 20 + i, *avecAcc);
    }
    return octets;
}

BlocOriginesTable ConstruireBlocOriginesTable(const ImageTableInterpolateur &image)
{
    // Zero-filled so that the fifth word, offsets 8 and 9, stays 0 after the four axes are
    // written.
    BlocOriginesTable octets{};
    for (int k = 1; k <= NbAxesPilotes; ++k) {
        Ecrire16(octets, static_cast<std::size_t>(2 * (k - 1)), image.PasVersOrigine[k]);
    }
    return octets;
}

void LireEnteteTable(std::span<const uint8_t, 28> octets, TableMachine &table)
{
    table.Nom = SansBlancsAutour(
        platform::decodeWindows1252(reinterpret_cast<const char *>(octets.data()), OctetsNomTable));
    for (int k = 1; k <= NbAxesInterpolateur; ++k) {
        table.TypeAxeInterpolateur[k] = octets[PositionTypesAxes + static_cast<std::size_t>(k - 1)];
    }
    for (int s = 1; s <= NbSortiesInterpolateur; ++s) {
        table.CodeDefinitionSortie[s] =
            octets[PositionCodesSorties + static_cast<std::size_t>(s - 1)];
    }
    table.Frequence = octets[PositionFrequence] * PasFrequence;
    table.PenteAcceleration = octets[PositionPente];
    table.PWMmaxi0to255 = octets[PositionPWM];
    // Delay and automatic flag come from the same byte, so a stored 0 means automatic off.
    table.DelaiMoteursOff = octets[PositionMoteursOff];
    table.AutoMoteursOff = octets[PositionMoteursOff] != 0;
    const uint8_t flags = octets[PositionFlags];
    table.SwitchsActifs = (flags & FlagSwitchsActifs) != 0;
    // The bit says "orientation 1"; the table holds 0 or 1, so a memory written from a table
    // with orientation 1 reads back equal to it.
    table.OrientationX = (flags & FlagOrientationX) != 0 ? 1 : 0;
    table.InversionSignalMoteurOnOff = (flags & FlagInversionMoteurOnOff) != 0;
}

// PWMmaxi0to255 is read from both tables, and CalculerImageTable writes that byte to the image
// only, so the caller must have it filled in each table beforehand. Motors-off settings compare as
// the stored byte: automatic off with a delay of 30 equals automatic on with a delay of 0.
bool ComparerTableIniEtMemoireInterpolateur(const TableMachine &TableINI,
                                            const TableMachine &Vexlor)
{
    return TableINI.TypeAxeInterpolateur == Vexlor.TypeAxeInterpolateur &&
           TableINI.CodeDefinitionSortie == Vexlor.CodeDefinitionSortie &&
           TableINI.Frequence == Vexlor.Frequence &&
           TableINI.PenteAcceleration == Vexlor.PenteAcceleration &&
           TableINI.PWMmaxi0to255 == Vexlor.PWMmaxi0to255 &&
           OctetMoteursOff(TableINI.AutoMoteursOff, TableINI.DelaiMoteursOff) ==
               OctetMoteursOff(Vexlor.AutoMoteursOff, Vexlor.DelaiMoteursOff) &&
           TableINI.SwitchsActifs == Vexlor.SwitchsActifs &&
           TableINI.OrientationX == Vexlor.OrientationX &&
           TableINI.InversionSignalMoteurOnOff == Vexlor.InversionSignalMoteurOnOff;
}
