// One full paint of a 1920 x 1080 hex view. Only the visible lines may cost anything, so the
// time must be the same for a small image and for the largest one.
#include "view/THexDump.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

void FullPaint(benchmark::State& state) {
    ImageBuffer image;
    ImageEditor editor(image);
    THexDump view(editor);
    view.setScrollBars(THexDump::ScrollStyle::Vertical);
    view.resize(1920, 1080);
    view.setMaxAdres(static_cast<int>(state.range(0)));
    for (int i = 0; i < 20480; ++i) {
        image.bytes()[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
        image.marks()[static_cast<size_t>(i)] = i % 37 == 0 ? 0 : 1; // some red bytes
    }
    view.vertBar()->setValue(view.vertBar()->maximum() / 2);

    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&target); // builds the glyph cache once, as the first paint on screen does
    for (auto _ : state) {
        view.render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["lines"] = view.layout().drawnLines();
}

} // namespace

BENCHMARK(FullPaint)->Arg(4096)->Arg(20480)->Arg(32768)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
