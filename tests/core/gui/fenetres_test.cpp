/*
 * Checks that ActiverControlesDuCadre switches the direct children of a frame, greys a line
 * instead of disabling it, and leaves the frame itself and widgets outside it alone.
 */
#include "core/windows/fenetres.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>

namespace {

TEST(ActiverControlesDuCadre, SwitchesDirectControlsAndGreysLines)
{
    QWidget fenetre;
    auto *cadre = new QGroupBox(&fenetre);
    auto *saisie = new QLineEdit(cadre);
    auto *ligne = new QFrame(cadre);
    ligne->setFrameShape(QFrame::HLine);
    auto *imbrique = new QGroupBox(cadre);
    auto *caseImbriquee = new QCheckBox(imbrique);
    auto *dehors = new QLineEdit(&fenetre);

    ActiverControlesDuCadre(cadre, false);
    EXPECT_FALSE(saisie->isEnabled());
    EXPECT_FALSE(imbrique->isEnabled()) << "the nested frame itself is switched";
    EXPECT_FALSE(caseImbriquee->isEnabled()) << "disabled through its frame";
    // A child of a disabled widget also answers false to isEnabled. Qt sets this attribute only on
    // a widget disabled explicitly, so it tells the two cases apart.
    EXPECT_FALSE(caseImbriquee->testAttribute(Qt::WA_ForceDisabled))
        << "controls of a nested frame are not visited";
    EXPECT_TRUE(ligne->isEnabled()) << "a line is greyed, not disabled";
    EXPECT_EQ(ligne->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_TRUE(dehors->isEnabled());
    EXPECT_TRUE(cadre->isEnabled());

    ActiverControlesDuCadre(cadre, true);
    EXPECT_TRUE(saisie->isEnabled());
    EXPECT_TRUE(caseImbriquee->isEnabled());
    // Switching back on paints the line black.
    EXPECT_EQ(ligne->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

} // namespace
