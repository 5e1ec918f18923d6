// The system clipboard of the Qt backend: the forms given at once are all
// offered, and each form reads back as it was given, also when another
// program (here Qt's own clipboard calls) put it there; a form beyond the
// reader's bound is found too large from its size before it is taken.

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <climits>
#include <cstdint>

#include "qt_test_support.h"
#include "tests/clipboard_forms.h"

namespace {

using clipboard_forms::heldBytes;
using clipboard_forms::heldPicture;
using clipboard_forms::heldText;

constexpr std::string_view ownType = "application/x-tessery-glyphs";

// The light pixels stand at columns 0, 3, 6, 9, 12 and 15 in rows 0, 3, 6, 1, 4 and 7. The pattern
// has no symmetry, so swapped or mirrored rows would show, and x % 8 keeps the row within the
// height of 8.
Raster twoColourPicture() {
    Raster picture(16, 8, 0xFF102030u);
    for (int x = 0; x < 16; x += 3) picture.row(x % 8)[x] = 0xFFC0D0E0u;
    return picture;
}

// What an import reads at most, the bound the editor pastes within.
constexpr std::size_t largestPaste = std::size_t{16} * 1024 * 1024;

// A picture as another program offers it on X11: its encoded bytes, and
// the picture that Qt decodes from them when it is asked for a QImage.
class OfferedPicture : public QMimeData {
public:
    explicit OfferedPicture(QByteArray png) : png(std::move(png)) {}
    QStringList formats() const override { return {"image/png", "application/x-qt-image"}; }
    // Stays 0 as long as the reader works from the encoded bytes and doesn't ask Qt for a finished
    // image, which would decode the picture before its size is known.
    int decodedByQt() const { return decodes; }

protected:
    // Qt calls this when a form is asked for, not when it is offered. The counter goes up before
    // decoding, so a failed decoding counts too; it is mutable because the method is const.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type == "image/png") return png;
        if (type != "application/x-qt-image") return {};
        ++decodes;
        return QImage::fromData(png, "PNG");
    }

private:
    QByteArray png;
    mutable int decodes = 0;
};

QByteArray pngOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The checksum PNG uses for its chunks, worked out bit by bit. The term 0u - (crc & 1u) is all
// ones when the low bit is set and zero otherwise, so the polynomial is applied just in the first
// case.
quint32 crc32Of(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 5792, or 0x16A0, becomes 00 00 16 A0. The
// four bytes must already exist, as they are overwritten and not inserted.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The pixels of an 8 x 8 picture under a header that gives another size:
// only a reader that stops at the header can tell that size without
// failing on the pixels.
QByteArray pngWithHeaderOf(int width, int height) {
    QByteArray bytes = pngOf(8, 8);
    // The header chunk's type at 12, its width at 16 and height at 20, its checksum at 29.
    putBigEndian(bytes, 16, static_cast<quint32>(width));
    putBigEndian(bytes, 20, static_cast<quint32>(height));
    // Comes last, since the checksum covers the new width and height: 4 bytes of type and 13 of
    // data from 12 on, ending just before 29. With a stale checksum a reader could reject the
    // header itself, and its size would not be tested.
    putBigEndian(bytes, 29, crc32Of(QByteArrayView(bytes).sliced(12, 17)));
    return bytes;
}

}  // namespace

// Lets the enumeration be a column type in a data table and be fetched from it.
Q_DECLARE_METATYPE(tk::ClipboardHeld)

class ClipboardTests : public QObject {
    Q_OBJECT

private slots:
    // The clipboard outlives a single test, so what the previous one left there is removed first.
    void init() { QGuiApplication::clipboard()->clear(); }

    void everyFormGivenIsOffered() {
        // The length is given because the first byte is zero: without it the string would end
        // there and be empty. Reading all four back shows that the bytes are not treated as text.
        const std::string bytes("\x00\x18\xFF\x7E", 4);
        tk::setClipboard({std::string(ownType), bytes, "0x00,0x18", twoColourPicture()});
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        QVERIFY(held != nullptr);
        QVERIFY(held->hasFormat(QString::fromUtf8(ownType.data(), ownType.size())));
        QVERIFY(held->hasText());
        QVERIFY(held->hasImage());
        QCOMPARE(heldBytes(ownType), std::optional<std::string>(bytes));
        QCOMPARE(heldText(), std::optional<std::string>("0x00,0x18"));
        const std::optional<Raster> picture = heldPicture();
        QVERIFY(picture.has_value());
        QCOMPARE(picture->width, 16);
        QCOMPARE(picture->height, 8);
        QVERIFY(picture->pixels == twoColourPicture().pixels);
        // A type that isn't offered reads as no value, which differs from an empty one.
        QCOMPARE(heldBytes("application/x-other"), std::nullopt);
    }

    // An empty member means that the form isn't given at all. It must not be offered as an empty
    // one, or another program could choose it over the text.
    void emptyFormsAreLeftOut() {
        tk::setClipboard({{}, {}, "only text", {}});
        QCOMPARE(heldText(), std::optional<std::string>("only text"));
        QCOMPARE(heldBytes(ownType), std::nullopt);
        QVERIFY(!heldPicture().has_value());
        QGuiApplication::clipboard()->clear();
        QCOMPARE(heldText(), std::nullopt);
    }

    void formsPutThereByOthersRead() {
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\xC3\xA9 $18"));
        QCOMPARE(heldText(), std::optional<std::string>("\xC3\xA9 $18"));
        QImage image(8, 16, QImage::Format_ARGB32);
        // A picture taller than wide, with its last pixel in another colour, exposes swapped axes.
        // The colour 1, 2, 3 must read as 0xFF010203: alpha on top, then red, green and blue.
        image.fill(QColor(1, 2, 3));
        image.setPixelColor(7, 15, QColor(250, 251, 252));
        QGuiApplication::clipboard()->setImage(image);
        const std::optional<Raster> picture = heldPicture();
        QVERIFY(picture.has_value());
        QCOMPARE(picture->width, 8);
        QCOMPARE(picture->height, 16);
        QCOMPARE(picture->at(0, 0), 0xFF010203u);
        QCOMPARE(picture->at(7, 15), 0xFFFAFBFCu);
    }

    // The bound counts UTF-8 bytes, not characters, and is itself allowed. The character 0xE9
    // takes two bytes, so four of them just fit into 8 while five need 10.
    void textIsMeasuredBeforeItIsTaken_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("at the bound") << QString(8, 'x') << qsizetype{8} << false;
        QTest::newRow("a character more") << QString(9, 'x') << qsizetype{8} << true;
        QTest::newRow("two bytes a character, at the bound") << QString(4, QChar(0xE9)) << qsizetype{8} << false;
        QTest::newRow("few characters, too many bytes") << QString(5, QChar(0xE9)) << qsizetype{8} << true;
        const auto largest = static_cast<qsizetype>(largestPaste);
        QTest::newRow("16 MiB") << QString(largest, '1') << largest << false;
        QTest::newRow("16 MiB and a byte") << QString(largest + 1, '1') << largest << true;
    }

    void textIsMeasuredBeforeItIsTaken() {
        QFETCH(QString, text);
        QFETCH(qsizetype, bound);
        QFETCH(bool, tooLarge);
        QGuiApplication::clipboard()->setText(text);
        const tk::ClipboardRead<std::string> read = tk::clipboardText(static_cast<std::size_t>(bound));
        QCOMPARE(read.held, tooLarge ? tk::ClipboardHeld::TooLarge : tk::ClipboardHeld::Form);
        // A text over the bound leaves the form empty, not cut off at the bound.
        QCOMPARE(read.form, tooLarge ? std::string() : text.toStdString());
    }

    void theUtf8FormIsMeasuredAsItCame() {
        const auto offer = [](const QByteArray& utf8, const QString& plain) {
            auto* data = new QMimeData();
            data->setData("text/plain;charset=utf-8", utf8);
            data->setText(plain);
            // The clipboard takes ownership of the data, so the bare new needs no delete.
            QGuiApplication::clipboard()->setMimeData(data);
        };
        // Two forms of different length show which one is measured: nine bytes of UTF-8 exceed 8
        // although the plain text has one character. The second offer turns it round, with 6 bytes
        // that fit beside 20 characters that would not.
        offer("123456789", "1");
        QCOMPARE(tk::clipboardText(8).held, tk::ClipboardHeld::TooLarge);
        offer("\xC3\xA9 $18", QString(20, 'x'));
        const tk::ClipboardRead<std::string> read = tk::clipboardText(8);
        QCOMPARE(read.held, tk::ClipboardHeld::Form);
        QCOMPARE(read.form, std::string("\xC3\xA9 $18"));
    }

    void ownBytesAreMeasuredBeforeTheyAreCopied() {
        // Sixteen bytes pass a bound of 16 and fail one of 15, so the bound is inclusive here as
        // well.
        tk::setClipboard({std::string(ownType), std::string(16, '\x18'), {}, {}});
        QCOMPARE(tk::clipboardBytes(ownType, 16).held, tk::ClipboardHeld::Form);
        const tk::ClipboardRead<std::string> read = tk::clipboardBytes(ownType, 15);
        QCOMPARE(read.held, tk::ClipboardHeld::TooLarge);
        QVERIFY(read.form.empty());
    }

    void anotherProgramsPictureIsMeasuredFromItsHeader_data() {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<tk::ClipboardHeld>("held");
        QTest::addColumn<int>("width");
        QTest::newRow("4096 wide") << pngOf(4096, 8) << tk::ClipboardHeld::Form << 4096;
        QTest::newRow("4104 wide") << pngOf(4104, 8) << tk::ClipboardHeld::TooLarge << 0;
        QTest::newRow("4104 high") << pngOf(8, 4104) << tk::ClipboardHeld::TooLarge << 0;
        // 5792 is over the limit of 4096 a side, so the header settles the matter and the broken
        // pixels go unnoticed. The 16 x 16 header passes the limit, the pixels are then read, and
        // their failure gives Nothing.
        QTest::newRow("a header of 5792 x 5792 over too few pixels")
            << pngWithHeaderOf(5792, 5792) << tk::ClipboardHeld::TooLarge << 0;
        QTest::newRow("a header of 16 x 16 over too few pixels")
            << pngWithHeaderOf(16, 16) << tk::ClipboardHeld::Nothing << 0;
        // Bytes after the end chunk are no part of the picture, but they are
        // part of what is offered.
        const auto largest = static_cast<qsizetype>(largestPaste);
        QByteArray padded = pngOf(8, 8);
        padded.resize(largest, '\0');
        QTest::newRow("8 x 8 in 16 MiB") << padded << tk::ClipboardHeld::Form << 8;
        // The row above keeps its 16 MiB: a QByteArray shares its data until one copy changes, and
        // appending here gives this one its own.
        padded.append('\0');
        QTest::newRow("8 x 8 in 16 MiB and a byte") << padded << tk::ClipboardHeld::EncodedTooLarge << 0;
    }

    void anotherProgramsPictureIsMeasuredFromItsHeader() {
        QFETCH(QByteArray, png);
        QFETCH(tk::ClipboardHeld, held);
        QFETCH(int, width);
        // The clipboard owns the object from setMimeData on. The pointer stays usable for the
        // count below, as nothing replaces the clipboard's contents before then.
        auto* offered = new OfferedPicture(png);
        QGuiApplication::clipboard()->setMimeData(offered);
        const tk::ClipboardRead<Raster> read = tk::clipboardPicture(4096, largestPaste);
        QCOMPARE(read.held, held);
        QCOMPARE(read.form.width, width);
        // Holds for the rows that are read as well: even an accepted picture is decoded from its
        // bytes and not through Qt's image form.
        QCOMPARE(offered->decodedByQt(), 0);
    }

    void aDecodedPictureIsMeasuredBeforeItIsConverted() {
        // The image's pixels are left unset, which is fine because only its size is compared. This
        // form comes as a finished image, so there is no header to read and the image's own size
        // is measured.
        QGuiApplication::clipboard()->setImage(QImage(4104, 8, QImage::Format_ARGB32));
        const tk::ClipboardRead<Raster> tooWide = tk::clipboardPicture(4096);
        QCOMPARE(tooWide.held, tk::ClipboardHeld::TooLarge);
        QVERIFY(tooWide.form.pixels.empty());
        QGuiApplication::clipboard()->setImage(QImage(8, 4096, QImage::Format_ARGB32));
        QCOMPARE(tk::clipboardPicture(4096).form.height, 4096);
    }
};

TK_QT_TEST_MAIN(ClipboardTests)
#include "qt_clipboard_tests.moc"
