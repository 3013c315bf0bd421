// The work area on screen with a chain of 100,000 points (100 profiles of 1,000, every seventh
// selected), on a 1000 x 500 pixel picture box: one frame of a move drag's feedback and one full
// redraw, each from the model call to the pixels on the widget.
#include "work_area/windows/fenetre_zone_travail.h"

#include "bench/application_banc.h"
#include "ui_kit/picture_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The controls of the work area, standing alone in one widget.
struct Ecran
{
    Ecran()
    {
        hote.resize(1100, 600);
        auto *pct = new uikit::PictureBox(&hote);
        pct->setObjectName(QStringLiteral("pctTransf"));
        pct->setGeometry(0, 0, 1000, 500);
        c.pctTransf = pct;
        c.pctSequ = new uikit::PictureBox(&hote);
        c.pctAjoutPoint = new uikit::PictureBox(&hote);
        c.lblMesure = new QLabel(pct);
        c.lblAvertissementTransf = new QLabel(pct);
        c.pctBandeauSaisie = new QFrame(&hote);
        c.pctBandeauSaisie->setGeometry(0, 510, 1000, 25);
        for (size_t i = 0; i < 2; ++i) {
            c.lblMesures[i] = new QLabel(c.pctBandeauSaisie);
            c.txtMesures[i] = new QLineEdit(c.pctBandeauSaisie);
            c.txtBloc[i] = new QLineEdit(&hote);
            c.cmdUndo[i] = new QToolButton(&hote);
        }
        c.lblMetre = new QLabel(c.pctBandeauSaisie);
        c.lblDimensionSelection = new QLabel(c.pctBandeauSaisie);
        for (int i : {0, 1, 2, 4, 5, 6}) {
            auto *option = new QToolButton(&hote);
            option->setCheckable(true);
            c.optOutils[size_t(i)] = option;
        }
        for (QAbstractButton *&b : c.chkCentrer) {
            b = new QToolButton(&hote);
        }
        for (QAbstractButton **b :
             {&c.cmdPoubelle, &c.cmdInsererPoint, &c.cmdDupliquer, &c.cmdMiroir, &c.cmdInverser,
              &c.chkVoirPoints, &c.chkCouleurProfils, &c.chkZoomProjet, &c.cmdAgrandirRetrecir,
              &c.pctZoomInfo}) {
            *b = new QToolButton(&hote);
        }
        c.sliderZoom = new QSlider(&hote);
        fenetre = new FenetreZoneTravail(c, &hote);

        ZoneTravail &z = ZoneTravailProgramme();
        z = ZoneTravail{};
        z.DefinirTailleVue(1000, 500);
        z.CadrerZoneTransf(0, 980, 0, 510);
        for (int i = 0; i < 100; ++i) {
            Sequence s;
            s.Points.resize(1000);
            for (int k = 0; k < 1000; ++k) {
                const double a = 2 * 3.14159265358979 * k / 999;
                s.Points[size_t(k)].X = static_cast<float>(50 + 9 * i + 4 * std::cos(a));
                s.Points[size_t(k)].Y = static_cast<float>(250 + 200 * std::sin(a));
            }
            s.Etat = i % 7 == 0 ? EtatSelectionne : 0;
            z.NbSelection += s.EstSelectionnee() ? 1 : 0;
            CalculerEncombrementSequence(s);
            z.SequencesTransf.push_back(std::move(s));
        }
        hote.show();
        z.Redessiner(RaisonTrace::Vue);
        fenetre->Dessiner();
        QApplication::processEvents();
    }
    // Puts what the box holds on the widget now.
    void Afficher() const { c.pctTransf->repaint(); }

    QApplication &application = ApplicationBanc(); // before the first widget
    QWidget hote;
    ControlesZoneTravail c;
    FenetreZoneTravail *fenetre = nullptr;
};

void BM_ImageDeGlisser100000Points(benchmark::State &state)
{
    Ecran e;
    ZoneTravail &z = ZoneTravailProgramme();
    // A move drag under way: its first event has drawn the chain under the feedback.
    z.MouseDown(1, 0, 50, 250);
    z.DragOver(SourceGlisser::ZoneTravail, 55, 255);
    e.fenetre->Dessiner();
    float d = 0;
    for (auto _ : state) {
        d = d > 100 ? 0 : d + 1;
        z.DragOver(SourceGlisser::ZoneTravail, 55 + d, 255 + d / 2);
        e.fenetre->Dessiner();
        e.Afficher();
    }
    state.counters["instructions"] = static_cast<double>(z.TraceTemporaire.size());
}
BENCHMARK(BM_ImageDeGlisser100000Points)->Unit(benchmark::kMillisecond);

// The same frame when the chain under the feedback is drawn again at every event, as each
// event did before: what drawing it once per drag saves.
void BM_ImageDeGlisserRetracantLaChaine100000Points(benchmark::State &state)
{
    Ecran e;
    ZoneTravail &z = ZoneTravailProgramme();
    z.MouseDown(1, 0, 50, 250);
    float d = 0;
    for (auto _ : state) {
        d = d > 100 ? 0 : d + 1;
        z.Glisser.FondTrace = false;
        z.DragOver(SourceGlisser::ZoneTravail, 55 + d, 255 + d / 2);
        e.fenetre->Dessiner();
        e.Afficher();
    }
}
BENCHMARK(BM_ImageDeGlisserRetracantLaChaine100000Points)->Unit(benchmark::kMillisecond);

void BM_TraceComplet100000Points(benchmark::State &state)
{
    Ecran e;
    ZoneTravail &z = ZoneTravailProgramme();
    for (auto _ : state) {
        z.Redessiner(RaisonTrace::Vue);
        e.fenetre->Dessiner();
        e.Afficher();
    }
    state.counters["instructions"] = static_cast<double>(z.TracePersistant.size());
}
BENCHMARK(BM_TraceComplet100000Points)->Unit(benchmark::kMillisecond);

} // namespace
