// The fill and the find windows as the user works them: where the focus is when they open,
// what Return does, and what they refuse.

#include "view/FillDialog.h"
#include "view/FindDialog.h"
#include "view/ViewTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The focus is only reported for an active window, so the dialog is activated and the pending
// events are handled before a test asks for the focus widget.
void showAndFocus(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
}

// Selecting first makes the keys replace the old text instead of adding to it.
void typeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Text of the message label with this object name, or empty when it is hidden or not found. A
// label in a closed dialog counts as hidden, so ask while the dialog is open.
QString problem(QDialog& dialog, const char* name) {
    auto* label = dialog.findChild<QLabel*>(QString::fromUtf8(name));
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace

TEST(FillDialog, WithASelectionTheValueHasTheFocusAndReturnFills) {
    FillDialog dialog;
    // Takes the selection, the cursor address and the memory size. Both ends of the range belong
    // to it, so 2048 bytes end at 7FF.
    dialog.start(ByteRange{0x10, 0x1F}, 0x1F, 2048);
    showAndFocus(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.valueEdit());
    EXPECT_EQ(dialog.firstEdit()->text(), QStringLiteral("0010"));
    EXPECT_EQ(dialog.lastEdit()->text(), QStringLiteral("001F"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("de ad"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.range(), (ByteRange{0x10, 0x1F}));
    // Lower case and the space between the bytes are accepted: "de ad" gives DE AD.
    EXPECT_EQ(dialog.pattern(), (Bytes{0xDE, 0xAD}));

    // Without a selection the range is typed, from the cursor on; the value stays.
    dialog.start(std::nullopt, 0x123, 2048);
    showAndFocus(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.firstEdit());
    EXPECT_EQ(dialog.firstEdit()->text(), QStringLiteral("0123"));
    EXPECT_EQ(dialog.lastEdit()->text(), QStringLiteral("0123"));
    EXPECT_EQ(dialog.valueEdit()->text(), QStringLiteral("de ad"));
    // Starting again has reset the result, so the Accepted checked below can only come from the
    // second Return.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The digits replace "0123", so the box must open with its text selected; otherwise they would
    // be added to it and the range would not start at 0x100.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));

    // Tab leads from the first to the last address and selects the text there, so "7FF" replaces
    // "0123" as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7FF"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.range(), (ByteRange{0x100, 0x7FF}));
}

TEST(FillDialog, RefusesWhatIsNotARangeOfTheMemoryOrNotBytes) {
    // The message names the last valid address, 07FF for 2048 bytes.
    const QString range = QString::fromUtf8(ViewTexts::FillRangeProblem.russian()).arg("07FF");
    const QString value = QString::fromUtf8(ViewTexts::FillValueProblem.russian());
    // The range fails when it runs backwards (10 to 0F), ends one past the memory (800 is 2048) or
    // lacks an end. The value fails when it is empty, has half a byte ("F") or carries a 0x
    // prefix. Each case has just one thing wrong, so the message expected is certain.
    const struct {
        const char* first;
        const char* last;
        const char* value;
        QString problem;
    } cases[] = {
        {"10", "0F", "FF", range},   {"0", "800", "FF", range},   {"", "10", "FF", range},
        {"800", "800", "FF", range}, {"0", "", "FF", range},      {"0", "7FF", "", value},
        {"0", "7FF", "F", value},    {"0", "7FF", "0xFF", value},
    };
    FillDialog dialog;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.last + " " + c.value);
        dialog.start(std::nullopt, 0, 2048);
        showAndFocus(dialog);
        dialog.firstEdit()->setText(QString::fromLatin1(c.first));
        dialog.lastEdit()->setText(QString::fromLatin1(c.last));
        dialog.valueEdit()->setText(QString::fromLatin1(c.value));
        QTest::keyClick(dialog.valueEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(problem(dialog, "FillProblem"), c.problem);
        // Closes the refused dialog, so the next case opens it afresh.
        dialog.reject();
    }
}

TEST(FindDialog, ReturnFindsAndClosesWithTheFocusInTheFindBox) {
    FindDialog dialog;
    std::vector<FindDialog::Action> asked;
    // The dialog only reports which action was asked for; the search itself is the handler's work.
    // Recording the actions shows both that one was asked for and in what order.
    dialog.setHandler([&](FindDialog::Action action) { asked.push_back(action); });
    dialog.start();
    showAndFocus(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.findEdit());
    QTest::keyClicks(dialog.findEdit(), QStringLiteral("10 11 12"));
    QTest::keyClick(dialog.findEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(asked, std::vector{FindDialog::Action::Find});
    // The pattern can still be read after the dialog has closed.
    EXPECT_EQ(dialog.pattern(), (Bytes{0x10, 0x11, 0x12}));

    // Opened again: what was looked for is there, selected, so typing replaces it.
    dialog.start();
    showAndFocus(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.findEdit());
    EXPECT_EQ(dialog.findEdit()->selectedText(), QStringLiteral("10 11 12"));
}

TEST(FindDialog, ReplaceStaysOpenReplaceAllClosesBothTakeTheSameLength) {
    FindDialog dialog;
    std::vector<FindDialog::Action> asked;
    dialog.setHandler([&](FindDialog::Action action) { asked.push_back(action); });
    dialog.start();
    showAndFocus(dialog);
    typeInto(dialog.findEdit(), QStringLiteral("AA BB"));
    // One byte against the two of "AA BB": refused before the handler is called, with the length
    // needed, 2, in the message.
    typeInto(dialog.replaceEdit(), QStringLiteral("01"));
    dialog.replaceButton()->click();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(problem(dialog, "FindProblem"),
              QString::fromUtf8(ViewTexts::ReplaceLengthProblem.russian()).arg(2));

    // Two bytes even without a space between them, so the lengths match and the earlier message
    // goes away.
    typeInto(dialog.replaceEdit(), QStringLiteral("0102"));
    dialog.replaceButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(problem(dialog, "FindProblem"), QString());
    EXPECT_EQ(dialog.replacement(), (Bytes{0x01, 0x02}));
    dialog.replaceAllButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(asked, (std::vector{FindDialog::Action::Replace, FindDialog::Action::ReplaceAll}));
}

// In text mode a space is a byte to look for, so "a b" gives three bytes. "Я" is refused rather
// than searched as its two UTF-8 bytes. In hex mode "414" fails for its odd digit and "Tarnix" for
// its letters. Empty input is refused in both modes, each with its own message.
TEST(FindDialog, TextSearchesCharactersOfTheCharacterColumnOnly) {
    const struct {
        bool text;
        const char* typed;
        Bytes bytes; // empty: refused
        const char* problem;
    } cases[] = {
        {true, "Tarnix", {'T', 'a', 'r', 'n', 'i', 'x'}, nullptr},
        {true, "a b", {'a', ' ', 'b'}, nullptr},
        {true, "\xD0\xAF", {}, ViewTexts::FindTextProblem.russian()}, // "Я"
        {true, "", {}, ViewTexts::FindTextProblem.russian()},
        {false, "414", {}, ViewTexts::FindHexProblem.russian()},
        {false, "Tarnix", {}, ViewTexts::FindHexProblem.russian()},
        {false, "", {}, ViewTexts::FindHexProblem.russian()},
    };
    FindDialog dialog;
    int asked = 0;
    dialog.setHandler([&](FindDialog::Action) { ++asked; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // One dialog serves all cases, so the count starts from zero each time.
        asked = 0;
        dialog.start();
        showAndFocus(dialog);
        // Set for every case, so none depends on the mode the one before it left.
        dialog.textBox()->setChecked(c.text);
        dialog.findEdit()->setText(QString::fromUtf8(c.typed));
        dialog.findButton()->click();
        if (c.problem) {
            // A refusal must show in three ways: no call to the handler, the dialog still open,
            // and the message of the mode in use.
            EXPECT_EQ(asked, 0);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(problem(dialog, "FindProblem"), QString::fromUtf8(c.problem));
            // Only a refused search needs this; an accepted one closes the dialog itself.
            dialog.reject();
        } else {
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(dialog.pattern(), c.bytes);
        }
    }
}
