// A paint stroke through the Qt backend under QT_QPA_PLATFORM=offscreen, in
// process: moves with the left button held over the editor canvas, every
// canvas shown, the map at 80 x 50 and visible, and the event queue drained
// after each move so that each move is painted. Beside it, the same number
// of moves over a minimal Qt widget that repaints one 256 x 256 QImage per
// move (the counter x_minimal is the ratio of the two). Both get their pointer events the way the platform delivers
// them: sent to the top-level QWindow in window coordinates, so that Qt finds the widget under the pointer, grabs it on
// the press and maps the positions.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <chrono>

#include "bench/qt/minimal_qt_widget.h"
#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "model/character_set.h"
#include "toolkit/qt/qt_access.h"

namespace {

EditorState state;
double minimalBaselineSeconds = 0;

void sendToWindow(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* top = widget->window();
    const QPointF inWindow(widget->mapTo(top, local));
    QMouseEvent event(type, inWindow, inWindow, top->mapToGlobal(inWindow), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

// Handles everything the toolkit queued, then lets Qt paint.
void drainAndPaint() {
    while (tk::qt::queuedEventCount() > 0) dispatchEvent(state, tk::waitEvent());
    QCoreApplication::processEvents();
}

// The cells of the editor in a snake, one cell to the next per move, so that
// every move sets exactly one pixel that was clear.
QPoint snakePoint(int step) {
    const int row = (step / 8) % 8;
    const int column = row % 2 == 0 ? step % 8 : 7 - step % 8;
    return {16 * column + 5, 16 * row + 5};
}

// Clears the current glyph and presses at the first cell; outside the timing.
void startPass(QWidget* editor) {
    sendToWindow(editor, QEvent::MouseButtonRelease, snakePoint(63), Qt::LeftButton, Qt::NoButton);
    drainAndPaint();
    dispatchMenuCommand(state, command::clearCharacter);
    sendToWindow(editor, QEvent::MouseButtonPress, snakePoint(0), Qt::LeftButton, Qt::LeftButton);
    drainAndPaint();
}

std::uint8_t currentRow(int row) { return model::glyphRow(state.set.glyphs, state.currentCode, row); }

MinimalPaintedWidget* minimalWidget() {
    static MinimalPaintedWidget* widget = [] {
        auto* created = new MinimalPaintedWidget;
        created->show();
        QCoreApplication::processEvents();
        // Qt drops moves with a button held that no press began.
        sendToWindow(created, QEvent::MouseButtonPress, snakePoint(0), Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        return created;
    }();
    return widget;
}

void minimalMove(int step) {
    sendToWindow(minimalWidget(), QEvent::MouseMove, snakePoint(step), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Seconds per move of the minimal widget, measured in this run.
double minimalMoveSeconds() {
    constexpr int moves = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < moves; ++step) minimalMove(step);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / moves;
}

// One move of the stroke, painted; the function that a profile collects.
[[gnu::noinline]] void paintingMove(QWidget* editor, int step) {
    sendToWindow(editor, QEvent::MouseMove, snakePoint(step), Qt::NoButton, Qt::LeftButton);
    drainAndPaint();
}

// For a profile: the given number of painting moves and nothing else, e.g.
//     valgrind --tool=callgrind --toggle-collect='*paintingMove*' qt_stroke_bench --moves=500
void profileMoves(int moves) {
    QWidget* editor = tk::qt::widget(editorCanvas);
    startPass(editor);
    for (int done = 0, step = 1; done < moves; ++done, ++step) {
        if (step == 64) {
            startPass(editor);
            step = 1;
        }
        paintingMove(editor, step);
    }
}

void BM_qtEditorStroke(benchmark::State& bench) {
    QWidget* editor = tk::qt::widget(editorCanvas);
    startPass(editor);
    sendToWindow(editor, QEvent::MouseMove, snakePoint(1), Qt::NoButton, Qt::LeftButton);
    drainAndPaint();
    if (currentRow(0) != 0xC0) {
        bench.SkipWithError("a move over the editor painted nothing");
        return;
    }
    int step = 1;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : bench) {
        if (++step == 64) {
            bench.PauseTiming();
            startPass(editor);
            step = 1;
            bench.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        paintingMove(editor, step);
        spent += std::chrono::steady_clock::now() - start;
    }
    sendToWindow(editor, QEvent::MouseButtonRelease, snakePoint(step), Qt::LeftButton, Qt::NoButton);
    drainAndPaint();
    const double perMove = std::chrono::duration<double>(spent).count() / static_cast<double>(bench.iterations());
    bench.counters["x_minimal"] = perMove / minimalBaselineSeconds;
    bench.counters["minimal_us"] = minimalBaselineSeconds * 1e6;
    bench.SetItemsProcessed(bench.iterations());
}

void BM_qtMinimalWidgetStroke(benchmark::State& bench) {
    int step = 0;
    for (auto _ : bench) minimalMove(++step);
    bench.SetItemsProcessed(bench.iterations());
}

}  // namespace

BENCHMARK(BM_qtMinimalWidgetStroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_qtEditorStroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char* programArgv[] = {argv[0], nullptr};
    buildEditor(state, 1, programArgv);
    // The map at 80 x 50 and visible; a set with ink in every glyph.
    dispatchMenuCommand(state, command::mapPc80x50);
    dispatchMenuCommand(state, command::setIbmPcCga);
    QCoreApplication::processEvents();
    const QString movesOption = QStringLiteral("--moves=");
    if (argc == 2 && QString::fromLocal8Bit(argv[1]).startsWith(movesOption)) {
        profileMoves(QString::fromLocal8Bit(argv[1]).mid(movesOption.size()).toInt());
        return 0;
    }
    // Measured before any stroke over the editor: once the editor's stroke
    // has run, the minimal widget's moves read about 1.5 us in this process
    // (its paint events still come), against about 20 us alone.
    minimalBaselineSeconds = minimalMoveSeconds();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
