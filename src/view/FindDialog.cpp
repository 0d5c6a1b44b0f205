/*
 * Builds the find and replace window and turns its two boxes into byte sequences for a handler set
 * from outside. The owner calls start() before showing the window, and showEvent() then puts the
 * focus where start() aimed it. The three action buttons go through run(), which reads the boxes
 * with bytesOf(), stores the bytes in m_pattern and m_replacement and then calls the handler.
 * Input that will not do ends in refuse(), which shows the reason and leaves the window open and
 * the stored bytes as they were.
 */
#include "view/FindDialog.h"

#include "chip/HexPairs.h"
#include "view/OpeningFocus.h"
#include "view/UiText.h"
#include "view/ViewTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindForm"));
    SetUiTitle(this, ViewTexts::FindCaption);

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("FindEdit"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("ReplaceEdit"));
    m_text = new QCheckBox(this);
    SetUiText(m_text, ViewTexts::FindAsText);
    m_text->setObjectName(QStringLiteral("TextBox"));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("FindProblem"));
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
    row(ViewTexts::FindLabel, m_find);
    row(ViewTexts::ReplaceLabel, m_replace);
    form->addRow(QString(), m_text);

    auto* buttons = new QDialogButtonBox(this);
    auto button = [&](const char* name, const Text& text, QDialogButtonBox::ButtonRole role) {
        QPushButton* b = buttons->addButton(QText(text), role);
        SetUiText(b, text);
        b->setObjectName(QString::fromUtf8(name));
        return b;
    };
    m_findButton = button("FindButton", ViewTexts::FindButton, QDialogButtonBox::AcceptRole);
    m_replaceButton =
        button("ReplaceButton", ViewTexts::ReplaceButton, QDialogButtonBox::ActionRole);
    m_replaceAllButton =
        button("ReplaceAllButton", ViewTexts::ReplaceAllButton, QDialogButtonBox::ActionRole);
    QPushButton* close =
        button("FindCloseButton", ViewTexts::FindClose, QDialogButtonBox::RejectRole);
    m_findButton->setDefault(true); // Return finds
    // In a dialog a push button is auto-default, so one holding the focus would take Return away
    // from the find button.
    for (QPushButton* b : {m_replaceButton, m_replaceAllButton, close})
        b->setAutoDefault(false);
    connect(m_findButton, &QPushButton::clicked, this, [this] { run(Action::Find); });
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { run(Action::Replace); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { run(Action::ReplaceAll); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void FindDialog::start() {
    m_problem->hide();
    m_opening->aim(m_find);
    // An earlier find leaves the result at Accepted; it is reset so that a new opening does not
    // start with the old answer.
    setResult(QDialog::Rejected);
}

void FindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_opening->open();
}

void FindDialog::refuse(const QString& why, QLineEdit* box) {
    m_problem->setText(why);
    m_problem->show();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

std::optional<std::vector<uint8_t>> FindDialog::bytesOf(QLineEdit* box) {
    const QString text = box->text();
    if (m_text->isChecked()) {
        std::vector<uint8_t> bytes;
        for (const QChar c : text) {
            // One character gives one byte, so "AB" becomes 41 42. Above 0x7F the cast below would
            // cut the code down to a different byte, so the whole text is refused.
            if (c.unicode() > 0x7F) {
                refuse(QText(ViewTexts::FindTextProblem), box);
                return std::nullopt;
            }
            bytes.push_back(static_cast<uint8_t>(c.unicode()));
        }
        if (bytes.empty()) {
            refuse(QText(ViewTexts::FindTextProblem), box);
            return std::nullopt;
        }
        return bytes;
    }
    const HexPairsResult parsed = ParseHexPairs(text.toStdString());
    if (!parsed.ok()) {
        refuse(QText(ViewTexts::FindHexProblem), box);
        return std::nullopt;
    }
    return parsed.bytes;
}

void FindDialog::run(Action action) {
    m_problem->hide();
    const auto pattern = bytesOf(m_find);
    if (!pattern)
        return;
    if (action != Action::Find) {
        const auto replacement = bytesOf(m_replace);
        if (!replacement)
            return;
        // A replacement overwrites bytes in place and may not shift the rest: three bytes to find
        // and two to put there are refused, with the needed count in the message.
        if (replacement->size() != pattern->size()) {
            refuse(QText(ViewTexts::ReplaceLengthProblem).arg(pattern->size()), m_replace);
            return;
        }
        m_replacement = *replacement;
    }
    // Stored after the last check, since the handler reads both sequences through pattern() and
    // replacement(). For Find, m_replacement keeps its earlier value.
    m_pattern = *pattern;
    if (m_handler)
        m_handler(action);
    // Replace leaves the window open for the next press; the other two close it, after the handler
    // has returned.
    if (action != Action::Replace)
        accept();
}
