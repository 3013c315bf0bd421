// The test heating of the parameters window does not stay on behind a window the user no longer
// sees: hidden or minimised, the wire is switched off, confirmed by the board.
#include "machine_parameters/gui/fenetre_parametres.h"

namespace {

using ChauffeFenetreCacheeTest = FenetreParametresTest;

TEST_F(ChauffeFenetreCacheeTest, HiddenOrMinimisedWindowSwitchesTheTestHeatingOff)
{
    const std::pair<const char *, std::function<void(frmParametresTables &)>> cas[] = {
        {"hidden", [](frmParametresTables &f) { f.hide(); }},
        {"minimised", [](frmParametresTables &f) { f.showMinimized(); }},
    };
    for (const auto &[nom, cacher] : cas) {
        SCOPED_TRACE(nom);
        frmParametresTables &f = Ouverte();
        f.showNormal();
        Clic(f.optReglagesVersManu(0)); // the tests unlocked
        Clic(f.optChauffeParam->button(0));
        ASSERT_TRUE(carte.state().heatOn);
        ASSERT_TRUE(f.ChauffeTestActive);
        cacher(f);
        QApplication::processEvents();
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_FALSE(f.ChauffeTestActive);
        EXPECT_EQ(f.optChauffeParam->front(), 0) << "ON in front again";
        f.hide();
    }
}

} // namespace
