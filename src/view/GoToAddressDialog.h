#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

// The small window of Ctrl+G: asks for an address in hex, one to four digits. objectName
// "GoToForm", its edit box "AddressEdit".
class GoToAddressDialog : public QDialog {
    Q_OBJECT
public:
    // Starts with `current` in the box, selected, so typing replaces it.
    explicit GoToAddressDialog(int current, QWidget* parent = nullptr);

    // What the box holds, when it is an address.
    std::optional<int> address() const;

    QLineEdit* edit() const { return m_edit; }

    // Shows the window modally; the address, or nothing when cancelled.
    static std::optional<int> ask(int current, QWidget* parent);

private:
    QLineEdit* m_edit = nullptr;
};
