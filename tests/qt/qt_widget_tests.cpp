// The simple widgets of the Qt backend: sliders, check box, push button,
// label and text field, with the events a user raises on them.

#include <QBackingStore>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextEdit>
#include <QWheelEvent>

#include "qt_test_support.h"
#include "toolkit/qt/qt_access.h"

namespace {

// Widget numbers are shared by every kind of widget here, so each constant needs a number of its
// own. Creating a second widget under a number replaces the first, as widgetNumberReused shows.
constexpr tk::WidgetId field{3};
constexpr tk::WidgetId check{4};
// The slider tests expect the literal text "Widget 5" in the queue, so that text has to change
// together with this number.
constexpr tk::WidgetId slider{5};
constexpr tk::WidgetId label{7};
constexpr tk::WidgetId button{9};
constexpr tk::WidgetId twin{11};  // the field's size, given texts directly

template <typename W>
W* get(tk::WidgetId widget) {
    // The cast gives nullptr when the widget has another class, which widgetNumberReused relies
    // on. The other tests use the result unchecked, so they must ask for the class init() created.
    return qobject_cast<W*>(tk::qt::widget(widget));
}

// What the window's backing store holds where the widget is.
QImage shownPixels(const QWidget* widget) {
    // The backing store belongs to the top-level window and holds all its widgets, hence the
    // mapping of the widget's corner into window coordinates below.
    QBackingStore* store = widget->window()->backingStore();
    // Without a store painted into a QImage the result is a null image. Two null images compare
    // equal, so a test comparing pictures must also check that one of them is not null.
    if (store == nullptr || store->paintDevice()->devType() != QInternal::Image) return {};
    const auto* image = static_cast<const QImage*>(store->paintDevice());
    const QPoint corner = widget->mapTo(widget->window(), QPoint(0, 0));
    // The copy is detached from the store, so a picture taken earlier stays as it was when the
    // window paints again. The common format keeps the comparison to the colours.
    return image->copy(QRect(corner, widget->size())).convertToFormat(QImage::Format_RGB32);
}

// Eight lines of eight binary digits and two hex digits, each ending in a newline. Because 37 is
// odd, any two steps less than 256 apart give different texts, so a stale text cannot pass for the
// new one.
QString listing(int step) {
    QString rows;
    for (int row = 0; row < 8; ++row) {
        // For step 1 and row 2 this is 37 + 22 = 59, shown as "00111011 3B". The mask keeps larger
        // steps within one byte, and so within the two column widths.
        const int byte = (step * 37 + row * 11) & 0xFF;
        rows += QStringLiteral("%1 %2\n").arg(byte, 8, 2, QLatin1Char('0')).arg(byte, 2, 16, QLatin1Char('0'));
    }
    return rows.toUpper();
}

// How a test looks at a text field's text.
enum class Look { Toolkit, Focus, Click, Wheel };

// The row listing the editor shows: eight bytes in decimal.
QString rowBytes(int step) {
    // Uses the same bytes as listing(): step 1 gives "37,48,59,70,81,92,103,114".
    QStringList bytes;
    for (int row = 0; row < 8; ++row) bytes << QString::number((step * 37 + row * 11) & 0xFF);
    return bytes.join(QLatin1Char(','));
}

// The angle is in eighths of a degree, so 120 is one notch of a common wheel; x turns sideways and
// y up or down. sendEvent delivers at once, so the field has handled the turn on return.
void turnWheel(QTextEdit* edit, QPoint angle) {
    QWidget* viewport = edit->viewport();
    const QPoint middle = viewport->rect().center();
    QWheelEvent wheel(middle, viewport->mapToGlobal(middle), {}, angle, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// Shows the text in the field as the editor does, and the same text in the
// twin through QTextEdit's own layout, both painted.
void showInBoth(QTextEdit* edit, QTextEdit* direct, const QString& text) {
    QTest::qWait(20);  // a frame after the last text, so that it is shown at once
    tk::setWidgetText(field, text.toStdString());
    direct->setPlainText(text);
    QTest::qWait(30);
    // A blinking text cursor in one field would make the pictures differ by chance. A failure here
    // leaves only this helper; the calling test goes on to its own checks.
    QVERIFY(!edit->hasFocus() && !direct->hasFocus());
}

}  // namespace

// Lets a test data column carry a Look. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Look)

class WidgetTests : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so each starts with fresh widgets, the slider at
    // 0 and the check box clear. If a check fails here, the test itself is skipped.
    void init() {
        QVERIFY(tk::openWindow(tk::WindowId{0}, 0, 0, 400, 400, "widgets", {}));
        QVERIFY(tk::createTextField(tk::WindowId{0}, field, {262, 148, 128, 40}));
        QVERIFY(tk::createCheckBox(tk::WindowId{0}, check, {0, 310, 20, 20}, ""));
        QVERIFY(tk::createSlider(tk::WindowId{0}, slider, {20, 280, 255, 30}, 0, 255));
        QVERIFY(tk::createLabel(tk::WindowId{0}, label, {20, 260, 255, 20}, "Begin range:0"));
        QVERIFY(tk::createPushButton(tk::WindowId{0}, button, {262, 128, 32, 20}, "<"));
        QVERIFY(qttest::activate(tk::WindowId{0}));
        // Drops whatever opening and activating the window queued, so that tests comparing the
        // whole queue see only the events they raise.
        qttest::takeQueued();
    }

    // Also runs after a failed test, so no window or widget reaches the next one.
    void cleanup() { tk::releaseAll(); }

    void placedAtTheirBoxes() {
        QCOMPARE(get<QSlider>(slider)->geometry(), QRect(20, 280, 255, 30));
        QCOMPARE(get<QTextEdit>(field)->geometry(), QRect(262, 148, 128, 40));
        QVERIFY(get<QLabel>(label)->isVisible());
        // The box gives position as well as size, both relative to the window's client area.
        tk::resizeWidget(label, {10, 20, 30, 40});
        QCOMPARE(get<QLabel>(label)->geometry(), QRect(10, 20, 30, 40));
    }

    void sliderMovedByTheUser_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("position");
        QTest::newRow("three steps right") << int(Qt::Key_Right) << 3 << 3;
        QTest::newRow("to the end") << int(Qt::Key_End) << 1 << 255;
        // Position 0 also tells the test to expect no event, since a slider already at its minimum
        // does not change.
        QTest::newRow("left at the start: no move") << int(Qt::Key_Left) << 2 << 0;
    }

    void sliderMovedByTheUser() {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(int, position);
        QSlider* moved = get<QSlider>(slider);
        moved->setFocus();
        for (int i = 0; i < presses; ++i) QTest::keyClick(moved, Qt::Key(key));
        QCOMPARE(tk::sliderPosition(slider), position);
        // One event is expected per press that moved the slider: three for three steps right, one
        // for the End key, and an empty list when the position stays 0.
        const QStringList expected(position == 0 ? 0 : presses, QStringLiteral("Widget 5"));
        QCOMPARE(qttest::describeQueued(), expected);
    }

    void sliderDraggedRaisesEventPerChange() {
        QSlider* moved = get<QSlider>(slider);
        QWindow* window = qttest::handleOf(tk::WindowId{0});
        // At position 0 the handle sits at the left end, so a point 5 pixels in and halfway down
        // grabs the handle instead of the groove beside it.
        const QPoint start = qttest::inWindow(moved, QPoint(5, moved->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QTest::mouseMove(window, start + QPoint(60, 0));
        QTest::mouseMove(window, start + QPoint(120, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(120, 0));
        const QStringList events = qttest::describeQueued();
        // The slider is 255 pixels wide for 255 steps, so a drag of 120 pixels moves it by about
        // 120. The bound leaves room for the handle's size in the style used.
        QVERIFY(tk::sliderPosition(slider) > 100);
        // How many changes a drag makes depends on how the moves are delivered, so only a lower
        // bound is checked, and then that each event is the slider's.
        QVERIFY2(events.size() >= 2, qPrintable(events.join(',')));
        QCOMPARE(events, QStringList(events.size(), QStringLiteral("Widget 5")));
    }

    void sliderSetByTheProgram() {
        QSlider* set = get<QSlider>(slider);
        QCOMPARE(set->orientation(), Qt::Horizontal);
        QCOMPARE(set->minimum(), 0);
        QCOMPARE(set->maximum(), 255);
        QVERIFY(set->tickPosition() != QSlider::NoTicks);
        tk::setSliderPosition(slider, 200);
        QCOMPARE(tk::sliderPosition(slider), 200);
        tk::setSliderPosition(slider, 17);
        QCOMPARE(tk::sliderPosition(slider), 17);
        // Setting the position from the program must stay silent, unlike the key presses and the
        // drag above; otherwise the program would be answering its own changes.
        QCOMPARE(qttest::describeQueued(), QStringList());
    }

    void clicksRaiseEvents_data() {
        QTest::addColumn<int>("widgetNumber");
        QTest::newRow("check box") << tk::numberOf(check);
        QTest::newRow("push button") << tk::numberOf(button);
    }

    void clicksRaiseEvents() {
        QFETCH(int, widgetNumber);
        const tk::WidgetId widget{widgetNumber};
        QTest::mouseClick(tk::qt::widget(widget), Qt::LeftButton);
        // The second click takes the check box back to clear, which must raise an event just as
        // checking it did.
        QTest::mouseClick(tk::qt::widget(widget), Qt::LeftButton);
        const QString event = QStringLiteral("Widget %1").arg(widgetNumber);
        QCOMPARE(qttest::describeQueued(), (QStringList{event, event}));
    }

    void checkBoxToggles() {
        QVERIFY(!tk::isChecked(check));
        QTest::mouseClick(get<QCheckBox>(check), Qt::LeftButton);
        QVERIFY(tk::isChecked(check));
        QTest::mouseClick(get<QCheckBox>(check), Qt::LeftButton);
        QVERIFY(!tk::isChecked(check));
        // Asking a widget that is no check box gives false.
        QVERIFY(!tk::isChecked(button));
    }

    void textsAndTooltips() {
        QCOMPARE(get<QLabel>(label)->alignment(), Qt::AlignCenter);
        // The toolkit takes UTF-8: the two bytes C3 BF must arrive as the single character U+00FF.
        tk::setWidgetText(label, "End range:\xC3\xBF");
        QCOMPARE(get<QLabel>(label)->text(), QString::fromUtf8("End range:\xC3\xBF"));
        tk::setWidgetText(button, "^");
        QCOMPARE(get<QPushButton>(button)->text(), QStringLiteral("^"));
        tk::setWidgetText(check, "range");
        QCOMPARE(get<QCheckBox>(check)->text(), QStringLiteral("range"));
        tk::setWidgetText(field, "00111100 3C\n01000010 42");
        QCOMPARE(get<QTextEdit>(field)->toPlainText(), QStringLiteral("00111100 3C\n01000010 42"));
        tk::setTooltip(check, "Enable range");
        QCOMPARE(get<QCheckBox>(check)->toolTip(), QStringLiteral("Enable range"));
    }

    void textFieldIsRightAlignedSunkenAndNotWrapping() {
        QTextEdit* edit = get<QTextEdit>(field);
        QCOMPARE(edit->lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(edit->frameShadow(), QFrame::Sunken);
        QVERIFY(edit->frameWidth() > 0);
        tk::setWidgetText(field, "42");
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        edit->setTextCursor(end);
        // With the text cursor placed after the last character, its distance from the viewport's
        // right edge shows the alignment. Left-aligned, "42" would leave most of the 128 pixel
        // wide field as the gap.
        const int gap = edit->viewport()->width() - edit->cursorRect().right();
        QVERIFY2(gap >= 0 && gap < 10, qPrintable(QString::number(gap)));
    }

    void textFieldScrollsSidewaysAndTakesTyping() {
        QTextEdit* edit = get<QTextEdit>(field);
        tk::setWidgetText(field, "");
        edit->setFocus();
        // Sixty digits are far wider than the field. Without wrapping they stay one block and give
        // the horizontal scroll bar a range.
        const QString line(60, QLatin1Char('7'));
        QTest::keyClicks(edit, line);
        QCOMPARE(edit->toPlainText(), line);
        QCOMPARE(edit->document()->blockCount(), 1);
        QVERIFY(edit->horizontalScrollBar()->maximum() > 0);
    }

    // Texts set faster than the screen refreshes are shown at the frame's
    // end: what stays on screen is the newest, as if given directly.
    void aBurstOfTextsEndsShowingTheNewest() {
        QVERIFY(tk::createTextField(tk::WindowId{0}, twin, {262, 200, 128, 40}));
        QTextEdit* edit = get<QTextEdit>(field);
        QTextEdit* direct = get<QTextEdit>(twin);
        tk::setFocus(button);  // no text cursor blinking in either field
        // One text alone, two in quick succession, and a burst of forty, the last two being where
        // texts have to wait for the frame's end.
        for (const int steps : {1, 2, 40}) {
            for (int step = 0; step < steps; ++step) tk::setWidgetText(field, listing(step).toStdString());
            direct->setPlainText(listing(steps - 1));
            // Runs the event loop long enough for the delayed text to be shown and both fields to
            // be painted.
            QTest::qWait(100);
            QCOMPARE(edit->toPlainText(), listing(steps - 1));
            QCOMPARE(shownPixels(edit), shownPixels(direct));
            // Guards the comparison above, which two null pictures would also pass.
            QVERIFY(!shownPixels(edit).isNull());
        }
    }

    void theNewestTextIsSeenRightAfterItIsSet_data() {
        QTest::addColumn<Look>("look");
        QTest::addColumn<bool>("rowBytes");
        // Each of the four ways of looking is tried with both kinds of text, eight rows in all,
        // since the field may draw a row listing from glyphs but has its layout for the others.
        for (const bool bytes : {false, true}) {
            const char* text = bytes ? ", a row listing" : ", rows in binary and hex";
            QTest::addRow("read through the toolkit's widget%s", text) << Look::Toolkit << bytes;
            QTest::addRow("the focus moving to the field%s", text) << Look::Focus << bytes;
            QTest::addRow("a click on the field%s", text) << Look::Click << bytes;
            QTest::addRow("the wheel turned over the field%s", text) << Look::Wheel << bytes;
        }
    }

    // Also where the field draws the text from its glyphs and its document
    // still holds an older one.
    void theNewestTextIsSeenRightAfterItIsSet() {
        QFETCH(Look, look);
        QFETCH(bool, rowBytes);
        // Fetched before any text is set. Reading through this pointer later does not pass through
        // the toolkit, so for the other looks it must be the user's event that brings the document
        // up to date.
        QTextEdit* edit = get<QTextEdit>(field);
        tk::setFocus(button);
        for (int step = 0; step < 5; ++step) {
            // The column's local variable hides the function of the same name, hence the leading
            // colons.
            const QString text = rowBytes ? ::rowBytes(step) : listing(step);
            tk::setWidgetText(field, text.toStdString());
            QWidget* viewport = edit->viewport();
            const QPoint middle = viewport->rect().center();
            if (look == Look::Focus) edit->setFocus();
            if (look == Look::Click) QTest::mouseClick(viewport, Qt::LeftButton, {}, middle);
            if (look == Look::Wheel) turnWheel(edit, {0, -120});
            // For Look::Toolkit the widget is fetched anew, as that fetch is the look being
            // tested. There is no wait before reading, so a text still held back for the next
            // frame would fail here.
            QCOMPARE((look == Look::Toolkit ? get<QTextEdit>(field) : edit)->toPlainText(), text);
            // Takes the focus away again, so that the next text meets a field without it and may
            // be held back as before.
            tk::setFocus(button);
        }
    }

    void aRowListingDrawnFromItsGlyphsLooksAsTheFieldsOwnLayout_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        // An empty family leaves both fields with the font they were created with.
        QTest::newRow("the application's font") << QString() << 0;
        QTest::newRow("a serif font, larger") << QStringLiteral("DejaVu Serif") << 14;
        QTest::newRow("a fixed-width font, smaller") << QStringLiteral("DejaVu Sans Mono") << 7;
    }

    // Short listings, right-aligned, and those wider than the field, shown
    // from their start, with the widths around the field's own between.
    void aRowListingDrawnFromItsGlyphsLooksAsTheFieldsOwnLayout() {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QVERIFY(tk::createTextField(tk::WindowId{0}, twin, {262, 200, 128, 40}));
        QTextEdit* edit = get<QTextEdit>(field);
        QTextEdit* direct = get<QTextEdit>(twin);
        if (!family.isEmpty()) {
            // Both fields must change font together, as the twin is the measure for the pixels.
            for (QTextEdit* each : {edit, direct}) each->setFont(QFont(family, pointSize));
        }
        tk::setFocus(button);
        QStringList texts{QStringLiteral("0,0,0,0,0,0,0,0"), QStringLiteral("7"),
                          QStringLiteral("255,255,255,255,255,255,255,255"),
                          QStringLiteral("24,60,102,126,102,102,102,0")};
        // wide counts the two-digit entries at the end: 0 gives eight "1", 3 gives
        // "1,1,1,1,1,11,11,11", 8 gives eight "11". The text grows one digit at a time from 15 to
        // 23 characters.
        for (int wide = 0; wide <= 8; ++wide) {
            QStringList bytes;
            for (int row = 0; row < 8; ++row) bytes << QString(row < 8 - wide ? "1" : "11");
            texts << bytes.join(QLatin1Char(','));
        }
        for (int step = 0; step < 40; ++step) texts << rowBytes(step);
        int drawnFromGlyphs = 0;
        for (const QString& text : texts) {
            showInBoth(edit, direct, text);
            // Read without the toolkit, which would bring the document up to date.
            if (edit->toPlainText() != text) ++drawnFromGlyphs;
            QCOMPARE(shownPixels(edit), shownPixels(direct));
            QVERIFY(!shownPixels(edit).isNull());
        }
        // Proves that every text took the glyph path. Without this count the test would also pass
        // if the layout had drawn them all, comparing it with itself.
        QCOMPARE(drawnFromGlyphs, texts.size());
        // Once the texts stop coming the document catches up, and the field
        // still looks the same.
        QTRY_COMPARE(edit->toPlainText(), texts.back());
        QTest::qWait(30);
        QCOMPARE(shownPixels(edit), shownPixels(direct));
    }

    // Where the field is not as a program's text leaves it, its own layout
    // draws the text, at once: the user scrolled it sideways, or it has the
    // focus.
    void aFieldTheUserWorkedInShowsTheTextThroughItsLayout() {
        QVERIFY(tk::createTextField(tk::WindowId{0}, twin, {262, 200, 128, 40}));
        QTextEdit* edit = get<QTextEdit>(field);
        tk::setFocus(button);
        // The listing for step 3 runs from 111 to 188, eight numbers of three digits, and so is
        // wider than the field and can be scrolled sideways.
        showInBoth(edit, get<QTextEdit>(twin), rowBytes(3));
        turnWheel(edit, {-120, 0});
        QVERIFY(edit->horizontalScrollBar()->value() > 0);
        showInBoth(edit, get<QTextEdit>(twin), rowBytes(4));
        // The document already holds the text although nothing read it through the toolkit, which
        // shows that the layout was used.
        QCOMPARE(edit->toPlainText(), rowBytes(4));
        const QImage shown = shownPixels(edit);
        // Paints the viewport again at once. An unchanged picture means what was on screen is what
        // the layout draws.
        edit->viewport()->repaint();
        QCOMPARE(shownPixels(edit), shown);
        // Undoes the scrolling, so that the focus alone is the reason for the layout in the last
        // step.
        edit->horizontalScrollBar()->setValue(0);
        tk::setFocus(field);
        tk::setWidgetText(field, rowBytes(5).toStdString());
        QCOMPARE(edit->toPlainText(), rowBytes(5));
    }

    void focusGoesWhereTold() {
        tk::setFocus(field);
        QCOMPARE(QApplication::focusWidget(), tk::qt::widget(field));
        tk::setFocus(button);
        QCOMPARE(QApplication::focusWidget(), tk::qt::widget(button));
    }

    void widgetNumberReused() {
        QVERIFY(tk::createLabel(tk::WindowId{0}, button, {0, 0, 10, 10}, "now a label"));
        // The number now leads to a label, so the cast to the old class fails.
        QVERIFY(get<QPushButton>(button) == nullptr);
        QCOMPARE(get<QLabel>(button)->text(), QStringLiteral("now a label"));
        // The replaced button must be gone from the client area as well, or it would stay visible
        // without a number to reach it by.
        QCOMPARE(get<QWidget>(button)->parentWidget()->findChildren<QPushButton*>().size(), 0);
    }
};

TK_QT_TEST_MAIN(WidgetTests)
#include "qt_widget_tests.moc"
