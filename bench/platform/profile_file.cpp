// A project-shaped file of 50,000 points (100 profiles of 500 points), written through a batch
// and read back key by key, as the project writer and reader do.
#include "platform/core/profile_file.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

// The two constants give 100 x 500 = 50,000 points. They size the data, the loops of the writer
// and the item counts reported.
constexpr int kProfiles = 100;
constexpr int kPointsPerProfile = 500;

struct Project
{
    std::vector<QString> sections;
    std::vector<QString> keys;   // "1".."500"
    // Point j of profile i, both from 0, is at i * kPointsPerProfile + j: point 3 of profile 2 is
    // values[1003].
    std::vector<QString> values; // per point, profile-major
};

// The strings are built on the first call and kept for the life of the process, so that formatting
// them does not weigh on the timings.
const Project &project()
{
    static const Project p = [] {
        Project out;
        for (int i = 1; i <= kProfiles; ++i)
            out.sections.push_back(QStringLiteral("Sequence") + QString::number(i));
        for (int j = 1; j <= kPointsPerProfile; ++j)
            out.keys.push_back(QString::number(j));
        // The values vary with the index: i = 1234 gives "234.250000:138.500000:4", since 1234 * 7
        // = 8638 and 8638 % 500 = 138.
        for (int i = 0; i < kProfiles * kPointsPerProfile; ++i)
            out.values.push_back(QStringLiteral("%1.250000:%2.500000:%3")
                                     .arg(i % 1000)
                                     .arg((i * 7) % 500)
                                     .arg(i % 5));
        return out;
    }();
    return p;
}

bool writeProject(const QString &path)
{
    const Project &p = project();
    ProfileBatch batch(path, ProfileBatch::Start::Empty);
    // readProject takes its loop bounds from this count and from the NombrePoints of each section,
    // so they must agree with the keys written below.
    batch.write(QStringLiteral("ParametresSequences"), QStringLiteral("NombreSequences"),
                QString::number(kProfiles));
    const QString count = QString::number(kPointsPerProfile);
    for (int i = 0; i < kProfiles; ++i) {
        batch.write(p.sections[i], QStringLiteral("NombrePoints"), count);
        for (int j = 0; j < kPointsPerProfile; ++j)
            batch.write(p.sections[i], p.keys[j], p.values[i * kPointsPerProfile + j]);
    }
    batch.write(QStringLiteral("Bloc"), QStringLiteral("BlocX"), QStringLiteral("770.000000"));
    batch.write(QStringLiteral("Bloc"), QStringLiteral("BlocY"), QStringLiteral("390.000000"));
    batch.write(QStringLiteral("Decoupe"), QStringLiteral("TypeEntree"), QStringLiteral("0"));
    batch.write(QStringLiteral("Decoupe"), QStringLiteral("TypeSortie"), QStringLiteral("0"));
    // The outcome of the commit is the only sign of failure that the caller gets.
    return batch.commit();
}

// Follows the counts found in the file but takes section and key names from project(), so it suits
// only files made by writeProject: larger counts would index past the vectors. A missing count
// reads as an empty string, which toInt() turns into 0, and the loop is skipped. The summed
// lengths give the caller a result that depends on every point read.
qsizetype readProject(const QString &path)
{
    const Project &p = project();
    qsizetype total = 0;
    const int count = profileReadString(path, QStringLiteral("ParametresSequences"),
                                        QStringLiteral("NombreSequences"), QString())
                          .toInt();
    for (int i = 0; i < count; ++i) {
        const int points =
            profileReadString(path, p.sections[i], QStringLiteral("NombrePoints"), QString())
                .toInt();
        for (int j = 0; j < points; ++j)
            total += profileReadString(path, p.sections[i], p.keys[j], QString()).size();
    }
    return total;
}

void BM_WriteProjectThroughBatch(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("projet.zpj"));
    // Builds the shared strings now, so that the first timed pass does not pay for them.
    project();
    for (auto _ : state) {
        if (!writeProject(path))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kProfiles * kPointsPerProfile);
}
BENCHMARK(BM_WriteProjectThroughBatch)->Unit(benchmark::kMillisecond);

// The first read of a file parses it; later reads of unchanged files use the cached document.
void BM_ReadProjectKeyByKey(benchmark::State &state)
{
    // Argument 1 empties the cache before every pass, argument 0 leaves it alone.
    const bool cold = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("projet.zpj"));
    if (!writeProject(path)) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            // Without this, only the first pass could include the parsing. The clearing itself is
            // kept out of the time.
            profileCacheClear();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(readProject(path));
    }
    // Items are points. A pass makes slightly more reads than that: 50,000 values, 100 point
    // counts and the number of sequences, 50,101 in all.
    state.SetItemsProcessed(state.iterations() * kProfiles * kPointsPerProfile);
}
BENCHMARK(BM_ReadProjectKeyByKey)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
