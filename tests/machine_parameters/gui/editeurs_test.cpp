// Editing behaviour of the parameters window's fields.
#include "machine_parameters/gui/fenetre_parametres.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QSlider>

namespace {

// Adds to the shared window fixture a way to reach an editable table and a way to fake a field
// losing the focus. Tests that need the real focus activate the window themselves.
class EditeursTest : public FenetreParametresTest
{
protected:
    // A user table open for editing.
    frmParametresTables &Editee()
    {
        // The window must be open before the table is created in it. The message log is emptied
        // last, so the counts in a test start from zero whatever the creation displayed.
        frmParametresTables &f = Ouverte();
        CreerTable(QStringLiteral("Atelier"));
        dialogues.clear();
        return f;
    }
    static void Quitter(QWidget *champ)
    {
        // The event goes straight to the field, so its leaving code runs without moving the real
        // focus or needing an active window.
        QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(champ, &sortie);
    }
};

TEST_F(EditeursTest, LeavingAFieldFormatsRefusesZerosAndChecksTheSyntax)
{
    frmParametresTables &f = Editee();
    struct Cas
    {
        QLineEdit *champ;
        const char *tape;
        const char *montre;
        const char *message; // nullptr: no box
    };
    // Rows run in order on one window, and a field may come back. Typed values are rounded to the
    // field's decimals: 1.2346 gives 1.235 and 3.25 gives 3.3, a half going up. A refused zero or
    // blank is replaced (200 steps, 1 microstep, 1.0 mm) with a box, while the heating delay turns
    // 0 into 1 silently. Text with a bad syntax stays as typed.
    const Cas cas[] = {
        {f.txtMmParTour(0), "2,5", "2.5", nullptr},
        {f.txtMmParTour(1), "1.2346", "1.235", nullptr},
        {f.txtMicroPas(1), "", "1", "Valeur nulle impossible"},
        {f.txtPasParTour(2), "0", "200", "Valeur nulle impossible"},
        {f.txtMmParTour(3), "0", "1.0", "Valeur nulle impossible"},
        {f.txtTempoChauffe, "0", "1", nullptr},
        {f.txtTempoChauffe, "12", "12", nullptr},
        {f.txtDimensions(0), "1200", "1200.0", nullptr},
        {f.txtDimensions(0), "", "", "Le format d'un nombre pose problème."},
        {f.txtDimensions(4), "1..5", "1..5", "Le format d'un nombre pose problème."},
        {f.txtVDecoupe, "3.25", "3.3", nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.tape);
        dialogues.clear();
        // Emptied first because typed keys add to the existing text. For a row with nothing to
        // type, this leaves the field blank.
        c.champ->clear();
        QTest::keyClicks(c.champ, QString::fromUtf8(c.tape));
        Quitter(c.champ);
        EXPECT_EQ(c.champ->text(), QString::fromUtf8(c.montre));
        if (c.message) {
            // Must stop the test here if it fails, since the next line reads the first message.
            ASSERT_EQ(dialogues.messages().size(), 1);
            EXPECT_EQ(dialogues.messages()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(dialogues.messages().size(), 0);
        }
    }
    // Keys the fields do not take are dropped.
    f.txtMicroPas(0)->clear();
    // Only the digits get through: "a", "." and "-" are dropped, which leaves 16.
    QTest::keyClicks(f.txtMicroPas(0), QStringLiteral("1a.6-"));
    EXPECT_EQ(f.txtMicroPas(0)->text(), QStringLiteral("16"));
}

TEST_F(EditeursTest, SlidersSwitchesAndOutputMarks)
{
    frmParametresTables &f = Editee();
    // The slider snaps to tens: 27 goes to 30, 14 to 10, and the halfway 45 up to 50. Reading the
    // value back shows that the slider itself moved, not just its label.
    for (const auto &[valeur, bande] : {std::pair{27, 30}, {45, 50}, {14, 10}}) {
        f.slidFrequenceVexlor->setValue(valeur);
        EXPECT_EQ(f.slidFrequenceVexlor->value(), bande);
        EXPECT_EQ(f.lblFrequenceVexlor->text(), QStringLiteral("%1 kHz").arg(bande));
    }
    f.slidAutoMoteursOffTimer->setValue(12);
    EXPECT_EQ(f.lblAutoMoteursOffTimer->text(), QStringLiteral("12 s"));

    f.chkFinsDeCoursesActives->setChecked(true);
    f.chkDetectionOrigineParInters->setChecked(true);
    // Both boxes are ticked, so this click unticks the limit switches, which must untick and
    // disable the origin detection. Ticking them again only enables it: the lost tick does not
    // come back.
    Clic(f.chkFinsDeCoursesActives);
    EXPECT_FALSE(f.chkDetectionOrigineParInters->isChecked());
    EXPECT_FALSE(f.chkDetectionOrigineParInters->isEnabled());
    Clic(f.chkFinsDeCoursesActives);
    EXPECT_TRUE(f.chkDetectionOrigineParInters->isEnabled());
    EXPECT_FALSE(f.chkDetectionOrigineParInters->isChecked());
    // A table with automatic origin but no switch loops shows the origin detection unticked.
    TableMachine sansBoucles = TableMachineCourante;
    // Changed on a copy, so the current table keeps its own settings.
    sansBoucles.SwitchsActifs = false;
    sansBoucles.OrigineAutomatique = true;
    f.AfficherTableMachine(sansBoucles);
    EXPECT_FALSE(f.chkFinsDeCoursesActives->isChecked());
    EXPECT_FALSE(f.chkDetectionOrigineParInters->isChecked());
    EXPECT_FALSE(f.chkDetectionOrigineParInters->isEnabled());
    // Enter toggles a check box.
    const bool avant = f.chkRangementAutomatique->isChecked();
    QTest::keyClick(f.chkRangementAutomatique, Qt::Key_Return);
    EXPECT_NE(f.chkRangementAutomatique->isChecked(), avant);

    // A change of any output list clears the duplicate marks of the validation.
    f.comboDirOut(0)->setCurrentIndex(0);
    // Two lists on their first entry make a duplicate output, which the validation click below
    // paints in the marking colour.
    f.comboStepOut(3)->setCurrentIndex(0);
    Clic(f.optReglagesVersManu(0));
    ASSERT_EQ(f.comboDirOut(0)->palette().color(QPalette::Button), QColor(255, 128, 128));
    // Emitted by hand because setCurrentIndex does not emit activated. The signal comes from a
    // list other than the one checked, to show that the marks are cleared across lists.
    emit f.comboStepOut(1)->activated(1);
    EXPECT_NE(f.comboDirOut(0)->palette().color(QPalette::Button), QColor(255, 128, 128));
}

} // namespace

namespace {

// Enter walks from field to field, showing the tab of the field it reaches.
TEST_F(EditeursTest, EnterMovesTheFocusAlongTheFields)
{
    frmParametresTables &f = Editee();
    f.activateWindow();
    // Without an active window, focusWidget() would not report the field and the checks below
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtMmParTour(3)->setFocus();
    QTest::keyClick(f.txtMmParTour(3), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.chkInverserSignalOnMoteurs);
    f.txtVRapide->setFocus();
    QTest::keyClick(f.txtVRapide, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.chkFinsDeCoursesActives);
    EXPECT_EQ(f.ssTabVexlor->currentIndex(), 3);
    f.slidChauffeMaxi->setFocus();
    QTest::keyClick(f.slidChauffeMaxi, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.slidAutoMoteursOffTimer);
    EXPECT_EQ(f.ssTabVexlor->currentIndex(), 1);

    // A travel that is not a number keeps the focus.
    f.txtDimensions(0)->setFocus();
    // setText bypasses the key handling, so the bad text is in place whatever the field accepts
    // from the keyboard.
    f.txtDimensions(0)->setText(QStringLiteral("12-3"));
    f.txtDimensions(1)->setFocus(Qt::TabFocusReason);
    // Lets the event loop run, in case the focus is given back by a queued call. The count of one
    // below also checks that this return does not raise a second box.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), f.txtDimensions(0));
    EXPECT_EQ(Messages(QStringLiteral("Le format d'un nombre pose problème.")), 1);
}

// Tab, Shift+Tab and Esc do in the filtered fields what they do in every other field: the key
// filters never see them (they dropped Tab and Esc, so the focus stayed and the window stayed).
TEST_F(EditeursTest, TabShiftTabAndEscLeaveTheFilteredFields)
{
    frmParametresTables &f = Editee();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Sends the control character as the event's text along with the key code, so a filter that
    // looks at the text is tested too.
    const auto touche = [](QWidget *champ, Qt::Key k, const char *texte, Qt::KeyboardModifiers m) {
        QTest::sendKeyEvent(QTest::Click, champ, k, QString::fromLatin1(texte), m);
    };
    struct Cas
    {
        QLineEdit *champ;
        QTabWidget *onglets;
        int onglet;
    };
    // The table's fields, then the test fields once the table is validated.
    const auto essayer = [&](const Cas &c, bool questionAvantDeFermer) {
        SCOPED_TRACE(c.champ->objectName().toStdString());
        // A field on a hidden tab page cannot take the focus, so its tab is shown first.
        c.onglets->setCurrentIndex(c.onglet);
        for (const auto &[k, m] :
             {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
              std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            // Set again on each pass, because the previous key has moved the focus away.
            c.champ->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), c.champ);
            touche(c.champ, k, "\t", m);
            EXPECT_NE(QApplication::focusWidget(), c.champ)
                << (k == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        }
        c.champ->setFocus(Qt::OtherFocusReason);
        dialogues.clear();
        // Answering No keeps the window open for the next field.
        dialogues.queueAnswer(platform::MessageAnswer::No);
        touche(c.champ, Qt::Key_Escape, "\x1b", {});
        if (questionAvantDeFermer) {
            EXPECT_EQ(Messages(QStringLiteral("Quitter quand même?")), 1) << "Esc asks to close";
            EXPECT_TRUE(f.isVisible());
        } else {
            EXPECT_FALSE(f.isVisible()) << "Esc closes";
            // Esc has hidden the window, so it is shown and activated again before the next field
            // needs the focus.
            f.Afficher();
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        }
    };
    for (const Cas &c :
         {Cas{f.txtPasParTour(0), f.ssTabVexlor, 0}, Cas{f.txtMicroPas(1), f.ssTabVexlor, 0},
          Cas{f.txtMmParTour(2), f.ssTabVexlor, 0}, Cas{f.txtVmaxSansAcc, f.ssTabVexlor, 1},
          Cas{f.txtDimensions(0), f.ssTabVexlor, 2}, Cas{f.txtTempoChauffe, f.ssTabVexlor, 2},
          Cas{f.txtVDecoupe, f.ssTabVexlor, 2}, Cas{f.txtMmFDCOrigine(0), f.ssTabVexlor, 3}}) {
        essayer(c, true);
    }
    // Validating the table unlocks the test fields; a disabled field could not take the focus.
    Clic(f.optReglagesVersManu(0));
    ASSERT_TRUE(f.txtVitesseChoisieParam->isEnabled());
    for (const Cas &c : {Cas{f.txtVitesseChoisieParam, f.ssTabMouvementsTest, 0},
                         Cas{f.txtMvtValeur(1), f.ssTabMouvementsTest, 1}}) {
        essayer(c, false);
        // The showing locked the tests again.
        Clic(f.optReglagesVersManu(1));
        Clic(f.optReglagesVersManu(0));
    }
}

// The name dialog's boxes: typing moves on, arrows wrap, Backspace goes back.
TEST_F(EditeursTest, NameDialogKeys)
{
    frmNouvelleTable d({QStringLiteral("(Defaut)")});
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtNomTable(0)->setFocus();
    // Going left from the first box wraps to the last, but going right from the last reaches the
    // validation button, not the first box.
    QTest::keyClick(d.txtNomTable(0), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), d.txtNomTable(7));
    QTest::keyClick(d.txtNomTable(7), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), d.cmdValider);
    d.txtNomTable(0)->setFocus();
    // Backspace in the first box has nowhere to go back to, so the focus stays.
    QTest::keyClick(d.txtNomTable(0), Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), d.txtNomTable(0));
    QTest::keyClick(d.txtNomTable(0), 'M');
    EXPECT_EQ(d.txtNomTable(0)->text(), QStringLiteral("M"));
    EXPECT_EQ(QApplication::focusWidget(), d.txtNomTable(1));
    // Each letter goes to whichever widget has the focus, so the name comes out right only if
    // every key moved it on by one box. The four boxes left empty add nothing to "MACH".
    for (char c : {'A', 'C', 'H'})
        QTest::keyClick(QApplication::focusWidget(), c);
    Clic(d.cmdValider);
    EXPECT_TRUE(d.NouvelleTableValidee);
    EXPECT_EQ(d.NomNouvelleTable, QStringLiteral("MACH"));
}

} // namespace
