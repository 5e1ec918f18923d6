// A paint stroke through the Qt backend under QT_QPA_PLATFORM=offscreen, in
// process: synthetic moves with the left button held over the editor canvas,
// every canvas shown, the map at 80 x 50 and visible, and the event queue
// drained after each move so that each move is painted. Beside it, the same
// moves over a minimal Qt widget that repaints one 256 x 256 QImage per move.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "bench/qt/minimal_qt_widget.h"
#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "toolkit/qt/qt_access.h"

namespace {

EditorState state;

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Handles everything the toolkit queued, then lets Qt paint.
void drainAndPaint() {
    while (tk::qt::queuedEventCount() > 0) dispatchEvent(state, tk::waitEvent());
    QCoreApplication::processEvents();
}

QPoint strokePoint(int i) { return {(i * 7) % 128, (i * 3) % 128}; }

void BM_qtEditorStroke(benchmark::State& bench) {
    QWidget* editor = tk::qt::widget(editorCanvas);
    sendMouse(editor, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    drainAndPaint();
    int i = 0;
    for (auto _ : bench) {
        sendMouse(editor, QEvent::MouseMove, strokePoint(++i), Qt::NoButton, Qt::LeftButton);
        drainAndPaint();
    }
    sendMouse(editor, QEvent::MouseButtonRelease, {1, 1}, Qt::LeftButton, Qt::NoButton);
    drainAndPaint();
    bench.SetItemsProcessed(bench.iterations());
}

void BM_qtMinimalWidgetStroke(benchmark::State& bench) {
    static MinimalPaintedWidget* widget = [] {
        auto* created = new MinimalPaintedWidget;
        created->show();
        QCoreApplication::processEvents();
        return created;
    }();
    int i = 0;
    for (auto _ : bench) {
        sendMouse(widget, QEvent::MouseMove, strokePoint(++i), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    bench.SetItemsProcessed(bench.iterations());
}

}  // namespace

BENCHMARK(BM_qtEditorStroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_qtMinimalWidgetStroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char* programArgv[] = {argv[0], nullptr};
    buildEditor(state, 1, programArgv);
    // The map at 80 x 50 and visible; a set with ink in every glyph.
    dispatchMenuCommand(state, command::mapPc80x50);
    dispatchMenuCommand(state, command::setIbmPcCga);
    QCoreApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
