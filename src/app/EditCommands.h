#pragma once

#include "chip/ByteSearch.h"
#include "i18n/Text.h"
#include "view/FindDialog.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class CommandHost;
class FillDialog;
class MainFormServices;
class QAction;
class QLabel;
class QMenu;
class QWidget;
class THexDump;

// The «Правка» menu: undo and redo, copy, paste, fill, select all, find and replace, the next
// and previous difference, go to an address. Every command works on the memory shown (the hex
// view the window names, none on a tab without memory) and within the chip's memory; the bytes
// change through the view's editor, so each change is one step to undo. Also the status bar's
// panel "EditPanel": the selection's addresses, length and checksums, or the count of bytes the
// last compare marked.
//
// Messages go through the host's prompts and notes to its status line; the fill and find
// windows, made on first use, are shown through the services.
class EditCommands : public QObject {
    Q_OBJECT
public:
    using ShownView = std::function<THexDump*()>;

    EditCommands(CommandHost& host, MainFormServices& services, ShownView shown, QWidget* window);
    ~EditCommands() override;

    QMenu* menu() const { return m_menu; }
    QLabel* panel() const { return m_panel; }

    // Follows the view's selection and its editor's history.
    void attach(THexDump& view);
    // The memory shown, or its bytes, marks or history, changed: the panel and the items anew.
    void refresh();

    void undo();
    void redo();
    void copy();
    void paste();
    void fill();
    void selectAll();
    void find();
    void findNext();
    void findPrevious();
    void nextDifference();
    void previousDifference();
    void goTo();

private:
    QAction* addItem(const char* name, const Text& text, const QList<QKeySequence>& keys,
                     void (EditCommands::*command)());
    FillDialog& fillDialog();
    FindDialog& findDialog();
    void findAction(FindDialog::Action action);
    // Selects the next match of the last pattern from `from`; false (and "не найдено") when
    // there is none.
    bool findFrom(THexDump& view, int from, SearchDirection direction);
    void replaceOne(THexDump& view);
    void replaceAll(THexDump& view);
    void stepDifference(SearchDirection direction);
    // Where a search after the cursor starts: the cursor's own byte only before anything was
    // found or selected there.
    static int after(const THexDump& view);
    void tell(const QString& text);

    CommandHost& m_host;
    MainFormServices& m_services;
    ShownView m_shown;
    QWidget* m_window;
    QMenu* m_menu = nullptr;
    QLabel* m_panel = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QAction* m_copy = nullptr;
    std::vector<QAction*> m_items;
    FillDialog* m_fillDialog = nullptr;
    FindDialog* m_findDialog = nullptr;
    std::vector<uint8_t> m_pattern; // the last one found, for F3
    std::vector<uint8_t> m_replacement;
    std::vector<THexDump*> m_views;
};
