// Drawing-file readers: each turns the text of one file into points handed to a sink, in reading
// order, every point tagged with the sequence (profile) it belongs to. The readers keep no state
// between calls and never throw; they report through the library's status codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mordrix {

// Status codes of the readers (the library's common codes).
constexpr int32_t kLecturePoints = 1; // points were read
constexpr int32_t kLectureVide = 0;   // nothing usable
constexpr int32_t kErreurOuverture = -105;
constexpr int32_t kErreurTaille = -106;
constexpr int32_t kErreurMemoire = -107; // also: the call's point or work budget is spent
constexpr int32_t kErreurLecture = -108;

// Most points one reading may produce (about 0.5 GB of list nodes); beyond it the read fails
// with kErreurMemoire instead of exhausting the machine.
constexpr int64_t kBudgetPoints = 10'000'000;
// Most lines that DXF block insertions may read again in one call: a block inserted many times
// over nested levels cannot make a small file take hours.
constexpr int64_t kBudgetLignesBlocs = 16'000'000;

// Most points the block insertions of a DXF drawing may make, beyond the points written out in
// it. A file of a few hundred bytes whose blocks insert one another many times over would
// otherwise ask for millions of points and seconds of work; a larger drawing may make more, in
// proportion to its size (its whole point budget still applies).
constexpr int64_t kBudgetPointsInsertions = 1'000'000;
constexpr int64_t kPointsInsertionsParOctet = 64;

// What one reading may spend. The defaults are the library's; tests and fuzzers may lower them.
struct LimitesLecture
{
    int64_t Points = kBudgetPoints;
    int64_t LignesBlocs = kBudgetLignesBlocs;
    int64_t PointsInsertions = kBudgetPointsInsertions;
};

// Receives the points of a file. x and y in mm, y up; equal sequence numbers on consecutive
// points make one sequence.
class PuitsPoints
{
public:
    virtual ~PuitsPoints() = default;
    virtual void Point(double x, double y, int32_t sequence) = 0;
};

// Counts what a reading produces against the call's point budget.
class BudgetPoints
{
public:
    explicit BudgetPoints(int64_t limite = kBudgetPoints) : reste_(limite) {}
    // Takes n points from the budget; false (and nothing taken) when fewer are left.
    bool Prendre(int64_t n)
    {
        if (n < 0 || n > reste_) {
            return false;
        }
        reste_ -= n;
        return true;
    }

    int64_t Reste() const { return reste_; }

private:
    int64_t reste_;
};

// Memory of a file's text. A large text lies on blocks of the points' memory: on pages that
// earlier points left, and handed to the points of the reading once it is released. From the
// common heap, it would leave a hole there that the next large block asked for (the caller's
// array) would fill, cleared page by page at once, beside the whole point list. Allocated and
// freed by one thread.
template <class T> struct AllocateurTexte
{
    using value_type = T;
    AllocateurTexte() = default;
    template <class U> AllocateurTexte(const AllocateurTexte<U> &) noexcept {}
    T *allocate(std::size_t n);
    void deallocate(T *p, std::size_t n) noexcept;
    template <class U> bool operator==(const AllocateurTexte<U> &) const noexcept { return true; }
};
extern template struct AllocateurTexte<char>;
using TexteFichier = std::basic_string<char, std::char_traits<char>, AllocateurTexte<char>>;

// Loads a whole file: kErreurOuverture when it cannot be opened, kErreurTaille when it has no
// size (a folder, a pipe, a device), kErreurMemoire, kErreurLecture; 1 on success.
int32_t ChargerFichier(const char *chemin, TexteFichier &texte);

// The readers. `nom` is the caller's name buffer (may be null): the .dat and DXF readers may
// write a name into it when it starts with 255 spaces, and never beyond those 255 characters.
int32_t LireFichierDat(std::string_view texte, char *nom, PuitsPoints &puits,
                       const LimitesLecture &limites = {});
int32_t LireFichierEPS(std::string_view texte, PuitsPoints &puits,
                       const LimitesLecture &limites = {});
int32_t LireFichierHPGL(std::string_view texte, PuitsPoints &puits,
                        const LimitesLecture &limites = {});
int32_t LireFichierPercage(std::string_view texte, PuitsPoints &puits,
                           const LimitesLecture &limites = {});
int32_t LireFichierDXF(std::string_view texte, char *nom, PuitsPoints &puits,
                       const LimitesLecture &limites = {});

} // namespace mordrix
