// Drawing speed of the picture box: long profiles as one polyline and as separate lines (the way
// the views draw a profile segment by segment), solid, dashed and in the mask-pen mode.
#include "ui_kit/picture_box.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_drawing";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// A wavy closed profile of n segments filling a 1000 x 700 mm view.
std::vector<QPointF> profile(int n)
{
    std::vector<QPointF> points;
    points.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = 2 * 3.14159265358979 * i / n;
        const double r = 300 + 40 * std::sin(37 * t);
        points.emplace_back(500 + r * std::cos(t), 350 + r * std::sin(t));
    }
    return points;
}

struct View
{
    View()
    {
        box.resize(1000, 700);
        box.setScale(-10, 710, 1020, -720);
        box.setAutoRedraw(true);
    }
    QApplication &application = app(); // before the first widget
    uikit::PictureBox box;
};

void BM_Polyline(benchmark::State &state)
{
    View v;
    const auto points = profile(int(state.range(0)));
    v.box.setDrawStyle(uikit::DrawStyle(state.range(1)));
    for (auto _ : state) {
        v.box.Cls();
        v.box.polyline(points, 0);
        benchmark::DoNotOptimize(v.box.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Polyline)
    ->Args({100000, int(uikit::DrawStyle::Solid)})
    ->Args({100000, int(uikit::DrawStyle::Dot)})
    ->Unit(benchmark::kMillisecond);

void BM_SeparateLines(benchmark::State &state)
{
    View v;
    const auto points = profile(int(state.range(0)));
    v.box.setDrawMode(uikit::DrawMode(state.range(1)));
    for (auto _ : state) {
        v.box.Cls();
        for (size_t i = 1; i < points.size(); ++i) {
            v.box.line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), 0);
        }
        benchmark::DoNotOptimize(v.box.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SeparateLines)
    ->Args({100000, int(uikit::DrawMode::CopyPen)})
    ->Args({100000, int(uikit::DrawMode::MaskPen)})
    ->Unit(benchmark::kMillisecond);

// A drag feedback frame: clear the temporary layer and draw a 2,000-segment profile over the
// persistent picture.
void BM_FeedbackFrame(benchmark::State &state)
{
    View v;
    v.box.polyline(profile(100000), 0);
    v.box.setAutoRedraw(false);
    const auto points = profile(2000);
    for (auto _ : state) {
        v.box.Cls();
        v.box.polyline(points, uikit::rgb(0, 0, 255));
        benchmark::DoNotOptimize(v.box.screenImage().constBits());
    }
}
BENCHMARK(BM_FeedbackFrame)->Unit(benchmark::kMillisecond);

} // namespace
