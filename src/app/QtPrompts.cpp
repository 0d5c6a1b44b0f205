/*
 * Puts the program's questions to the user on screen as Qt dialogs. Each call turns a request
 * struct into a dialog, waits until the user is done with it and turns the choice back into a
 * plain result. Texts of message boxes pass through DisplayText and file filters through
 * NameFilters, and both file prompts share runFileDialog. An empty optional tells the caller that
 * nothing was chosen. No state is kept from one call to the next.
 */
#include "app/QtPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>

QString DisplayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return filters;
}

MessageAnswer QtPrompts::showMessage(const MessageRequest& request) {
    QMessageBox box;
    box.setWindowTitle(DisplayText(request.caption));
    box.setText(DisplayText(request.text));
    if (!request.detail.empty())
        box.setDetailedText(DisplayText(request.detail));
    switch (request.icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Whatever is not an explicit Yes counts as No, leaving the box with Esc included.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

namespace {
std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request,
                                              QFileDialog::AcceptMode mode) {
    QFileDialog dialog(nullptr, QString::fromStdString(request.title),
                       QString::fromStdString(request.initialDirectory));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The index counts from 1, so 2 picks filters[1]. Zero or an index past the list leaves the
    // dialog on its own first choice.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogResult result;
    result.fileName = QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdString();
    // A filter at position 1 gives index 2. When the dialog's filter is not in the list, indexOf
    // returns -1, the sum is 0, and the index from the request goes back instead.
    result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = request.filterIndex;
    return result;
}
} // namespace

std::optional<FileDialogResult> QtPrompts::openFile(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<FileDialogResult> QtPrompts::saveFile(const FileDialogRequest& request) {
    return runFileDialog(request, QFileDialog::AcceptSave);
}

std::optional<FontChoice> QtPrompts::chooseFont(const FontChoice& current) {
    QFont font(QString::fromStdString(current.family));
    // Qt accepts only pixel sizes above zero, so a missing size starts the dialog at 16.
    font.setPixelSize(current.pixelSize > 0 ? current.pixelSize : 16);
    font.setBold(current.bold);
    font.setItalic(current.italic);
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, font, nullptr, QString(), QFontDialog::MonospacedFonts);
    if (!ok)
        return std::nullopt;
    FontChoice choice;
    choice.family = chosen.family().toStdString();
    // A font sized in points reports -1 as its pixel size; QFontInfo then tells the size really in
    // effect.
    choice.pixelSize = chosen.pixelSize() > 0 ? chosen.pixelSize() : QFontInfo(chosen).pixelSize();
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    return choice;
}
