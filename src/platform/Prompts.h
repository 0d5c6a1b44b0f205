#pragma once

#include <optional>
#include <string>
#include <vector>

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// What a Yes/No box asks, so that a host with nobody to ask (the command line) answers by
// what is asked, never by the wording.
enum class Question {
    None,             // a box with only OK, or a question no host answers by itself
    EraseChip,        // erase the chip now?
    GoOnUnidentified, // the chip could not be identified: go on with the current settings?
    ProgramWhatFits,  // the image is larger than the chip: program what fits?
    SaveShorterFile,  // the file was loaded longer than the chip: keep its length?
};

// A message box without an owner window. Texts are UTF-8; line breaks may be "\r\n".
struct MessageRequest {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string detail; // extra explanation (device path, system error); empty for none
    ::Question question = ::Question::None; // what a Yes/No box asks
};

// A box with only OK, as the program tells how something went: a warning unless `icon` says
// otherwise, with the detail (device path, system error) when there is one.
inline MessageRequest WarningMessage(const std::string& caption, const std::string& text,
                                     const std::string& detail = {},
                                     MessageIcon icon = MessageIcon::Warning) {
    MessageRequest message;
    message.caption = caption;
    message.text = text;
    message.icon = icon;
    message.detail = detail;
    return message;
}

struct FileDialogRequest {
    std::string title;
    std::string filter; // "Описание|*.hex|Описание|*.*" pairs, as the file dialogs take them
    int filterIndex = 1; // 1-based
    std::string initialDirectory;
    std::string fileName;         // initial name
    std::string defaultExtension; // without the dot
};

struct FileDialogResult {
    std::string fileName; // full path
    int filterIndex = 1;  // 1-based, the filter the user left selected
};

struct FontChoice {
    std::string family;
    int pixelSize = 16;
    bool bold = false;
    bool italic = false;
};

// Everything that asks the user something goes through here, so that tests can record the
// questions and script the answers.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual MessageAnswer showMessage(const MessageRequest& request) = 0;
    virtual std::optional<FileDialogResult> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) = 0;
    // Fixed-pitch fonts only.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& current) = 0;
};
