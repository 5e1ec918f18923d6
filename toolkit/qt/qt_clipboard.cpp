// The system clipboard through QClipboard: several forms given at once,
// one form read at a time, from this program or another.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <algorithm>

#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/x11_selection.h"
#include "toolkit/toolkit.h"

namespace {

// Our rasters hold 0xFFRRGGBB words, QImage::Format_RGB32's own layout.
QImage imageOf(const Raster& raster) {
    QImage image(raster.width, raster.height, QImage::Format_RGB32);
    for (int y = 0; y < raster.height; ++y) {
        std::copy_n(raster.row(y), raster.width, reinterpret_cast<Pixel*>(image.scanLine(y)));
    }
    return image;
}

Raster rasterOf(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Raster raster(image.width(), image.height(), 0xFF000000u);
    for (int y = 0; y < raster.height; ++y) {
        std::copy_n(reinterpret_cast<const Pixel*>(image.constScanLine(y)), raster.width, raster.row(y));
    }
    return raster;
}

const QMimeData* held() { return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard); }

template <typename Form>
tk::ClipboardRead<Form> tooLarge() {
    return {tk::ClipboardHeld::TooLarge, {}};
}

std::size_t sizeOf(const QByteArray& bytes) { return static_cast<std::size_t>(bytes.size()); }

tk::ClipboardRead<std::string> textWithin(const QString& text, std::size_t largestBytes) {
    if (text.isEmpty()) return {};
    // Every UTF-16 unit takes at least one byte in UTF-8, so a longer text
    // is too large before it is converted.
    if (static_cast<std::size_t>(text.size()) > largestBytes) return tooLarge<std::string>();
    std::string utf8 = tk::qt::toUtf8(text);
    if (utf8.size() > largestBytes) return tooLarge<std::string>();
    return {tk::ClipboardHeld::Form, std::move(utf8)};
}

// Another program's content on X11, read within the bound on a connection
// of our own; Nothing where it cannot be read so, and Qt reads it.
tk::ClipboardRead<std::string> x11BytesWithin(const char* target, std::size_t largestBytes) {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr || QGuiApplication::clipboard()->ownsClipboard()) return {};
    tk::qt::SelectionBytes read = tk::qt::x11ClipboardBytes(x11->display(), target, largestBytes);
    if (read.held == tk::qt::SelectionHeld::TooLarge) return tooLarge<std::string>();
    if (read.held == tk::qt::SelectionHeld::Bytes && !read.bytes.empty()) {
        return {tk::ClipboardHeld::Form, std::move(read.bytes)};
    }
#endif
    return {};
}

bool sidesWithin(QSize size, int largestSide) { return size.width() <= largestSide && size.height() <= largestSide; }

tk::ClipboardRead<Raster> pictureWithin(const QImage& image, int largestSide) {
    if (image.isNull()) return {};
    if (!sidesWithin(image.size(), largestSide)) return tooLarge<Raster>();
    return {tk::ClipboardHeld::Form, rasterOf(image)};
}

// The offered picture types that Qt can decode, PNG first, as Qt's own
// reading of a picture prefers it.
QStringList encodedPictureTypes(const QMimeData& data) {
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList types;
    for (const QString& type : data.formats()) {
        if (type.startsWith(QStringLiteral("image/")) && readable.contains(type.toLatin1())) types.append(type);
    }
    std::stable_partition(types.begin(), types.end(), [](const QString& type) { return type == "image/png"; });
    return types;
}

// The header gives the size before a pixel is decoded. A format whose
// reader cannot tell the size first is decoded within QImageReader's own
// allocation limit and measured then.
tk::ClipboardRead<Raster> decodedWithin(QByteArray bytes, const QString& type, int largestSide) {
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, QImageReader::imageFormatsForMimeType(type.toLatin1()).value(0));
    const QSize size = reader.size();
    if (size.isValid() && !sidesWithin(size, largestSide)) return tooLarge<Raster>();
    return pictureWithin(reader.read(), largestSide);
}

}  // namespace

namespace tk {

void setClipboard(const ClipboardForms& forms) {
    auto* data = new QMimeData();
    if (!forms.bytes.empty()) {
        data->setData(tk::qt::fromUtf8(forms.type),
                      QByteArray(forms.bytes.data(), static_cast<qsizetype>(forms.bytes.size())));
    }
    if (!forms.text.empty()) data->setText(tk::qt::fromUtf8(forms.text));
    if (forms.picture.width > 0 && forms.picture.height > 0) data->setImageData(imageOf(forms.picture));
    // The clipboard takes the data over.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// On X11 another program's bytes and text stop coming once past the bound.
// Elsewhere they come over whole before Qt hands them on; the bounds spare
// their conversion and our copy of them.
ClipboardRead<std::string> clipboardBytes(std::string_view type, std::size_t largestBytes) {
    const QMimeData* data = held();
    const QString format = tk::qt::fromUtf8(type);
    if (data == nullptr || !data->hasFormat(format)) return {};
    ClipboardRead<std::string> fromX11 = x11BytesWithin(std::string(type).c_str(), largestBytes);
    if (fromX11.held != ClipboardHeld::Nothing) return fromX11;
    const QByteArray bytes = data->data(format);
    if (bytes.isEmpty()) return {};
    if (sizeOf(bytes) > largestBytes) return tooLarge<std::string>();
    return {ClipboardHeld::Form, std::string(bytes.constData(), sizeOf(bytes))};
}

ClipboardRead<std::string> clipboardText(std::size_t largestBytes) {
    const QMimeData* data = held();
    if (data == nullptr || !data->hasText()) return {};
    ClipboardRead<std::string> fromX11 = x11BytesWithin("UTF8_STRING", largestBytes);
    if (fromX11.held == ClipboardHeld::Form) return textWithin(tk::qt::fromUtf8(fromX11.form), largestBytes);
    if (fromX11.held != ClipboardHeld::Nothing) return fromX11;
    // The UTF-8 form, which QMimeData::text() reads first too, is measured
    // as it came, before it becomes a QString of twice its size.
    const QString utf8Type = QStringLiteral("text/plain;charset=utf-8");
    if (data->hasFormat(utf8Type)) {
        const QByteArray bytes = data->data(utf8Type);
        if (sizeOf(bytes) > largestBytes) return tooLarge<std::string>();
        if (!bytes.isEmpty()) return textWithin(QString::fromUtf8(bytes), largestBytes);
    }
    return textWithin(data->text(), largestBytes);
}

ClipboardRead<Raster> clipboardPicture(int largestSide, std::size_t largestEncodedBytes) {
    const QMimeData* data = held();
    if (data == nullptr || !data->hasImage()) return {};
    for (const QString& type : encodedPictureTypes(*data)) {
        const ClipboardRead<std::string> fromX11 = x11BytesWithin(type.toLatin1().constData(), largestEncodedBytes);
        if (fromX11.held == ClipboardHeld::TooLarge) return {ClipboardHeld::EncodedTooLarge, {}};
        if (fromX11.held == ClipboardHeld::Form) {
            return decodedWithin(QByteArray(fromX11.form.data(), static_cast<qsizetype>(fromX11.form.size())), type,
                                 largestSide);
        }
        const QByteArray bytes = data->data(type);
        if (sizeOf(bytes) > largestEncodedBytes) return {ClipboardHeld::EncodedTooLarge, {}};
        if (!bytes.isEmpty()) return decodedWithin(bytes, type, largestSide);
    }
    return pictureWithin(qvariant_cast<QImage>(data->imageData()), largestSide);
}

}  // namespace tk
