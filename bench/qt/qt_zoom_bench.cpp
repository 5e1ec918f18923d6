// Painting moves over the map window through the Qt backend under
// QT_QPA_PLATFORM=offscreen, in process, at zoom x4 beside the same moves at
// x1 in the same run: the map at 80 x 50, each move painting the next cell
// with a code it does not hold, the event queue drained and Qt's paint done
// after each move. The two zooms take turns, 80 moves each, 30 times; the
// counter x_zoom1 is the time per move at x4 over that at x1. /0 is Plain,
// /1 C64 hires (its strokes redraw only the cells that changed). The
// offscreen screen is made 3,000 x 2,000 pixels so that x4 fits.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <chrono>

#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/grid_events.h"
#include "editor/handles.h"
#include "editor/map_geometry.h"
#include "model/screen_map.h"
#include "toolkit/qt/qt_access.h"

namespace {

EditorState state;
constexpr int movesPerTurn = 80;
constexpr int turns = 30;

void sendToWindow(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* top = widget->window();
    const QPointF inWindow(widget->mapTo(top, local));
    QMouseEvent event(type, inWindow, inWindow, top->mapToGlobal(inWindow), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

void drainAndPaint() {
    while (tk::qt::queuedEventCount() > 0) dispatchEvent(state, tk::waitEvent());
    QCoreApplication::processEvents();
}

// The middle of the step's cell along the rows, in screen pixels of the
// enlarged canvas.
QPoint cellPoint(int step, int zoom) {
    const int frame = mapFrame(state);
    const int x = step % state.map.columns;
    const int y = (step / state.map.columns) % state.map.rows;
    return {zoom * (frame + 8 * x + 4), zoom * (frame + 8 * y + 4)};
}

// One turn of moves at a zoom, painting with a code that no cell on the
// way holds; the seconds the moves took.
double turnSeconds(int zoom, int& step, int code) {
    QWidget* map = tk::qt::widget(mapCanvas);
    placeCursor(state, code % 16, code / 16);
    sendToWindow(map, QEvent::MouseButtonPress, cellPoint(step, zoom), Qt::LeftButton, Qt::LeftButton);
    drainAndPaint();
    const auto start = std::chrono::steady_clock::now();
    for (int move = 0; move < movesPerTurn; ++move) {
        sendToWindow(map, QEvent::MouseMove, cellPoint(++step, zoom), Qt::NoButton, Qt::LeftButton);
        drainAndPaint();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int x = step % state.map.columns;
    const int y = (step / state.map.columns) % state.map.rows;
    if (model::mapCell(state.map, x, y) != code) return -1;
    sendToWindow(map, QEvent::MouseButtonRelease, cellPoint(step, zoom), Qt::LeftButton, Qt::NoButton);
    drainAndPaint();
    return seconds;
}

void chooseZoom(int zoom) {
    const tk::CommandId commands[] = {command::mapZoom1, command::mapZoom2, command::mapZoom3, command::mapZoom4};
    dispatchMenuCommand(state, commands[zoom - 1]);
    drainAndPaint();
}

void BM_mapStrokeAtZoom4BesideZoom1(benchmark::State& bench) {
    dispatchMenuCommand(state, bench.range(0) == 0 ? command::screenPlain : command::screenC64Hires);
    drainAndPaint();
    double zoom1 = 0;
    double zoom4 = 0;
    int code = 200;
    for (auto _ : bench) {
        int step1 = 0;
        int step4 = 0;
        zoom1 = 0;
        zoom4 = 0;
        for (int turn = 0; turn < turns; ++turn) {
            // A new code each turn, so that every move changes its cell.
            code = code == 200 ? 201 : 200;
            chooseZoom(1);
            const double atZoom1 = turnSeconds(1, step1, code);
            chooseZoom(4);
            const double atZoom4 = turnSeconds(4, step4, code);
            if (atZoom1 < 0 || atZoom4 < 0) {
                bench.SkipWithError("a move painted nothing");
                return;
            }
            zoom1 += atZoom1;
            zoom4 += atZoom4;
        }
    }
    if (state.view.zoom != 4) bench.SkipWithError("zoom x4 did not fit the offscreen screen");
    const double moves = static_cast<double>(movesPerTurn) * turns;
    bench.counters["x1_us"] = zoom1 / moves * 1e6;
    bench.counters["x4_us"] = zoom4 / moves * 1e6;
    bench.counters["x_zoom1"] = zoom4 / zoom1;
}

}  // namespace

BENCHMARK(BM_mapStrokeAtZoom4BesideZoom1)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const QTemporaryDir folder;
    const QString config = QDir(folder.path()).filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 3000, "height": 2000,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    char* programArgv[] = {argv[0], nullptr};
    buildEditor(state, 1, programArgv);
    dispatchMenuCommand(state, command::mapPc80x50);
    dispatchMenuCommand(state, command::setIbmPcCga);
    drainAndPaint();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
