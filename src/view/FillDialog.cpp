/*
 * Asks for an address range and a hex pattern and stores them only once all the input is valid.
 * start() must run before the dialog is shown, since it fills in the addresses and sets the size
 * that accept() checks against. accept() either stores the values and closes the dialog, or calls
 * refuse(), which shows the problem and leaves the dialog open.
 */
#include "view/FillDialog.h"

#include "chip/HexPairs.h"
#include "view/OpeningFocus.h"
#include "view/ParseHexByte.h"
#include "view/UiText.h"
#include "view/ViewTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Pads to four digits, so 31 gives "001F".
QString hexAddress(int value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

FillDialog::FillDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FillForm"));
    SetUiTitle(this, ViewTexts::FillCaption);

    auto address = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(name));
        // Limits typing to four hex digits but lets the field be empty; accept() deals with that
        // and with the order of the addresses.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,4}")), edit));
        return edit;
    };
    m_first = address("FirstEdit");
    m_last = address("LastEdit");
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("ValueEdit"));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("FillProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    m_opening = new OpeningFocus(this);

    auto* form = new QFormLayout;
    auto row = [&](const Text& text, QLineEdit* edit) {
        auto* label = new QLabel(this);
        SetUiText(label, text);
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    row(ViewTexts::FillFirst, m_first);
    row(ViewTexts::FillLast, m_last);
    row(ViewTexts::FillValue, m_value);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so OK reaches the override below and its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void FillDialog::start(std::optional<ByteRange> selection, int cursor, int size) {
    m_size = size;
    // Without a selection both addresses start at the cursor, a range of one byte.
    const ByteRange range = selection.value_or(ByteRange{cursor, cursor});
    m_first->setText(hexAddress(range.first));
    m_last->setText(hexAddress(range.last));
    m_problem->hide();
    m_opening->aim(selection ? m_value : m_first);
    // Clears an Accepted result left by an earlier use of the same dialog.
    setResult(QDialog::Rejected);
}

void FillDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_opening->open();
}

void FillDialog::refuse(const QString& why, QLineEdit* field) {
    m_problem->setText(why);
    m_problem->show();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void FillDialog::accept() {
    const std::optional<int> first = ParseHexAddress(m_first->text().toStdString());
    const std::optional<int> last = ParseHexAddress(m_last->text().toStdString());
    // The last address is inclusive, so a size of 256 allows up to 00FF. Checking last against the
    // size also bounds first, which may not exceed it.
    if (!first || !last || *first > *last || *last >= m_size) {
        // Points at the first field if it is unreadable or past the end, otherwise at the last.
        // With a size of 256, 0200 to 0300 selects the first field and 0020 to 0010 the last.
        refuse(QText(ViewTexts::FillRangeProblem).arg(hexAddress(m_size - 1)),
               !first || *first >= m_size ? m_first : m_last);
        return;
    }
    const HexPairsResult value = ParseHexPairs(m_value->text().toStdString());
    if (!value.ok()) {
        refuse(QText(ViewTexts::FillValueProblem), m_value);
        return;
    }
    // Assigned after both checks, so a refused attempt leaves the previous range and pattern
    // untouched.
    m_range = {*first, *last};
    m_pattern = value.bytes;
    QDialog::accept();
}
