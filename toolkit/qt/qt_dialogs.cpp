// The modal open and save dialogs, the message box and the question. They run Qt's own
// nested loop inside the handler that opened them; our queue keeps what
// arises meanwhile.

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>
#include <vector>

#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_widgets.h"
#include "toolkit/toolkit.h"

namespace tk::qt {
namespace {

// "Label (*.ext)|*.ext|Label2 (*.x)|*.x": the labels become the dialog's
// name filters; Qt takes the patterns from the parentheses of a label, so
// a label without them gets its pattern appended.
QStringList nameFiltersOf(std::string_view filters) {
    const QStringList parts = fromUtf8(filters).split(QLatin1Char('|'));
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& label = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        names.append(label.contains(QLatin1Char('(')) ? label : label + QStringLiteral(" (") + pattern + ')');
    }
    return names;
}

// The start path is a directory up to its last '/', then a file name.
void startAt(QFileDialog& dialog, std::string_view startPath) {
    const std::size_t slash = startPath.rfind('/');
    const std::string_view directory = slash == std::string_view::npos ? "" : startPath.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? startPath : startPath.substr(slash + 1);
    if (!directory.empty()) dialog.setDirectory(fromUtf8(directory));
    if (!name.empty()) dialog.selectFile(fromUtf8(name));
}

FileChoice runFileDialog(QFileDialog::AcceptMode mode, std::string_view title, std::string_view startPath,
                         std::string_view filters) {
    QFileDialog dialog(QApplication::activeWindow(), fromUtf8(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // AnyFile lets the open dialog return a typed name of a missing file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(mode);
    const QStringList names = nameFiltersOf(filters);
    dialog.setNameFilters(names);
    if (!names.isEmpty()) dialog.selectNameFilter(names.first());
    startAt(dialog, startPath);
    showPendingTexts();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const qsizetype index = names.indexOf(dialog.selectedNameFilter());
    return {toUtf8(dialog.selectedFiles().first()), index < 0 ? 0 : static_cast<int>(index)};
}

}  // namespace
}  // namespace tk::qt

namespace tk {

FileChoice openFileDialog(std::string_view title, std::string_view startPath, std::string_view filters) {
    return qt::runFileDialog(QFileDialog::AcceptOpen, title, startPath, filters);
}

FileChoice saveFileDialog(std::string_view title, std::string_view startPath, std::string_view filters) {
    return qt::runFileDialog(QFileDialog::AcceptSave, title, startPath, filters);
}

void messageBox(std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, qt::fromUtf8(title), qt::fromUtf8(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    qt::showPendingTexts();
    box.exec();
}

bool questionBox(std::string_view title, std::string_view text) {
    QMessageBox box(QMessageBox::Question, qt::fromUtf8(title), qt::fromUtf8(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    qt::showPendingTexts();
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> inputDialog(std::string_view title, std::string_view label, std::string_view text) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(qt::fromUtf8(title));
    dialog.setLabelText(qt::fromUtf8(label));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(qt::fromUtf8(text));
    qt::showPendingTexts();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return qt::toUtf8(dialog.textValue());
}

}  // namespace tk
