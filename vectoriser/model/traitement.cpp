/*
 * Times a long pass against the clock: Debut starts the interval, Avancer lets events run once it
 * has elapsed and tells the pass whether to go on, and Fin shows the end.
 */
#include "vectoriser/model/traitement.h"

#include "platform/core/clock.h"

void SuiviTraitement::Debut(int64_t total)
{
    total_ = total > 0 ? total : 1;
    derniereCession_ = platform::clock().microseconds();
}

bool SuiviTraitement::Avancer(int64_t fait)
{
    if (!Progression && !Interrompre)
        return true;
    const qint64 maintenant = platform::clock().microseconds();
    if (maintenant - derniereCession_ < IntervalleCessionUs)
        return true;
    if (Progression) {
        // Clamped so the value stays within 0 to 1000; 3 units of 8 give 375.
        const int64_t borne = fait < 0 ? 0 : (fait > total_ ? total_ : fait);
        Progression(int(borne * 1000 / total_));
    }
    platform::eventPump().processEvents();
    ++cessions_;
    // Read again after the events, so the time they took does not count towards the next interval.
    derniereCession_ = platform::clock().microseconds();
    return !(Interrompre && Interrompre());
}

void SuiviTraitement::Fin()
{
    if (Progression)
        Progression(1000);
}

SuiviTraitement &SuiviSilencieux()
{
    thread_local SuiviTraitement silencieux;
    return silencieux;
}
