/*
 * Keeps a block of recent-file actions in step with a list of paths. update() creates the actions
 * still lacking and then rewrites the captions, so one action can stand for different paths over
 * time. A click becomes a list index through the action's current position and goes to the stored
 * callback. free() deletes the block, after which update() can build it again.
 */
#include "app/FileRecentMenu.h"

#include "files/RecentFiles.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

std::string RecentMenuCaption(int number, const std::string& path) {
    std::string caption = "&" + std::to_string(number) + " ";
    for (char c : path) {
        if (c == '&') {
            caption += '&';
        }
        caption += c;
    }
    return caption;
}

void FileRecentMenu::update(QMenu& menu, QObject& owner, const std::vector<std::string>& list,
                            Choose choose) {
    m_choose = std::move(choose);
    const int shown = std::min(static_cast<int>(list.size()), MaxRecent);
    if (shown == 0) {
        return;
    }
    if (!m_separator) {
        m_items.clear(); // a window that went without freeing them took them along
        m_separator = new QAction(&owner);
        m_separator->setObjectName("RecentSeparator");
        m_separator->setSeparator(true);
        menu.addAction(m_separator);
    }
    while (static_cast<int>(m_items.size()) < shown) {
        auto* item = new QAction(&owner);
        item->setObjectName(QStringLiteral("RecentItem%1").arg(m_items.size()));
        // Right below the separator: the newest entry comes first.
        const QList<QAction*> actions = menu.actions();
        // With the separator last in the menu, below equals the size, and the null makes
        // insertAction append.
        const qsizetype below = actions.indexOf(m_separator.data()) + 1;
        menu.insertAction(below < actions.size() ? actions[below] : nullptr, item);
        m_items.insert(m_items.begin(), item);
        QObject::connect(item, &QAction::triggered, item, [this, item] {
            // Looked up at the click, not when connecting: each later insert at the front moves
            // this action down by one.
            const auto at = std::find(m_items.begin(), m_items.end(), item);
            if (at != m_items.end() && m_choose) {
                m_choose(static_cast<int>(at - m_items.begin()));
            }
        });
    }
    // With three entries the numbers run 2, 1, 0 from the top, for list[0], list[1] and list[2].
    for (int j = 0; j < static_cast<int>(m_items.size()) && j < shown; ++j) {
        if (m_items[static_cast<std::size_t>(j)]) {
            m_items[static_cast<std::size_t>(j)]->setText(QString::fromStdString(
                RecentMenuCaption(shown - 1 - j, list[static_cast<std::size_t>(j)])));
        }
    }
}

void FileRecentMenu::free() {
    for (QPointer<QAction>& item : m_items) {
        delete item.data();
    }
    m_items.clear();
    delete m_separator.data();
    m_separator = nullptr;
    m_choose = nullptr;
}

std::vector<QAction*> FileRecentMenu::items() const {
    std::vector<QAction*> result;
    for (const QPointer<QAction>& item : m_items) {
        result.push_back(item.data());
    }
    return result;
}
