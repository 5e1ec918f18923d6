// The system clipboard of the Qt backend: the forms given at once are all
// offered, and each form reads back as it was given, also when another
// program (here Qt's own clipboard calls) put it there.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "qt_test_support.h"

namespace {

constexpr std::string_view ownType = "application/x-tessery-glyphs";

Raster twoColourPicture() {
    Raster picture(16, 8, 0xFF102030u);
    for (int x = 0; x < 16; x += 3) picture.row(x % 8)[x] = 0xFFC0D0E0u;
    return picture;
}

}  // namespace

class ClipboardTests : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }

    void everyFormGivenIsOffered() {
        const std::string bytes("\x00\x18\xFF\x7E", 4);
        tk::setClipboard({std::string(ownType), bytes, "0x00,0x18", twoColourPicture()});
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        QVERIFY(held != nullptr);
        QVERIFY(held->hasFormat(QString::fromUtf8(ownType.data(), ownType.size())));
        QVERIFY(held->hasText());
        QVERIFY(held->hasImage());
        QCOMPARE(tk::clipboardBytes(ownType), std::optional<std::string>(bytes));
        QCOMPARE(tk::clipboardText(), std::optional<std::string>("0x00,0x18"));
        const std::optional<Raster> picture = tk::clipboardPicture();
        QVERIFY(picture.has_value());
        QCOMPARE(picture->width, 16);
        QCOMPARE(picture->height, 8);
        QVERIFY(picture->pixels == twoColourPicture().pixels);
        QCOMPARE(tk::clipboardBytes("application/x-other"), std::nullopt);
    }

    void emptyFormsAreLeftOut() {
        tk::setClipboard({{}, {}, "only text", {}});
        QCOMPARE(tk::clipboardText(), std::optional<std::string>("only text"));
        QCOMPARE(tk::clipboardBytes(ownType), std::nullopt);
        QVERIFY(!tk::clipboardPicture().has_value());
        QGuiApplication::clipboard()->clear();
        QCOMPARE(tk::clipboardText(), std::nullopt);
    }

    void formsPutThereByOthersRead() {
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\xC3\xA9 $18"));
        QCOMPARE(tk::clipboardText(), std::optional<std::string>("\xC3\xA9 $18"));
        QImage image(8, 16, QImage::Format_ARGB32);
        image.fill(QColor(1, 2, 3));
        image.setPixelColor(7, 15, QColor(250, 251, 252));
        QGuiApplication::clipboard()->setImage(image);
        const std::optional<Raster> picture = tk::clipboardPicture();
        QVERIFY(picture.has_value());
        QCOMPARE(picture->width, 8);
        QCOMPARE(picture->height, 16);
        QCOMPARE(picture->at(0, 0), 0xFF010203u);
        QCOMPARE(picture->at(7, 15), 0xFFFAFBFCu);
    }
};

TK_QT_TEST_MAIN(ClipboardTests)
#include "qt_clipboard_tests.moc"
