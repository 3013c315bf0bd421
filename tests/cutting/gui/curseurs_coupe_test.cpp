/*
 * Moves the sliders as code or a user would and checks what follows: sliders of one group take the
 * same value, labels follow, and the value in force is stored. A heat change also raises the
 * global request read by a running cut and calls the manual heating callback. Heat sliders count
 * in halves of a percent, speed and saignee sliders in tenths. The machine table and the request
 * flag are globals, so they are reset before each test.
 */
#include "cutting/windows/curseurs_coupe.h"

#include "core/model/format.h"
#include "core/model/type_machine.h"

#include <gtest/gtest.h>

#include "controles_coupe.h"

#include <QProgressBar>

#include <vector>

namespace {

QString Chauffe(float pourcent)
{
    // Expected texts use the same formatter and local decimal separator as the labels, so the
    // tests hold whatever the locale.
    return TexteChauffe(pourcent, SeparateurDecimalLocal());
}

class Curseurs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controls were already built with the fixture. Attaching the callback only now keeps
        // the changes made during construction out of envois.
        TableMachineCourante = TableMachine{};
        TableMachineCourante.TempoChauffe = 12;
        ChangementChauffeDemande = false;
        t.curseurs->ChauffeManuelleModifiee = [this](float c) { envois.push_back(c); };
    }

    std::vector<QScrollBar *> Chauffes() const
    {
        return {t.c.hscChauffeDecoupe, t.c.hscChauffePendantDecoupe, t.c.hscChauffeStop,
                t.c.hscChauffeFilManuel};
    }
    std::vector<QLabel *> LibellesChauffe() const
    {
        return {t.c.lblChauffeDecoupe, t.c.lblChauffePendantDecoupe, t.c.lblChauffeStop,
                t.c.lblChauffeManuel};
    }

    ControlesCoupeTest t;
    std::vector<float> envois; // heats handed to the manual heating
};

TEST_F(Curseurs, StartFromWhatTheSlidersShow)
{
    // Heat and speed sliders start at 1, giving 1 / 2 = 0.5 and 1 / 10 = 0.1, while the saignee
    // slider is at 0. The maximum speed of 60 becomes 600 slider steps.
    EXPECT_EQ(t.chauffe, 0.5f);
    EXPECT_EQ(t.vitesse, 0.1f);
    EXPECT_EQ(t.saignee, 0.0f);
    EXPECT_EQ(t.c.lblChauffeStop->text(), Chauffe(0.5f));
    EXPECT_EQ(t.c.hscVitesseBDD->maximum(), 600);
    EXPECT_EQ(t.c.hscVitesseManuel->maximum(), 600);
    EXPECT_EQ(t.c.hscSaigneeBDD->maximum(), 60);
    EXPECT_EQ(t.c.hscChauffeFilManuel->maximum(), 200);
    EXPECT_EQ(t.c.hscChauffeFilManuel->pageStep(), 10);
    EXPECT_EQ(t.c.hscVitesseManuel->pageStep(), 5);
}

TEST_F(Curseurs, SettingAnyHeatSliderMovesAllFour)
{
    int valeur = 100;
    for (QScrollBar *curseur : Chauffes()) {
        // Gives 120, 140, 160 and 180 in turn. The value has to differ each time, because a Qt
        // slider set to the value it already holds signals no change.
        valeur += 20;
        envois.clear();
        ChangementChauffeDemande = false;
        curseur->setValue(valeur);
        for (QScrollBar *b : Chauffes()) {
            EXPECT_EQ(b->value(), valeur) << curseur;
        }
        for (QLabel *l : LibellesChauffe()) {
            EXPECT_EQ(l->text(), Chauffe(float(valeur) / 2)) << curseur;
        }
        EXPECT_EQ(t.chauffe, float(valeur) / 2);
        EXPECT_TRUE(ChangementChauffeDemande) << "the running cut is told through the chain";
        ASSERT_EQ(envois.size(), 1u) << "the manual heat slider's Change ran once";
        EXPECT_EQ(envois[0], float(valeur) / 2);
        EXPECT_EQ(t.c.progrbarChauffeManu->maximum(), 12) << "heat-up count of the table";
    }
}

TEST_F(Curseurs, DraggingAThumbChangesOnlyItsLabel)
{
    t.c.hscChauffeDecoupe->setValue(120);
    envois.clear();
    QScrollBar *b = t.c.hscChauffeStop;
    // Holding the slider down while its position changes reproduces a drag. The label follows at
    // once, 150 / 2 = 75, but the other sliders and the stored heat wait for the release.
    b->setSliderDown(true);
    b->setSliderPosition(150);
    EXPECT_EQ(t.c.lblChauffeStop->text(), Chauffe(75.0f));
    EXPECT_EQ(t.c.lblChauffeDecoupe->text(), Chauffe(60.0f));
    EXPECT_EQ(t.c.hscChauffeDecoupe->value(), 120);
    EXPECT_EQ(t.chauffe, 60.0f) << "nothing stored while dragging";
    EXPECT_TRUE(envois.empty()) << "nothing sent while dragging";

    b->setSliderDown(false); // thumb released
    EXPECT_EQ(t.c.hscChauffeDecoupe->value(), 150);
    EXPECT_EQ(t.chauffe, 75.0f);

    t.c.hscVitesseManuel->setSliderDown(true);
    t.c.hscVitesseManuel->setSliderPosition(45);
    EXPECT_EQ(t.c.lblValeurVitesseManuel->text(), TexteVitesse(4.5f, SeparateurDecimalLocal()));
    EXPECT_EQ(t.c.hscVitesseBDD->value(), 1);
    t.c.hscSaigneeBDD->setSliderDown(true);
    t.c.hscSaigneeBDD->setSliderPosition(12);
    EXPECT_EQ(t.c.lblValeurSaignee->text(), TexteSaignee(1.2f, SeparateurDecimalLocal()));
    EXPECT_EQ(t.saignee, 0.0f);
}

TEST_F(Curseurs, SpeedSlidersAlwaysHoldTheSameValue)
{
    const QString sep = SeparateurDecimalLocal();
    t.c.hscVitesseBDD->setValue(35);
    EXPECT_EQ(t.c.hscVitesseManuel->value(), 35);
    EXPECT_EQ(t.vitesse, 3.5f);
    EXPECT_EQ(t.c.lblVitesseDecoupe->text(), TexteVitesse(3.5f, sep));
    EXPECT_EQ(t.c.lblValeurVitesseManuel->text(), TexteVitesse(3.5f, sep));

    t.c.hscVitesseManuel->triggerAction(QAbstractSlider::SliderPageStepAdd); // a user's click
    EXPECT_EQ(t.c.hscVitesseBDD->value(), 40);
    EXPECT_EQ(t.vitesse, 4.0f);

    t.c.hscSaigneeBDD->setValue(12);
    EXPECT_EQ(t.saignee, 1.2f);
    EXPECT_EQ(t.c.lblValeurSaignee->text(), TexteSaignee(1.2f, sep));
}

TEST_F(Curseurs, TableValuesAreKeptToTheSliders)
{
    // The table values are in slider steps, so 41 is a speed of 4.1 and 10 a saignee of 1.0. The
    // value in force comes from the slider after it has applied its limits: 9999 stops at 600,
    // giving 60.0, and -5 at 0.
    t.curseurs->ReglerCurseursModeNormal({41, 10});
    EXPECT_EQ(t.c.hscVitesseBDD->value(), 41);
    EXPECT_EQ(t.c.hscVitesseManuel->value(), 41);
    EXPECT_EQ(t.vitesse, 4.1f);
    EXPECT_EQ(t.saignee, 1.0f);

    // A table whose defaults lie outside the sliders: the values in force are the sliders'.
    t.curseurs->ReglerCurseursModeNormal({9999, -5});
    EXPECT_EQ(t.c.hscVitesseBDD->value(), 600);
    EXPECT_EQ(t.vitesse, 60.0f);
    EXPECT_EQ(t.c.hscSaigneeBDD->value(), 0);
    EXPECT_EQ(t.saignee, 0.0f);

    // A slower machine: the speed comes down with the maximum.
    t.curseurs->AjusterMaximumVitesse(3.0f);
    // A maximum of 3.0 is 30 steps. Both speed sliders drop from 600 to it and the stored speed
    // follows, so no value above the new maximum stays in force.
    EXPECT_EQ(t.c.hscVitesseBDD->value(), 30);
    EXPECT_EQ(t.c.hscVitesseManuel->value(), 30);
    EXPECT_EQ(t.vitesse, 3.0f);
}

TEST_F(Curseurs, UnknownCallerNameDoesNothing)
{
    // With signals blocked, the slider reaches 90 without the others following. Only the explicit
    // call can then align them, which shows whether a name was recognised. The name must match
    // exactly, case included and without the hsc prefix.
    t.c.hscChauffeDecoupe->blockSignals(true);
    t.c.hscChauffeDecoupe->setValue(90);
    t.c.hscChauffeDecoupe->blockSignals(false);
    for (const char *nom : {"Chauffe", "hscChauffeDecoupe", "chauffedecoupe", ""}) {
        t.curseurs->SynchroniserScrollBars(QLatin1String(nom));
        EXPECT_EQ(t.c.hscChauffeStop->value(), 1) << nom;
    }
    t.curseurs->SynchroniserScrollBars(QStringLiteral("ChauffeDecoupe"));
    EXPECT_EQ(t.c.hscChauffeStop->value(), 90);
    EXPECT_EQ(t.c.hscChauffeFilManuel->value(), 90);
}

} // namespace
