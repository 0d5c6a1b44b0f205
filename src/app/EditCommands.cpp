/*
 * Builds the edit menu and carries out its commands on whichever hex view is shown at that moment.
 * Each command asks m_shown afresh and does nothing when there is no view; changes to the bytes go
 * through that view's ImageEditor, which keeps the undo history. Attached views report changes of
 * selection and history to refresh, which sets the enabled items and the note in the panel. The
 * find dialog leaves its pattern in m_pattern, where the find next and find previous commands take
 * it up.
 */
#include "app/EditCommands.h"

#include "app/AppTexts.h"
#include "app/MainFormServices.h"
#include "chip/Checksums.h"
#include "chip/HexPairs.h"
#include "chip/ImageEditor.h"
#include "ops/CommandHost.h"
#include "ops/Tell.h"
#include "platform/Prompts.h"
#include "view/FillDialog.h"
#include "view/THexDump.h"
#include "view/UiText.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace {

// Pads with zeros to the given number of digits: hex(26, 4) gives 001A.
QString hex(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString text(const Text& text) {
    return QText(text);
}

// The result looks into the image's own memory and copies nothing, so it shows later writes too.
// The range must lie inside the image.
std::span<const uint8_t> bytesOf(const THexDump& view, ByteRange range) {
    return view.image().bytes().subspan(static_cast<size_t>(range.first),
                                        static_cast<size_t>(range.length()));
}

// The one word of the clipboard shown in a refusal, cut short when it is long.
QString offendingWord(const std::string& clipboard, const HexPairsResult& parsed) {
    // The first cut spares converting a huge clipboard. A UTF-8 character takes at most four
    // bytes, so 200 bytes hold at least 50 characters, and one split by this cut is never among
    // the 20 shown.
    const QString word = QString::fromUtf8(
        clipboard.substr(parsed.wordAt, std::min<size_t>(parsed.wordLength, 200)));
    return word.size() > 20 ? word.left(20) + QStringLiteral("…") : word;
}

} // namespace

EditCommands::EditCommands(CommandHost& host, MainFormServices& services, ShownView shown,
                           QWidget* window)
    : m_host(host), m_services(services), m_shown(std::move(shown)), m_window(window) {
    // Undo, redo and copy are kept in members because refresh enables them by conditions of their
    // own; the other items only need a shown view.
    m_menu = new QMenu(window);
    SetUiText(m_menu, AppTexts::MenuEdit);
    m_menu->setObjectName(QStringLiteral("mnEdit"));
    m_menu->menuAction()->setObjectName(QStringLiteral("mnEditAction"));
    m_undo = addItem("mnUndo", AppTexts::MenuUndo, {QKeySequence(QStringLiteral("Ctrl+Z"))},
                     &EditCommands::undo);
    m_redo = addItem(
        "mnRedo", AppTexts::MenuRedo,
        {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))},
        &EditCommands::redo);
    m_menu->addSeparator();
    m_copy = addItem(
        "mnCopy", AppTexts::MenuCopy,
        {QKeySequence(QStringLiteral("Ctrl+Shift+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))},
        &EditCommands::copy);
    addItem("mnPaste", AppTexts::MenuPaste,
            {QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))},
            &EditCommands::paste);
    addItem("mnFill", AppTexts::MenuFill, {QKeySequence(QStringLiteral("Ctrl+Shift+F"))},
            &EditCommands::fill);
    addItem("mnSelectAll", AppTexts::MenuSelectAll, {QKeySequence(QStringLiteral("Ctrl+A"))},
            &EditCommands::selectAll);
    m_menu->addSeparator();
    addItem("mnFind", AppTexts::MenuFind, {QKeySequence(QStringLiteral("Ctrl+F"))},
            &EditCommands::find);
    addItem("mnFindNext", AppTexts::MenuFindNext, {QKeySequence(Qt::Key_F3)},
            &EditCommands::findNext);
    addItem("mnFindPrevious", AppTexts::MenuFindPrevious,
            {QKeySequence(QStringLiteral("Shift+F3"))}, &EditCommands::findPrevious);
    addItem("mnGoTo", AppTexts::MenuGoTo, {QKeySequence(QStringLiteral("Ctrl+G"))},
            &EditCommands::goTo);
    m_menu->addSeparator();
    addItem("mnNextDifference", AppTexts::MenuNextDifference, {QKeySequence(Qt::Key_F6)},
            &EditCommands::nextDifference);
    addItem("mnPreviousDifference", AppTexts::MenuPreviousDifference,
            {QKeySequence(QStringLiteral("Shift+F6"))}, &EditCommands::previousDifference);

    m_panel = new QLabel;
    m_panel->setObjectName(QStringLiteral("EditPanel"));
    m_panel->hide();
}

// The history callbacks hold `this`, so they are taken off the editors that outlive this object.
// Views destroyed earlier have already left m_views.
EditCommands::~EditCommands() {
    for (THexDump* view : m_views)
        view->editor().onHistoryChange(nullptr);
}

QAction* EditCommands::addItem(const char* name, const Text& caption,
                               const QList<QKeySequence>& keys, void (EditCommands::*command)()) {
    QAction* action = m_menu->addAction(QString());
    SetUiText(action, caption);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, command);
    // Being in m_items is what lets refresh turn the item off, and its shortcuts with it, while no
    // view is shown.
    m_items.push_back(action);
    return action;
}

void EditCommands::attach(THexDump& view) {
    m_views.push_back(&view);
    connect(&view, &THexDump::selectionChanged, this, &EditCommands::refresh);
    // The view goes before the window's images and editors do.
    connect(&view, &QObject::destroyed, this, [this, editor = &view.editor(), gone = &view] {
        // By the time destroyed is emitted the THexDump part of the object is gone. The editor's
        // address is therefore captured beforehand, and `gone` is only compared, never followed.
        editor->onHistoryChange(nullptr);
        std::erase(m_views, gone);
    });
    view.editor().onHistoryChange([this] { refresh(); });
}

void EditCommands::refresh() {
    THexDump* view = m_shown();
    // This comes first because it enables everything when there is a view; the lines further down
    // then narrow undo, redo and copy.
    for (QAction* item : m_items)
        item->setEnabled(view != nullptr);
    if (!view) {
        m_panel->hide();
        return;
    }
    const ImageEditor& editor = view->editor();
    m_undo->setEnabled(editor.canUndo());
    m_redo->setEnabled(editor.canRedo());
    const std::optional<ByteRange> selected = view->selection();
    m_copy->setEnabled(selected.has_value());

    QString note;
    // A selection takes the panel over from the count of differences. With no selection and no
    // differences the note stays empty, which hides the panel.
    if (selected) {
        const std::span<const uint8_t> bytes = bytesOf(*view, *selected);
        // Both ends are included: a selection from 16 to 31 reads 0010, 001F and 16 bytes,
        // followed by the two checksums of those bytes.
        note = text(AppTexts::SelectionInfo)
                   .arg(hex(selected->first, 4), hex(selected->last, 4),
                        QString::number(selected->length()),
                        QString::fromStdString(Crc32Text(Crc32(bytes))), hex(ByteSum16(bytes), 4));
    } else if (const int differing = CountDifferences(view->image().marks(), editor.size())) {
        note = text(AppTexts::DifferencesInfo).arg(differing);
    }
    m_panel->setText(note);
    m_panel->setVisible(!note.isEmpty());
}

void EditCommands::tell(const QString& note) {
    m_host.showStatus(note.toStdString());
}

void EditCommands::undo() {
    if (THexDump* view = m_shown())
        if (const std::optional<ByteRange> range = view->editor().undo())
            view->select(*range); // shows what came back
}

void EditCommands::redo() {
    if (THexDump* view = m_shown())
        if (const std::optional<ByteRange> range = view->editor().redo())
            view->select(*range);
}

void EditCommands::copy() {
    THexDump* view = m_shown();
    if (!view || !view->selection())
        return;
    const ByteRange range = *view->selection();
    // The clipboard gets text, in the form that paste reads back.
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(FormatHexPairs(bytesOf(*view, range))));
    tell(text(AppTexts::Copied).arg(range.length()));
}

void EditCommands::paste() {
    THexDump* view = m_shown();
    if (!view)
        return;
    ImageEditor& editor = view->editor();
    // A selection gives only the starting point. Its length does not limit the paste, which may
    // run on to the end of the memory.
    const int start = view->selection() ? view->selection()->first : view->CursorAddr();
    // In a memory of 2048 bytes with the start at 2046 the room is 2, so three pairs are refused,
    // and the message names 07FE and 07FF.
    const int room = std::max(editor.size() - start, 0);
    const std::string clipboard = QGuiApplication::clipboard()->text().toStdString();
    const HexPairsResult parsed = ParseHexPairs(clipboard, static_cast<size_t>(room));

    QString refusal;
    if (parsed.problem == HexPairsResult::Problem::Empty)
        refusal = text(AppTexts::PasteEmpty);
    else if (parsed.problem == HexPairsResult::Problem::NotPairs)
        refusal = text(AppTexts::PasteNotHex).arg(offendingWord(clipboard, parsed));
    else if (parsed.count > static_cast<size_t>(room))
        refusal = text(AppTexts::PasteTooLong)
                      .arg(QString::number(parsed.count), hex(start, 4), hex(editor.size() - 1, 4));
    // Each refusal returns before the write, so a paste goes in whole or changes nothing.
    if (!refusal.isEmpty()) {
        Tell(m_host.prompts(), AppTexts::PasteCaption, refusal.toStdString(), MessageIcon::Warning);
        return;
    }
    editor.write(start, parsed.bytes);
    // A paste that reaches the end of the memory has no byte after it, so the cursor is then held
    // on the last one.
    const int count = static_cast<int>(parsed.bytes.size());
    // Like typing: the cursor goes on to the byte after the ones pasted.
    view->moveCursorTo(std::min(start + count, editor.size() - 1));
    tell(text(AppTexts::Pasted).arg(hex(start, 4)).arg(count));
}

FillDialog& EditCommands::fillDialog() {
    // Made at the first use and kept, so later calls get the same dialog.
    if (!m_fillDialog)
        m_fillDialog = new FillDialog(m_window);
    return *m_fillDialog;
}

void EditCommands::fill() {
    THexDump* view = m_shown();
    if (!view || view->editor().size() <= 0)
        return;
    FillDialog& dialog = fillDialog();
    // The dialog is given the selection, the cursor and the memory size each time, as the shown
    // view may differ from the last one.
    dialog.start(view->selection(), view->CursorAddr(), view->editor().size());
    m_services.runModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return;
    if (view->editor().fill(dialog.range(), dialog.pattern()) == EditResult::OutsideMemory)
        return; // the window checked it; the memory cannot have shrunk meanwhile
    view->select(dialog.range());
}

void EditCommands::selectAll() {
    THexDump* view = m_shown();
    if (view && view->editor().size() > 0)
        view->select({0, view->editor().size() - 1});
}

FindDialog& EditCommands::findDialog() {
    if (!m_findDialog) {
        m_findDialog = new FindDialog(m_window);
        // Set once, when the dialog is made. The searching and replacing happen in findAction,
        // called from the dialog's buttons, and find reads nothing after runModal returns.
        m_findDialog->setHandler([this](FindDialog::Action action) { findAction(action); });
    }
    return *m_findDialog;
}

void EditCommands::find() {
    if (!m_shown())
        return;
    FindDialog& dialog = findDialog();
    dialog.start();
    m_services.runModal(dialog);
}

// Where a forward search begins. With the cursor placed at 0x10 and a selection it is 0x11, so the
// match just found is not found again; otherwise it is 0x10 itself, so a match right under the
// cursor counts.
int EditCommands::after(const THexDump& view) {
    const int cursor = view.CursorAddr();
    return view.cursorPlaced() && view.selection() ? cursor + 1 : cursor;
}

void EditCommands::findAction(FindDialog::Action action) {
    THexDump* view = m_shown();
    if (!view)
        return;
    // Copied on every action, so F3 and Shift+F3 can repeat the search after the dialog is closed.
    // m_findDialog is set here, since its handler is what calls this.
    m_pattern = m_findDialog->pattern();
    m_replacement = m_findDialog->replacement();
    switch (action) {
    case FindDialog::Action::Find:
        findFrom(*view, after(*view), SearchDirection::Forward);
        break;
    case FindDialog::Action::Replace:
        replaceOne(*view);
        break;
    case FindDialog::Action::ReplaceAll:
        replaceAll(*view);
        break;
    }
}

bool EditCommands::findFrom(THexDump& view, int from, SearchDirection direction) {
    // The starting address is passed on as it is: it can be -1 when searching back from the first
    // byte, or the memory size when going on from the last.
    const std::optional<SearchHit> hit =
        FindBytes(view.image().bytes(), view.editor().size(), m_pattern, from, direction);
    if (!hit) {
        tell(text(AppTexts::NotFound));
        return false;
    }
    // The last address is included, so a three-byte pattern found at 0x20 selects 0x20 to 0x22.
    view.select({hit->address, hit->address + static_cast<int>(m_pattern.size()) - 1});
    const Text wrapped =
        direction == SearchDirection::Forward ? AppTexts::WrappedToStart : AppTexts::WrappedToEnd;
    // An empty text is sent on purpose when the search did not wrap: it clears an older note such
    // as the one for nothing found.
    tell(hit->wrapped ? text(wrapped) : QString());
    return true;
}

void EditCommands::findNext() {
    THexDump* view = m_shown();
    if (!view)
        return;
    if (m_pattern.empty()) {
        find(); // nothing to look for yet
        return;
    }
    // Unlike the dialog's search, this steps past a placed cursor even when nothing is selected.
    findFrom(*view, view->cursorPlaced() ? view->CursorAddr() + 1 : view->CursorAddr(),
             SearchDirection::Forward);
}

void EditCommands::findPrevious() {
    THexDump* view = m_shown();
    if (!view)
        return;
    if (m_pattern.empty()) {
        find();
        return;
    }
    // One byte back from the cursor, so a match that begins right at it is not found again at
    // once.
    findFrom(*view, view->CursorAddr() - 1, SearchDirection::Backward);
}

void EditCommands::replaceOne(THexDump& view) {
    // The selection is replaced when it is what is looked for (found a moment ago); otherwise
    // the next one is found first, to be replaced at the next press.
    const std::optional<ByteRange> selected = view.selection();
    const std::span<const uint8_t> pattern(m_pattern);
    if (selected && selected->length() == static_cast<int>(pattern.size()) &&
        std::ranges::equal(bytesOf(view, *selected), pattern)) {
        view.editor().write(selected->first, m_replacement);
        // Goes on behind the replaced bytes, so what was just written is not the next match: after
        // two bytes at 0x10 the search starts at 0x12.
        findFrom(view, selected->first + selected->length(), SearchDirection::Forward);
        return;
    }
    findFrom(view, after(view), SearchDirection::Forward);
}

void EditCommands::replaceAll(THexDump& view) {
    ImageEditor& editor = view.editor();
    const std::span<const uint8_t> bytes = view.image().bytes();
    const int length = static_cast<int>(m_pattern.size());
    std::vector<int> hits;
    // Matches are taken from left to right and do not overlap. Looking for AA AA in five bytes of
    // AA gives hits at 0 and 2, and the fifth byte is left alone.
    for (int at = 0; at + length <= editor.size();) {
        if (std::ranges::equal(bytes.subspan(static_cast<size_t>(at), m_pattern.size()),
                               m_pattern)) {
            hits.push_back(at);
            at += length;
        } else {
            ++at;
        }
    }
    if (hits.empty()) {
        tell(text(AppTexts::NotFound));
        return;
    }
    // One write from the first to the last, so one undo takes all of them back.
    const ByteRange span{hits.front(), hits.back() + length - 1};
    const std::span<const uint8_t> old = bytesOf(view, span);
    // A copy is needed because `old` looks into the image itself. The bytes between the hits are
    // written back unchanged. Two-byte hits at 0x10 and 0x20 give a block of 18 bytes, with the
    // second replacement at offset 16.
    std::vector<uint8_t> changed(old.begin(), old.end());
    for (int at : hits)
        std::ranges::copy(m_replacement,
                          changed.begin() + static_cast<std::ptrdiff_t>(at - span.first));
    editor.write(span.first, changed);
    view.moveCursorTo(hits.front());
    tell(text(AppTexts::ReplacedCount).arg(hits.size()));
}

void EditCommands::stepDifference(SearchDirection direction) {
    THexDump* view = m_shown();
    if (!view)
        return;
    const std::span<const uint8_t> marks = view->image().marks();
    const int size = view->editor().size();
    const int cursor = view->CursorAddr();
    // A forward step passes over the cursor's byte only if the cursor has been placed; before
    // that, a difference at its starting address would otherwise be missed.
    const int from = direction == SearchDirection::Backward ? cursor - 1
                     : view->cursorPlaced()                 ? cursor + 1
                                                            : cursor;
    const std::optional<SearchHit> hit = FindDifference(marks, size, from, direction);
    if (!hit) {
        tell(text(AppTexts::NoDifferences));
        return;
    }
    // The number shown counts the marks up to and including this address: with differences at 3, 8
    // and 20, stopping at 8 reports 2 of 3.
    view->moveCursorTo(hit->address);
    // Which one it is tells where the round began again.
    tell(text(AppTexts::DifferenceAt)
             .arg(CountDifferences(marks, hit->address + 1))
             .arg(CountDifferences(marks, size)));
}

void EditCommands::nextDifference() {
    stepDifference(SearchDirection::Forward);
}

void EditCommands::previousDifference() {
    stepDifference(SearchDirection::Backward);
}

void EditCommands::goTo() {
    if (THexDump* view = m_shown())
        view->goToAddress();
}
