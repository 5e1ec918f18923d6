// The modal list of entries with a picture each, made of a list widget and
// the OK and Cancel buttons.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_widgets.h"
#include "toolkit/toolkit.h"

namespace tk::qt {
namespace {

QIcon iconOf(const Raster& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                       picture.width * static_cast<int>(sizeof(Pixel)), QImage::Format_RGB32);
    // The picture also when its entry is selected, where Qt would tint it.
    const QPixmap pixmap = QPixmap::fromImage(image.copy());
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

// The icons are shown at the size of the largest picture, so that none is
// scaled up or down.
QSize iconSizeOf(const std::vector<PictureEntry>& entries) {
    QSize size(0, 0);
    for (const PictureEntry& entry : entries) size = size.expandedTo(QSize(entry.picture.width, entry.picture.height));
    return size;
}

void fillList(QListWidget& list, const std::vector<PictureEntry>& entries) {
    list.setIconSize(iconSizeOf(entries));
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    for (const PictureEntry& entry : entries)
        list.addItem(new QListWidgetItem(iconOf(entry.picture), fromUtf8(entry.text)));
    if (!entries.empty()) list.setCurrentRow(0);
}

}  // namespace
}  // namespace tk::qt

namespace tk {

std::optional<std::size_t> pictureListDialog(std::string_view title, std::string_view label,
                                             const std::vector<PictureEntry>& entries) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(qt::fromUtf8(title));
    auto* layout = new QVBoxLayout(&dialog);
    if (!label.empty()) layout->addWidget(new QLabel(qt::fromUtf8(label), &dialog));
    auto* list = new QListWidget(&dialog);
    qt::fillList(*list, entries);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    list->setFocus();
    dialog.resize(std::max(dialog.sizeHint().width(), list->iconSize().width() + 360), dialog.sizeHint().height());
    qt::showPendingTexts();
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return static_cast<std::size_t>(list->currentRow());
}

}  // namespace tk
