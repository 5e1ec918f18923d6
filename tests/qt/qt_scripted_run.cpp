// The real editor on the Qt backend, driven in process by a timed script:
// a drop of a file URL on the grid, and the open and save dialogs answered
// as a user would. Exits 0 when every check held, 1 with a message when one
// failed, 2 when the script stalled.

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/command_ids.h"
#include "editor/editor_state.h"
#include "editor/event_loop.h"
#include "editor/handles.h"
#include "toolkit/qt/qt_access.h"

namespace {

EditorState state;
std::vector<std::function<bool()>> steps;  // a step returns false to be tried again
std::size_t nextStep = 0;

// The files a script writes. The program ends through std::exit (Quit),
// which runs the destructors of statics but not those of main's locals;
// the failure exits skip even those and remove it themselves.
QTemporaryDir& scratchFolder() {
    static QTemporaryDir folder;
    return folder;
}

[[noreturn]] void exitNow(int status) {
    scratchFolder().remove();
    std::_Exit(status);
}

void fail(const std::string& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.c_str());
    exitNow(1);
}

void check(bool ok, const std::string& why) {
    if (!ok) fail(why);
}

void runSteps() {
    if (nextStep < steps.size() && steps[nextStep]()) ++nextStep;
    if (nextStep < steps.size()) QTimer::singleShot(20, runSteps);
}

void writeFile(const QString& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(name.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readFile(const QString& name) {
    std::ifstream in(name.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void choose(tk::CommandId command) { tk::qt::menuAction(mainMenu, command)->trigger(); }

// Answers the open or save dialog once it is up.
std::function<bool()> answerDialog(const QString& name, int filter) {
    return [name, filter] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return false;
        const QStringList filters = dialog->nameFilters();
        if (filter < filters.size()) dialog->selectNameFilter(filters[filter]);
        // Typed into the name field, as a user does.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        check(field != nullptr, "the dialog has no name field");
        field->setText(name);
        static_cast<QDialog*>(dialog)->accept();
        return true;
    };
}

void dropScript(const QString& folder) {
    const QString name = folder + "/dropped font.fnt";
    writeFile(name, {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00, 0xFF});
    steps.push_back([name] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(name)});
        QWidget* grid = tk::qt::widget(gridCanvas);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &drop);
        return true;
    });
    steps.push_back([] {
        check(state.set.glyphs[0] == 0x18 && state.set.glyphs[3] == 0x7E && state.set.glyphs[8] == 0xFF,
              "the dropped file was not loaded at glyph 0");
        check(state.lastDirectory.back() == '/', "lastDirectory does not end in /");
        return true;
    });
}

void dialogScript(const QString& folder) {
    const QString mapNamedFont = folder + "/screen.fnt";
    writeFile(mapNamedFont, {200, 201, 202});
    steps.push_back([] {
        choose(command::open);
        return true;
    });
    steps.push_back(answerDialog(mapNamedFont, 1));  // the map filter, whatever the extension says
    steps.push_back([] {
        check(state.map.cells[0] == 200 && state.map.cells[model::mapMaxRows] == 201,
              "not read as a map: cell 0 holds " + std::to_string(state.map.cells[0]) + ", glyph byte 0 " +
                  std::to_string(state.set.glyphs[0]) + ", lastDirectory " + state.lastDirectory);
        check(state.set.glyphs[0] == 0, "read as a font");
        choose(command::saveZx768);  // save 768 bytes
        return true;
    });
    steps.push_back(answerDialog(folder + "/saved", 0));
    steps.push_back([folder] {
        check(readFile(folder + "/saved.fnt").size() == 768, "the save did not write saved.fnt");
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string script = argc > 1 ? argv[1] : "";
    // The editor takes no argument here; startUp finds the toolkit running.
    char* programArgv[] = {argv[0], nullptr};
    tk::initToolkit(1, programArgv);
    const QString folder = scratchFolder().path();
    if (script == "drop") {
        dropScript(folder);
    } else if (script == "dialogs") {
        dialogScript(folder);
    } else {
        fail("unknown script " + script);
    }
    steps.push_back([] {
        choose(command::quit);  // Quit: the process ends with 0
        return true;
    });
    QTimer::singleShot(100, runSteps);
    QTimer::singleShot(20000, [] {
        std::fprintf(stderr, "FAIL: the script stalled at step %zu\n", nextStep);
        exitNow(2);
    });
    startUp(state, 1, programArgv);
}
