#pragma once
// The simulated board plugged into the program in place of the board library, and the board's
// own clock as the program's clock: a pause in a loop lets board time pass.
#include "core/model/interpolateur.h"
#include "platform/core/clock.h"
#include "virtual_board/include/virtual_board.h"

class CarteVirtuelle : public BibliothequeInterpolateur
{
public:
    explicit CarteVirtuelle(vexlor_sim::VirtualBoard &carte) : carte_(carte) {}
    std::optional<int32_t> Vexlor_Dll_Version() override { return carte_.version(); }
    int32_t Vexlor_IsConnected() override { return carte_.isConnected(); }
    int32_t Vexlor_Send(uint8_t *Tampon, int32_t &) override { return carte_.send(Tampon); }

private:
    vexlor_sim::VirtualBoard &carte_;
};

class HorlogeCarte : public platform::Clock
{
public:
    explicit HorlogeCarte(vexlor_sim::VirtualBoard &carte) : carte_(carte) {}
    qint64 microseconds() const override { return maintenant_; }
    void pause(qint64 us) override
    {
        if (us > 0) {
            maintenant_ += us;
            carte_.advance(us);
        }
    }

private:
    vexlor_sim::VirtualBoard &carte_;
    qint64 maintenant_ = 0;
};
