#pragma once
// Progress and breathing room for the long pixel passes of the vectoriser.
//
// A pass reports how far it got (a count of work units out of a total) after each row or each
// contour. The tracker turns that into a progress value and, whenever at least
// IntervalleCessionUs has passed on the clock in force since the window system last ran, lets
// pending events through once (platform::eventPump()). Yielding by time rather than per pixel
// keeps a large picture fast (a yield per pixel cost minutes on a 24-megapixel picture) while the
// window still repaints and its progress bar moves every few tens of milliseconds.
//
// A pass stops early when Interrompre answers true after a yield (the window was closed while
// the pass ran); it then reports Interrompu and leaves its output unfinished, which the caller
// drops.
#include <QtGlobal>

#include <cstdint>
#include <functional>

inline constexpr qint64 IntervalleCessionUs = 40'000;

enum class IssueTraitement
{
    Termine,
    Interrompu,
};

class SuiviTraitement
{
public:
    // Called with the progress in thousandths of the whole pass (0 to 1000), at most once per
    // yield and once at the end.
    std::function<void(int pourMille)> Progression;
    // Asked after each yield: true stops the pass.
    std::function<bool()> Interrompre;

    // A new pass of `total` units (0 is taken as 1).
    void Debut(int64_t total);
    // `fait` units of the pass are done. Returns false when the pass must stop.
    bool Avancer(int64_t fait);
    // The pass is over: the progress shows its end.
    void Fin();

    // Number of times the window system was let through since construction.
    int Cessions() const { return cessions_; }

private:
    int64_t total_ = 1;
    qint64 derniereCession_ = 0;
    int cessions_ = 0;
};

// A tracker that never yields nor reports (model code run without a window).
SuiviTraitement &SuiviSilencieux();
