/*
 * Asks for one address in a modal window and returns it as a number. The constructor fills the box
 * and ties the OK button to address(), which parses the text anew at each call. ask() runs the
 * whole exchange and gives nothing when the window is cancelled.
 */
#include "view/GoToAddressDialog.h"

#include "view/ParseHexByte.h"
#include "view/UiText.h"
#include "view/ViewTexts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

GoToAddressDialog::GoToAddressDialog(int current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GoToForm"));
    SetUiTitle(this, ViewTexts::GoToCaption);

    auto* label = new QLabel(this);
    SetUiText(label, ViewTexts::GoToLabel);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("AddressEdit"));
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{1,4}")), m_edit));
    // Padded to four upper-case digits: 26 is shown as "001A". This runs before textChanged is
    // connected below, so OK keeps its initial enabled state.
    m_edit->setText(QStringLiteral("%1").arg(current, 4, 16, QLatin1Char('0')).toUpper());
    m_edit->selectAll();
    label->setBuddy(m_edit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty box is no address: OK waits for a digit.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    connect(m_edit, &QLineEdit::textChanged, ok,
            [this, ok] { ok->setEnabled(address().has_value()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<int> GoToAddressDialog::address() const {
    return ParseHexAddress(m_edit->text().toStdString());
}

std::optional<int> GoToAddressDialog::ask(int current, QWidget* parent) {
    GoToAddressDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, as the text lives in its edit box.
    return dialog.address();
}
