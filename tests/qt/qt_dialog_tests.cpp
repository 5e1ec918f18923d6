// The modal file and input dialogs and the message box of the Qt backend,
// answered from a timer while they run their own loop.

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

// Label and pattern alternate between the bars. The tests expect the dialog to show just the two
// labels, so filter index 0 is the font and 1 the character map.
constexpr const char* filters = "Font (*.fnt)|*.fnt|Character map (*.map)|*.map";

// What an answer read from the open dialog, checked once the blocking call has returned. ownDialog
// and confirmsOverwrite start as the opposite of what fileDialogs expects, so an answer that never
// ran fails there.
struct Observed {
    QString title;
    QString directory;
    QStringList preselected;
    QStringList nameFilters;
    QString firstFilter;
    bool ownDialog = false;
    bool confirmsOverwrite = true;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QString text;
    int buttons = 0;
};

// Polls for the first modal window and answers it; an answer that does not
// handle it (false) closes it. Any other modal window is counted and closed,
// so that a failing test never hangs.
class Answerer {
public:
    using Answer = std::function<bool(QWidget*)>;

    int unexpected = 0;  // modal windows closed without an answer

    // The timer starts here, so an Answerer must exist before the call that opens the dialog, as
    // that call does not return until the dialog is answered. The connection ends with timer_, a
    // member, so the captured this cannot outlive its use.
    explicit Answerer(Answer answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

private:
    // Runs every 5 ms in whichever event loop is active, the dialog's own included. The first
    // modal window becomes the target and gets the answer; a window seen later, such as a question
    // on top of the target, is counted and closed.
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // The target is left alone while its answer is pending or running. Once the answer has
        // returned, a target that is still open falls through to the count and is closed.
        if (modal == nullptr || (answering_ && modal == target_)) return;
        if (target_ == nullptr) {
            target_ = modal;
            // Set before the answer is queued, so that a tick arriving in between does not count
            // the target as unexpected.
            answering_ = true;
            // Answered from its own call: an answer may open a nested modal
            // loop, in which this timer must go on firing.
            QTimer::singleShot(0, modal, [this, modal] {
                // The window is the context object of this call, so the call is dropped if the
                // window is destroyed first. A window closed here does not add to unexpected.
                if (!answer_(modal)) modal->close();
                answering_ = false;
            });
            return;
        }
        ++unexpected;
        modal->close();
    }

    Answer answer_;
    // Turns null when the window is destroyed, so no stale pointer is compared; the next modal
    // window then becomes a target of its own.
    QPointer<QWidget> target_;
    bool answering_ = false;
    QTimer timer_;
};

// Has to run before the answer changes the dialog, or the preselected name and the first filter
// would be those of the answer.
void observeFileDialog(QFileDialog* dialog, Observed& seen) {
    seen.title = dialog->windowTitle();
    seen.directory = dialog->directory().absolutePath();
    seen.preselected = dialog->selectedFiles();
    seen.nameFilters = dialog->nameFilters();
    seen.firstFilter = dialog->selectedNameFilter();
    seen.ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
    // The Qt option is phrased as a negative, so it is inverted: option set means no question
    // before overwriting.
    seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    seen.mode = dialog->acceptMode();
}

// Writes the name into the dialog's file name field, as typing does.
void typeName(QFileDialog* dialog, const QString& name) {
    // The object name Qt gives the name field of its own, non-native dialog. Without such a field
    // the name goes in through selectFile instead.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field == nullptr) {
        dialog->selectFile(name);
        return;
    }
    field->setText(name);
}

// An empty name cancels the dialog.
Answerer::Answer answerFileDialog(Observed& seen, const QString& name, int filterIndex) {
    // seen is captured by reference and must outlive the Answerer, so the tests declare it first;
    // the name and the index are copied.
    return [&seen, name, filterIndex](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // False makes the Answerer close a window of the wrong kind, so the call under test still
        // returns.
        if (dialog == nullptr) return false;
        observeFileDialog(dialog, seen);
        if (name.isEmpty()) {
            dialog->reject();
            return true;
        }
        // Chosen before the name is typed, so that the name is the last thing changed before
        // accepting. An index out of range gives an empty filter string.
        dialog->selectNameFilter(dialog->nameFilters().value(filterIndex));
        typeName(dialog, name);
        // QFileDialog declares accept protected while QDialog has it public; the cast gets past
        // that, and the virtual call still reaches the override.
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the dialog's button does
        return true;
    };
}

// Creates the file or truncates an existing one to a single byte, so repeating it for each test is
// harmless. False if opening or writing fails.
bool writeFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1;
}

// Three entries of different pictures: a colour per entry, with a corner
// pixel of another colour so that a flipped or shifted picture shows.
std::vector<tk::PictureEntry> pictureEntries() {
    // The line break in the first text checks that an entry of two lines reaches the list
    // unchanged.
    const std::vector<std::pair<const char*, Colour>> rows = {
        {"first\nline two", rgb(200, 0, 0)}, {"second", rgb(0, 150, 0)}, {"third", rgb(0, 0, 250)}};
    std::vector<tk::PictureEntry> entries;
    for (const auto& [text, colour] : rows) {
        Raster picture(12, 10, pixelOf(colour));
        // Bottom right of 12 by 10 pixels. Flipped top to bottom it would show at (11, 0),
        // mirrored left to right at (0, 9).
        picture.row(9)[11] = pixelOf(rgb(255, 255, 0));
        entries.push_back({text, picture});
    }
    return entries;
}

// Returns an empty string when all pictures match, otherwise the first difference in words. A list
// without items gives an empty string too; pictureList catches that by comparing the texts.
QString comparePictures(const QListWidget& list, const std::vector<tk::PictureEntry>& entries) {
    if (list.iconSize() != QSize(12, 10)) return QStringLiteral("icon size");
    // Selected, an entry shows its picture as it is, not tinted.
    for (int i = 0; i < list.count(); ++i) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
            // Converted to one known format, so that pixel() yields opaque 32-bit values whatever
            // format the pixmap had.
            const QImage shown =
                list.item(i)->icon().pixmap(QSize(12, 10), mode).toImage().convertToFormat(QImage::Format_RGB32);
            const Raster& picture = entries[static_cast<std::size_t>(i)].picture;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    if (shown.pixel(x, y) != picture.at(x, y))
                        return QStringLiteral("entry %1 mode %2 at %3,%4").arg(i).arg(int(mode)).arg(x).arg(y);
        }
    }
    return {};
}

// Sends one key click per letter. Any letter other than d, u or r counts as Escape.
void typeKeys(QWidget* widget, const QString& keys) {
    for (const QChar key : keys) {
        const Qt::Key code = key == 'd'   ? Qt::Key_Down
                             : key == 'u' ? Qt::Key_Up
                             : key == 'r' ? Qt::Key_Return
                                          : Qt::Key_Escape;
        QTest::keyClick(widget, code);
    }
}

}  // namespace

// Each test sets up an Answerer, makes the blocking toolkit call and then compares. The
// comparisons stay outside the answers because a failing QCOMPARE leaves its function with a plain
// return, which does not fit a lambda returning bool.
class DialogTests : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so each starts with old.fnt
    // in place and window 0 open.
    void init() {
        QVERIFY(dir_.isValid());
        QVERIFY(writeFile(dir_.filePath("old.fnt")));
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 300, 200, "main", {}));
    }

    // Runs after each row, also a failed one, so that no window is carried into the next.
    void cleanup() { tk::releaseAll(); }

    // An empty startName starts in the directory alone. An empty typed name cancels, and the
    // expected name is then empty as well.
    void fileDialogs_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("open: typed name of a missing file") << false << ""
                                                            << "new.map" << 1 << "new.map";
        QTest::newRow("open: existing file, first filter") << false << "old.fnt"
                                                           << "old.fnt" << 0 << "old.fnt";
        // A question about overwriting would be a second modal window, which the Answerer counts
        // as unexpected.
        QTest::newRow("save: existing file, no question") << true << "old.fnt"
                                                          << "old.fnt" << 0 << "old.fnt";
        QTest::newRow("save: no extension is added") << true << ""
                                                     << "plain" << 0 << "plain";
        QTest::newRow("open: cancelled") << false << "old.fnt"
                                         << "" << 1 << "";
        QTest::newRow("save: cancelled") << true << ""
                                         << "" << 0 << "";
    }

    void fileDialogs() {
        QFETCH(bool, save);
        QFETCH(QString, startName);
        QFETCH(QString, typed);
        QFETCH(int, filterIndex);
        QFETCH(QString, expectedName);
        Observed seen;
        Answerer answerer(answerFileDialog(seen, typed, filterIndex));
        // With no start name the path ends in a slash and names just the directory; otherwise it
        // is the directory followed by, say, old.fnt.
        const std::string start = (dir_.path() + '/' + startName).toStdString();
        const tk::FileChoice choice =
            save ? tk::saveFileDialog("Save font", start, filters) : tk::openFileDialog("Open", start, filters);

        // Compared first, as a stray window would explain the failures further down.
        QCOMPARE(answerer.unexpected, 0);
        QCOMPARE(seen.title, QString(save ? "Save font" : "Open"));
        QCOMPARE(seen.directory, dir_.path());
        if (!startName.isEmpty()) QCOMPARE(seen.preselected, QStringList{dir_.filePath(startName)});
        QCOMPARE(seen.nameFilters, (QStringList{"Font (*.fnt)", "Character map (*.map)"}));
        QCOMPARE(seen.firstFilter, QStringLiteral("Font (*.fnt)"));
        QVERIFY(seen.ownDialog);
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(seen.mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);

        const QString name = expectedName.isEmpty() ? QString() : dir_.filePath(expectedName);
        QCOMPARE(QString::fromStdString(choice.name), name);
        // The index counts from 0: new.map is chosen with filter 1. After a cancel it is not
        // checked.
        if (!name.isEmpty()) QCOMPARE(choice.filterIndex, filterIndex);
    }

    void namesAreUtf8() {
        Observed seen;
        // The bytes C3 A9 are é in UTF-8, so the name is été.fnt. The result is compared as a
        // std::string, byte for byte, because toStdString also yields UTF-8.
        const QString typed = QString::fromUtf8("\xC3\xA9t\xC3\xA9.fnt");
        Answerer answerer(answerFileDialog(seen, typed, 0));
        const tk::FileChoice choice = tk::openFileDialog("Open", (dir_.path() + '/').toStdString(), filters);
        QCOMPARE(answerer.unexpected, 0);
        QCOMPARE(choice.name, dir_.filePath(typed).toStdString());
    }

    void messageBoxClosesWithOk() {
        Observed seen;
        Answerer answerer([&seen](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return false;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons = static_cast<int>(box->buttons().size());
            // The click ends the box's loop, so everything to observe is read before it.
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        tk::messageBox("tessery", "draw image char error!");
        QCOMPARE(answerer.unexpected, 0);
        QCOMPARE(seen.title, QStringLiteral("tessery"));
        QCOMPARE(seen.text, QStringLiteral("draw image char error!"));
        QCOMPARE(seen.buttons, 1);
    }

    // A null typed text and an empty one are different cases: the first keeps $3000, the second
    // replaces it with nothing.
    void inputDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");  // null: the text is left as it is
        QTest::addColumn<QString>("expected");
        QTest::newRow("accepted as it was") << true << QString() << "$3000";
        QTest::newRow("accepted with a new text") << true << QString("0xC000") << "0xC000";
        QTest::newRow("accepted empty") << true << QString("") << "";
        QTest::newRow("cancelled") << false << QString("49152") << "";
    }

    void inputDialog() {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Observed seen;
        QString label;
        // Starts as a mode the test does not expect, so the comparison fails if the answer never
        // ran.
        QInputDialog::InputMode mode = QInputDialog::IntInput;
        Answerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            if (dialog == nullptr) return false;
            seen.title = dialog->windowTitle();
            seen.text = dialog->textValue();
            label = dialog->labelText();
            mode = dialog->inputMode();
            if (!typed.isNull()) dialog->setTextValue(typed);
            // In the cancelled row a new text has been set by now, which shows that a rejected
            // dialog gives no value even after typing.
            accept ? dialog->accept() : dialog->reject();
            return true;
        });
        const std::optional<std::string> answer = tk::inputDialog("Load address", "Address of code 0:", "$3000");
        QCOMPARE(answerer.unexpected, 0);
        QCOMPARE(seen.title, QStringLiteral("Load address"));
        QCOMPARE(label, QStringLiteral("Address of code 0:"));
        QCOMPARE(seen.text, QStringLiteral("$3000"));
        QCOMPARE(mode, QInputDialog::TextInput);
        // An accepted empty text must come back as a present, empty string, so only has_value
        // tells it from a cancel.
        QCOMPARE(answer.has_value(), accept);
        if (accept) QCOMPARE(QString::fromStdString(*answer), expected);
    }

    void questionBox_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        // NoButton stands for closing the box without a click.
        QTest::newRow("closed") << int(QMessageBox::NoButton) << false;
    }

    void questionBox() {
        QFETCH(int, button);
        QFETCH(bool, expected);
        Observed seen;
        int defaultButton = 0;
        Answerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return false;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.buttons = static_cast<int>(box->buttons().size());
            defaultButton = box->standardButton(box->defaultButton());
            // Hands the closing to the Answerer, which closes its target without counting it as
            // unexpected. The result must then be the same as for No.
            if (button == QMessageBox::NoButton) return false;
            box->button(static_cast<QMessageBox::StandardButton>(button))->click();
            return true;
        });
        const bool answer = tk::questionBox("Recover Work", "Replace them?");
        QCOMPARE(answerer.unexpected, 0);
        QCOMPARE(seen.title, QStringLiteral("Recover Work"));
        QCOMPARE(seen.text, QStringLiteral("Replace them?"));
        QCOMPARE(seen.buttons, 2);
        QCOMPARE(defaultButton, int(QMessageBox::No));
        QCOMPARE(answer, expected);
    }

    // Keys typed into the list: "d" Down, "u" Up, "r" Return, "e" Escape.
    void pictureList_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("expected");  // -1: cancelled
        QTest::newRow("Return chooses the first") << "r" << 0;
        QTest::newRow("Down, Return chooses the second") << "dr" << 1;
        // From row 0 three Downs go to 1, then 2, and the third has nowhere to go.
        QTest::newRow("Down past the last stays on it") << "dddr" << 2;
        QTest::newRow("Down, Up, Return") << "dur" << 0;
        // The Down moves off the first row beforehand, so a cancel that returned the current row
        // would show as 1.
        QTest::newRow("Escape cancels") << "de" << -1;
    }

    void pictureList() {
        QFETCH(QString, keys);
        QFETCH(int, expected);
        const std::vector<tk::PictureEntry> entries = pictureEntries();
        QStringList texts;
        QString label;
        int firstRow = -1;
        QString pictureProblem;
        Answerer answerer([&](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>();
            auto* caption = modal->findChild<QLabel*>();
            if (list == nullptr || caption == nullptr) return false;
            label = caption->text();
            for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
            // Read before any key is typed, since the keys move the current row.
            firstRow = list->currentRow();
            pictureProblem = comparePictures(*list, entries);
            typeKeys(list, keys);
            return true;
        });
        const std::optional<std::size_t> chosen = tk::pictureListDialog("Recover Work", "Runs:", entries);
        QCOMPARE(answerer.unexpected, 0);
        QCOMPARE(label, QStringLiteral("Runs:"));
        QCOMPARE(texts, (QStringList{"first\nline two", "second", "third"}));
        QCOMPARE(firstRow, 0);
        QCOMPARE(pictureProblem, QString());
        // Only -1 is below zero, so every other expected value demands a chosen entry.
        QCOMPARE(chosen.has_value(), expected >= 0);
        if (chosen) QCOMPARE(static_cast<int>(*chosen), expected);
    }

    void pictureListDoubleClick() {
        Answerer answerer([](QWidget* modal) {
            auto* list = modal->findChild<QListWidget*>();
            if (list == nullptr) return false;
            // The rectangle is in viewport coordinates, so the mouse events go to the viewport and
            // not to the list itself.
            const QRect row = list->visualItemRect(list->item(2));
            // A plain click comes first, as in a real double click, where the first click lands on
            // the row before the second activates it.
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
            return true;
        });
        const std::optional<std::size_t> chosen = tk::pictureListDialog("Recover Work", "", pictureEntries());
        QCOMPARE(answerer.unexpected, 0);
        QVERIFY(chosen.has_value());
        QCOMPARE(static_cast<int>(*chosen), 2);
    }

    void eventsDuringADialogWaitInOrder() {
        Answerer answerer([](QWidget* modal) {
            // Closes the main window from code while the message box is up. The resulting event
            // must wait in the queue until the box has returned, and appear there exactly once.
            tk::qt::windowWidget(tk::WindowId{0})->close();
            modal->close();
            return true;
        });
        tk::messageBox("t", "x");
        QCOMPARE(qttest::describeQueued(), QStringList{"CloseWindow 0"});
    }

private:
    // Shared by all tests and removed with its files when the test object is destroyed.
    QTemporaryDir dir_;
};

TK_QT_TEST_MAIN(DialogTests)
#include "qt_dialog_tests.moc"
