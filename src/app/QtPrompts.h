#pragma once

#include "platform/Prompts.h"

#include <QString>

// Prompts through Qt's message boxes and file and font dialogs. Boxes have no owner window.
class QtPrompts : public Prompts {
public:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& current) override;
};

// "\r\n" line breaks as Qt shows them.
QString DisplayText(const std::string& text);

// "Описание|*.hex|Все|*.*" pairs as Qt name filters: "Описание (*.hex)", "Все (*.*)".
QStringList NameFilters(const std::string& filter);
