// The system clipboard through QClipboard: several forms given at once,
// one form read at a time, from this program or another.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <algorithm>

#include "toolkit/qt/qt_text.h"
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

std::optional<std::string> clipboardBytes(std::string_view type) {
    const QMimeData* data = held();
    const QString format = tk::qt::fromUtf8(type);
    if (data == nullptr || !data->hasFormat(format)) return std::nullopt;
    const QByteArray bytes = data->data(format);
    if (bytes.isEmpty()) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<std::string> clipboardText() {
    const QMimeData* data = held();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    const QString text = data->text();
    if (text.isEmpty()) return std::nullopt;
    return tk::qt::toUtf8(text);
}

std::optional<Raster> clipboardPicture() {
    const QMimeData* data = held();
    if (data == nullptr || !data->hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) return std::nullopt;
    return rasterOf(image);
}

}  // namespace tk
