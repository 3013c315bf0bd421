#include "core/model/image_table.h"
#include "core/model/type_machine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TableMachine Integre(const char *nom)
{
    TableMachine t;
    t.Nom = QLatin1String(nom);
    EXPECT_EQ(LireTableMachine(t.Nom, nullptr, t), ChargementReussi) << nom;
    return t;
}

ImageTableInterpolateur Image(const TableMachine &t)
{
    const std::optional<ImageTableInterpolateur> image = CalculerImageTable(t);
    EXPECT_TRUE(image.has_value());
    return image.value_or(ImageTableInterpolateur{});
}

// What a board memory reports after the table was written into it: the header bytes 4..31
// read back into an otherwise empty table.
TableMachine Relue(const TableMachine &t)
{
    const std::optional<EnteteTable> entete = ConstruireEnteteTable(Image(t));
    EXPECT_TRUE(entete.has_value());
    TableMachine memoire;
    LireEnteteTable(std::span<const uint8_t, 28>(entete.value_or(EnteteTable{}).data(), 28),
                    memoire);
    return memoire;
}

class ImageTableTest : public ::testing::Test
{
protected:
    void TearDown() override { TableMachineCourante = TableMachine{}; }
};

TEST_F(ImageTableTest, DefaultTableImageAndProgramWideCopies)
{
    TableMachineCourante = Integre("(Defaut)");
    ASSERT_TRUE(PreparerTableInterpolateur());
    const ImageTableInterpolateur &image = TableInterpolateur;
    EXPECT_EQ(image.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(image.Frequence, 50000);
    EXPECT_EQ(image.PenteAcceleration, 6);
    EXPECT_EQ(image.PWMmaxi0to255, 204);
    EXPECT_TRUE(image.AutoMoteursOff);
    EXPECT_EQ(image.DelaiMoteursOff, 1);
    EXPECT_FALSE(image.SwitchsActifs);
    EXPECT_TRUE(image.InversionSignalMoteurOnOff);
    EXPECT_EQ(image.OrientationX, 0);
    EXPECT_EQ(image.VmaxSansAccXY, 6);
    EXPECT_EQ(image.VmaxAvecAccXY, 10);
    EXPECT_EQ(image.VitesseRapideParDefaut, 8);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(image.MmParTour[k], 40) << k;
        EXPECT_EQ(image.PasParTour[k], 12800) << k; // 32 micro-steps x 400 steps
        EXPECT_EQ(image.PasVersOrigine[k], 0) << k;
    }
    EXPECT_EQ(image.TypeAxeInterpolateur, TableMachineCourante.TypeAxeInterpolateur);
    EXPECT_EQ(image.CodeDefinitionSortie, TableMachineCourante.CodeDefinitionSortie);
    EXPECT_EQ(ChauffeMaxi, 80);
    EXPECT_EQ(MargeOrigineBlocCourante, 5);
    EXPECT_EQ(CourseYCourante, 510);
    EXPECT_EQ(VitesseDecoupeParDefautCourante, 4);
    EXPECT_EQ(MargeAjustementX, 3.0f);
    EXPECT_EQ(MargeAjustementY, 3.0f);
}

TEST_F(ImageTableTest, StepConversionsAndHeatByteRounding)
{
    const ImageTableInterpolateur v10 = Image(Integre("Quol v10"));
    EXPECT_EQ(v10.PasParTour[AxeY2], 1600);     // 8 x 200
    EXPECT_EQ(v10.PasVersOrigine[AxeY2], 1600); // 1 mm x 1600 / 1 mm per turn
    EXPECT_EQ(v10.PWMmaxi0to255, 204);
    EXPECT_EQ(Image(Integre("Quol v12")).PWMmaxi0to255, 178); // 178.5 to the even 178

    TableMachine t = Integre("(Defaut)");
    t.MmToOrigine[AxeX2] = 2.5f;
    t.MmParTour[AxeY1] = 0; // no division: the axis gets no origin offset
    t.MmToOrigine[AxeY1] = 7;
    const ImageTableInterpolateur image = Image(t);
    EXPECT_EQ(image.PasVersOrigine[AxeX2], 800); // 2.5 x 12800 / 40
    EXPECT_EQ(image.PasVersOrigine[AxeY1], 0);

    // Values the image cannot hold: the table is refused rather than wrapped.
    const std::function<void(TableMachine &)> horsLimites[] = {
        [](TableMachine &m) { m.ChauffeMaxiSur100 = 101; },
        [](TableMachine &m) { m.ChauffeMaxiSur100 = -1; },
        [](TableMachine &m) { m.PasParTourMoteur[AxeX1] = 1e30f; },
        [](TableMachine &m) {
            m.MmParTour[AxeY2] = 1e-30f;
            m.MmToOrigine[AxeY2] = 1;
        },
    };
    for (const auto &modifier : horsLimites) {
        TableMachine m = Integre("(Defaut)");
        modifier(m);
        EXPECT_FALSE(CalculerImageTable(m).has_value());
        TableMachineCourante = Integre("Zerb-m1");
        ASSERT_TRUE(PreparerTableInterpolateur());
        const ImageTableInterpolateur avant = TableInterpolateur;
        TableMachineCourante = m;
        EXPECT_FALSE(PreparerTableInterpolateur());
        EXPECT_EQ(TableInterpolateur, avant) << "a refused image changes nothing";
        EXPECT_EQ(CourseYCourante, 505);
    }
}

TEST_F(ImageTableTest, BoardBytesOfTheDefaultTable)
{
    const ImageTableInterpolateur image = Image(Integre("(Defaut)"));
    const EnteteTable entete = {
        '(', 'D', 'e', 'f', 'a', 'u', 't', ')',          // name
        5,   9,   6,   10,  0,                           // axis types
        0,   0,   129, 1,   131, 3,   130, 66,  132, 68, // output codes 1..10
        5,                                               // 50000 Hz / 10000
        6,                                               // ramp
        204,                                             // heat ceiling byte
        1,                                               // motors-off delay
        4,                                               // flags: motor signal inverted
        4,   0,
    };
    EXPECT_EQ(ConstruireEnteteTable(image), entete);

    // 12800 steps per turn / 40 mm = 320 steps per mm; x 6 mm/s = 1920; x 10 mm/s = 3200.
    const BlocVitessesTable vitesses = {
        64,  1,  64,  1,  64,  1,  64,  1,  0, 0, //
        128, 7,  128, 7,  128, 7,  128, 7,  0, 0, //
        128, 12, 128, 12, 128, 12, 128, 12, 0, 0,
    };
    EXPECT_EQ(ConstruireBlocVitessesTable(image), vitesses);
    EXPECT_EQ(ConstruireBlocOriginesTable(image), BlocOriginesTable{});
}

TEST_F(ImageTableTest, HeaderNameFrequencyAndBlocks)
{
    TableMachine t = Integre("Quol v10");
    t.Nom = QStringLiteral("AB");
    EnteteTable entete = ConstruireEnteteTable(Image(t)).value();
    EXPECT_EQ(std::vector<uint8_t>(entete.begin(), entete.begin() + 8),
              (std::vector<uint8_t>{'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(Relue(t).Nom, QStringLiteral("AB"));
    EXPECT_EQ(entete[27], 1 | 4) << "switches active, motor signal inverted";

    t.Nom = QStringLiteral("Atelier-10");
    EXPECT_EQ(Relue(t).Nom, QStringLiteral("Atelier-")) << "the board keeps 8 characters";

    t.Nom = QStringLiteral("ok");
    t.Frequence = 3000000; // code 300 does not fit a byte
    EXPECT_FALSE(ConstruireEnteteTable(Image(t)).has_value());
    t.Frequence = 10000;
    EXPECT_EQ(Relue(t).Frequence, 10000);

    // Origin block of "Quol v10": 1600 steps on each axis.
    const BlocOriginesTable origines = {64, 6, 64, 6, 64, 6, 64, 6, 0, 0};
    EXPECT_EQ(ConstruireBlocOriginesTable(Image(t)), origines);

    // Regression guard: a step rate above 65535 used to keep only its low 16 bits (12800 steps
    // per mm x 6 mm/s = 76800 = 0x12C00 went out as 0x2C00), so the board would have run at a
    // wrong maximum speed. Such a table now has no speed block.
    TableMachine rapide = Integre("(Defaut)");
    rapide.MmParTour[AxeX1] = 1;
    EXPECT_FALSE(ConstruireBlocVitessesTable(Image(rapide)).has_value());
    // Positive twin: the largest value that fits, 65535, goes out whole.
    TableMachine limite = Integre("(Defaut)");
    limite.VmaxSansAccXY = 1;
    limite.VmaxAvecAccXY = 1;
    limite.MmParTour[AxeX1] = 12800.0f / 65535.0f; // 65535 steps per mm
    const BlocVitessesTable bloc = ConstruireBlocVitessesTable(Image(limite)).value();
    EXPECT_EQ(bloc[0], 0xFF);
    EXPECT_EQ(bloc[1], 0xFF);
    EXPECT_EQ(bloc[10], 0xFF);
    EXPECT_EQ(bloc[11], 0xFF);
    limite.VmaxSansAccXY = -1;
    EXPECT_FALSE(ConstruireBlocVitessesTable(Image(limite)).has_value()) << "negative rate";

    // No steps per mm without a travel per turn.
    TableMachine sansPas = Integre("(Defaut)");
    sansPas.MmParTour[AxeY2] = 0;
    EXPECT_FALSE(ConstruireBlocVitessesTable(Image(sansPas)).has_value());
}

// The board stores a name as one Windows-1252 byte per character: an ASCII name gives the bytes
// it always gave, accented letters and the code page's signs go to the board and read back as
// they were (they used to be refused, which blocked saving a table named by hand "Découpe"),
// and only a character the code page lacks is refused, named.
TEST_F(ImageTableTest, NameBytesAreWindows1252)
{
    TableMachine t = Integre("Quol v10");
    const auto octetsNom = [&t] {
        const EnteteTable entete = ConstruireEnteteTable(Image(t)).value_or(EnteteTable{});
        return QByteArray(reinterpret_cast<const char *>(entete.data()), 8);
    };

    // Every printable ASCII character, in names of every length up to past the 8 bytes.
    QStringList ascii = {QString(),
                         QStringLiteral("A"),
                         QStringLiteral("(Defaut)"),
                         QStringLiteral("Quol v10"),
                         QStringLiteral("Atelier"),
                         QStringLiteral(" a  b")};
    for (char16_t c = 0x20; c <= 0x7E; c += 9) {
        QString nom;
        for (char16_t k = c; k < c + 9 && k <= 0x7E; ++k)
            nom.append(QChar(k));
        ascii.append(nom.left(1 + c % 9));
        ascii.append(nom);
    }
    for (const QString &nom : std::as_const(ascii)) {
        SCOPED_TRACE(nom.toStdString());
        t.Nom = nom;
        EXPECT_TRUE(CaractereNomHorsInterpolateur(nom).isEmpty());
        EXPECT_EQ(octetsNom(), nom.left(8).leftJustified(8, u' ').toLatin1());
        EXPECT_EQ(Relue(t).Nom, nom.left(8).trimmed());
    }

    const struct
    {
        const char *nom;
        QByteArray octets;
    } accentues[] = {
        {"Découpe", QByteArray("D\xE9"
                               "coupe ")},
        {"Façade", QByteArray("Fa\xE7"
                              "ade  ")},
        {"Müller-è", QByteArray("M\xFC"
                                "ller-\xE8")},
        {"Œuvre €", QByteArray("\x8C"
                               "uvre \x80 ")},
        {"Ÿ‰™", QByteArray("\x9F\x89\x99     ")},
    };
    for (const auto &c : accentues) {
        SCOPED_TRACE(c.nom);
        t.Nom = QString::fromUtf8(c.nom);
        EXPECT_TRUE(CaractereNomHorsInterpolateur(t.Nom).isEmpty());
        EXPECT_EQ(octetsNom(), c.octets);
        EXPECT_EQ(Relue(t).Nom, t.Nom);
    }
    // Every byte above ASCII is a character of its own that reads back as it was written.
    for (int octet = 0x80; octet <= 0xFF; ++octet) {
        uint8_t entete[28] = {uint8_t(octet), 'x', ' ', ' ', ' ', ' ', ' ', ' '};
        TableMachine memoire;
        LireEnteteTable(std::span<const uint8_t, 28>(entete, 28), memoire);
        ASSERT_EQ(memoire.Nom.size(), 2) << octet;
        t.Nom = memoire.Nom;
        EXPECT_EQ(uint8_t(octetsNom()[0]), octet);
    }

    // Refused: the first character the code page lacks, within the 8 bytes only.
    const struct
    {
        const char *nom;
        const char *caractere;
    } refuses[] = {
        {"Łódź", "Ł"},
        {"中文", "中"},
        {"Tour 😀", "😀"},
        {"A\u0080", "\u0080"}, // the code point, not the sign of byte 0x80
    };
    for (const auto &c : refuses) {
        SCOPED_TRACE(c.nom);
        t.Nom = QString::fromUtf8(c.nom);
        EXPECT_EQ(CaractereNomHorsInterpolateur(t.Nom), QString::fromUtf8(c.caractere));
        EXPECT_FALSE(ConstruireEnteteTable(Image(t)).has_value());
    }
    t.Nom = QString::fromUtf8("Atelier-Ł");
    EXPECT_TRUE(CaractereNomHorsInterpolateur(t.Nom).isEmpty()) << "the board keeps 8";
    EXPECT_EQ(Relue(t).Nom, QStringLiteral("Atelier-"));
}

TEST_F(ImageTableTest, MemoryWrittenFromATableComparesEqualToIt)
{
    const std::function<void(TableMachine &)> variantes[] = {
        [](TableMachine &) {},
        // Automatic motors-off cleared with a delay left over: the board gets 0 and reads back
        // "not automatic, delay 0", which is the same effective behaviour.
        [](TableMachine &t) {
            t.AutoMoteursOff = false;
            t.DelaiMoteursOff = 30;
        },
        // Automatic with a zero delay reads back "not automatic": again the same byte.
        [](TableMachine &t) {
            t.AutoMoteursOff = true;
            t.DelaiMoteursOff = 0;
        },
        // The orientation bit reads back as 1, the value the table holds.
        [](TableMachine &t) { t.OrientationX = 1; },
        [](TableMachine &t) {
            t.SwitchsActifs = true;
            t.InversionSignalMoteurOnOff = false;
        },
    };
    for (const char *nom : {"(Defaut)", "Quol v10", "Quol v12", "Zerb-m1"}) {
        for (std::size_t i = 0; i < std::size(variantes); ++i) {
            TableMachine t = Integre(nom);
            variantes[i](t);
            EXPECT_TRUE(ComparerTableIniEtMemoireInterpolateur(t, Relue(t)))
                << nom << ", variant " << i;
        }
    }
    TableMachine t = Integre("Quol v10");
    t.OrientationX = 1;
    EXPECT_EQ(Relue(t).OrientationX, 1);
    t.AutoMoteursOff = false;
    t.DelaiMoteursOff = 30;
    const TableMachine memoire = Relue(t);
    EXPECT_FALSE(memoire.AutoMoteursOff);
    EXPECT_EQ(memoire.DelaiMoteursOff, 0);
}

TEST_F(ImageTableTest, ComparisonLooksOnlyAtTheFieldsAMemoryHolds)
{
    const TableMachine table = Integre("(Defaut)");
    const TableMachine memoire = Relue(table);

    // Fields a memory does not hold may differ.
    TableMachine autre = table;
    autre.Nom = QStringLiteral("Autre");
    autre.CourseX = 1;
    autre.VmaxAvecAccXY = 99;
    autre.MicroPas[AxeX1] = 2;
    autre.MargeFilBloc = 0;
    EXPECT_TRUE(ComparerTableIniEtMemoireInterpolateur(autre, memoire));

    const std::function<void(TableMachine &)> differences[] = {
        [](TableMachine &m) { m.CodeDefinitionSortie[7] = 131; },
        [](TableMachine &m) { m.TypeAxeInterpolateur[5] = 1; },
        [](TableMachine &m) { m.Frequence = 40000; },
        [](TableMachine &m) { m.PenteAcceleration = 7; },
        [](TableMachine &m) { m.PWMmaxi0to255 = 178; },
        [](TableMachine &m) { m.DelaiMoteursOff = 2; },
        [](TableMachine &m) { m.AutoMoteursOff = false; },
        [](TableMachine &m) { m.SwitchsActifs = true; },
        [](TableMachine &m) { m.OrientationX = 1; },
        [](TableMachine &m) { m.InversionSignalMoteurOnOff = false; },
    };
    for (std::size_t i = 0; i < std::size(differences); ++i) {
        TableMachine m = memoire;
        differences[i](m);
        EXPECT_FALSE(ComparerTableIniEtMemoireInterpolateur(table, m)) << "difference " << i;
    }
}

} // namespace
