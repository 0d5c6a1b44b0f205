#pragma once

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QObject;

// The recent-files entries at the end of the File menu: a separator, then one action per
// entry of the list, newest at the top, captioned "&n path" with the bottom entry numbered 0.
// An action, once made, stays in its place for the rest of the run; when the list changes only
// the captions move.
class FileRecentMenu {
public:
    // Called with the index in the list of the entry the user chose.
    using Choose = std::function<void(int entry)>;

    // Brings the menu in line with the list: adds the separator with the first entry and one
    // action (at the top of the block) for each entry the list has gained, then captions them
    // all. The actions belong to `owner`.
    void update(QMenu& menu, QObject& owner, const std::vector<std::string>& list, Choose choose);

    // Takes the separator and the entries out of the menu and deletes them.
    void free();

    // The entries, top first.
    std::vector<QAction*> items() const;

private:
    QPointer<QAction> m_separator;
    std::vector<QPointer<QAction>> m_items; // top first
    Choose m_choose;
};

// The caption as the menu takes it: an "&" in the path itself is doubled so that it shows and
// does not steal the entry's access key.
std::string RecentMenuCaption(int number, const std::string& path);
