// The editor's own main window and menus built on the Qt backend: the menu
// tree as the user sees it, its command numbers, check marks and shortcuts,
// and the widget places.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "qt_test_support.h"
#include "shell/main_window.h"
#include "shell/menus.h"
#include "shell/numbers.h"
#include "shell/qt/qt_access.h"

namespace {

// One line per entry: sub-menus indented, "-" for a separator, "[x]" for a check mark.
void describeMenu(const QMenu* menu, int depth, QStringList& lines) {
    for (const QAction* action : menu->actions()) {
        const QString indent(2 * depth, QLatin1Char(' '));
        if (action->isSeparator()) {
            lines << indent + "-";
        } else if (action->menu() != nullptr) {
            lines << indent + action->text();
            describeMenu(action->menu(), depth + 1, lines);
        } else {
            lines << indent + action->text() + (action->isChecked() ? " [x]" : "");
        }
    }
}

QStringList menuBarLines() {
    QStringList lines;
    for (const QAction* title : tk::qt::menuBar(mainMenu)->actions()) {
        lines << title->text();
        describeMenu(title->menu(), 1, lines);
    }
    return lines;
}

}  // namespace

class QtProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(openMainWindow("tessery v2 0.9a"));
        createWidgets(rangeWidgets());
        createWidgets(shiftButtons());
        createWidgets(dataFieldWidget());
        createWidgets(editorWidget());
        buildMenus();
        QVERIFY(qttest::showAndExpose(mainWindow));
    }

    void menuTreeAsTheUserSeesIt() {
        const QStringList expected = {
            "File",
            "  Open...\tCtrl+O",
            "  Save",
            "    ZX 96 chars(768bytes)",
            "    Atari 128 chars(1024bytes)",
            "    IBM 256 chars(2048bytes)",
            "    -",
            "    Character_map",
            "  Quit",
            "Char",
            "  Map",
            "    ZX 32x24",
            "    Atari/C64 40x24",
            "    PC 80x50",
            "    USSR 64x30",
            "    -",
            "    Fill map with current char",
            "  Charset",
            "    IBM PC CGA",
            "    IBM PC 866",
            "    -",
            "    ZX Spectrum",
            "    ZX80",
            "    Jupiter Ace",
            "    -",
            "    C64 CAPS",
            "    Atari XL",
            "    Microsha(USSR)",
            "  -",
            "  Drag mode:swap [x]",
            "  Drag mode:copy",
            "  -",
            "  Erase all charset",
            "  Clear character",
            "  Invert\tCtrl+I",
            "  Revert char left-right",
            "  Revert char up-down",
            "  -",
            "  Set begin range",
            "  Set end range",
            "  Copy data range to current",
            "  -",
            "  Char shift left",
            "  Char shift right",
            "  Char shift up",
            "  Char shift down",
        };
        QCOMPARE(menuBarLines(), expected);
    }

    void everyItemRaisesItsCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        const std::pair<int, const char*> items[] = {
            {0, "Open...\tCtrl+O"},
            {1, "Quit"},
            {5, "Character_map"},
            {6, "Invert\tCtrl+I"},
            {9, "Erase all charset"},
            {14, "Char shift down"},
            {19, "Copy data range to current"},
            {22, "PC 80x50"},
            {24, "Fill map with current char"},
            {28, "IBM PC 866"},
            {31, "Microsha(USSR)"},
            {32, "Jupiter Ace"},
        };
        for (const auto& [command, caption] : items) QTest::addRow("%d", command) << command << QString(caption);
    }

    void everyItemRaisesItsCommand() {
        QFETCH(int, command);
        QFETCH(QString, caption);
        QAction* action = tk::qt::menuAction(mainMenu, command);
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), caption);
        qttest::takeQueued();
        action->trigger();
        const auto seen = qttest::takeQueued();
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].event.kind, tk::EventKind::Menu);
        QCOMPARE(seen[0].event.number, command);
    }

    void everyCommandHasOneItem() {
        for (int command = 0; command <= 32; ++command) {
            QVERIFY2(tk::qt::menuAction(mainMenu, command) != nullptr, qPrintable(QString::number(command)));
        }
        QCOMPARE(tk::qt::menuAction(mainMenu, 33), nullptr);
    }

    void popupHoldsTheRangeCommands() {
        QStringList lines;
        describeMenu(tk::qt::popupMenu(rangePopup), 0, lines);
        QCOMPARE(lines, (QStringList{"Set begin range", "Set end range", "Copy data range to current"}));
    }

    void dragModeMarksMoveTogether() {
        setDragModeChecks(false);
        QVERIFY(!tk::qt::menuAction(mainMenu, 17)->isChecked());
        QVERIFY(tk::qt::menuAction(mainMenu, 18)->isChecked());
        setDragModeChecks(true);
        QVERIFY(tk::qt::menuAction(mainMenu, 17)->isChecked());
        QVERIFY(!tk::qt::menuAction(mainMenu, 18)->isChecked());
    }

    void shortcutsRaiseInvertAndOpen() {
        QVERIFY(qttest::activate(mainWindow));
        qttest::takeQueued();
        QWidget* grid = tk::qt::widget(gridCanvas);
        tk::setFocus(gridCanvas);
        QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
        QStringList commands;
        for (const auto& seen : qttest::takeQueued()) {
            if (seen.event.kind == tk::EventKind::Menu) commands << QString::number(seen.event.number);
        }
        QCOMPARE(commands, (QStringList{"6", "0"}));
    }

    void widgetsSitAtTheirPlaces() {
        const std::pair<int, QRect> places[] = {
            {gridCanvas, {0, 0, 260, 260}},         {editorCanvas, {262, 0, 128, 128}},
            {shiftLeftButton, {262, 128, 32, 20}},  {shiftUpButton, {294, 128, 32, 20}},
            {shiftDownButton, {326, 128, 32, 20}},  {shiftRightButton, {358, 128, 32, 20}},
            {dataField, {262, 148, 128, 40}},       {rangeBeginLabel, {20, 260, 255, 20}},
            {rangeBeginSlider, {20, 280, 255, 30}}, {rangeEndLabel, {20, 310, 255, 20}},
            {rangeEndSlider, {20, 330, 255, 30}},   {rangeCheck, {0, 310, 20, 20}},
        };
        for (const auto& [number, place] : places) {
            QWidget* widget = tk::qt::widget(number);
            QVERIFY(widget != nullptr);
            QCOMPARE(widget->parentWidget(), tk::qt::windowClient(mainWindow));
            QCOMPARE(widget->geometry(), place);
        }
        QCOMPARE(tk::qt::windowClient(mainWindow)->size(), QSize(640, 480));
        QCOMPARE(tk::qt::widget(gridCanvas)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(tk::qt::widget(editorCanvas)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(tk::qt::widget(rangeCheck)->toolTip(), QString("Enable range"));
        QCOMPARE(tk::qt::widget(shiftUpButton)->toolTip(), QString("shift up"));
        QCOMPARE(tk::qt::widget(dataField)->toolTip(), QString("Data for char"));
    }
};

TK_QT_TEST_MAIN(QtProgramTest)
#include "qt_program_tests.moc"
