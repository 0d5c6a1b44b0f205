/*
 * Puts translated text on Qt objects and can translate it again in place. Each setter stores the
 * Russian source on the object as a dynamic property and shows the wording at once.
 * RetranslateTree later walks an object tree, reads those properties back and shows the text anew,
 * so the keys live and die with their objects.
 */
#include "view/UiText.h"

#include "i18n/Translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QVariant>

namespace {

// Each property holds the Russian, the catalogues' key.
constexpr const char* TextProperty = "tarnixText";
constexpr const char* TitleProperty = "tarnixTitle";
constexpr const char* ToolTipProperty = "tarnixToolTip";
constexpr const char* ItemsProperty = "tarnixItems";

QString translated(const QByteArray& russian) {
    return QString::fromUtf8(Translate(russian.constData()));
}

// An object of none of these types is left unchanged, although SetUiText has still stored its key.
void showText(QObject* target, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(target))
        group->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
}

// Entries are rewritten by index, not cleared and refilled, so the current choice survives. Three
// items on an empty list are all added; the next call only renames those three. Entries past the
// end of `items` stay as they are.
void showItems(QObject* target, const QList<QByteArray>& items) {
    if (auto* list = qobject_cast<QComboBox*>(target)) {
        for (int i = 0; i < items.size(); ++i) {
            if (i < list->count())
                list->setItemText(i, translated(items[i]));
            else
                list->addItem(translated(items[i]));
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(target)) {
        for (int i = 0; i < items.size(); ++i) {
            if (i < tabs->count())
                tabs->setTabText(i, translated(items[i]));
            else
                tabs->addTab(translated(items[i]));
        }
    }
}

// An invalid QVariant means the property was never set, so text not given through the setters is
// kept.
void retranslate(QObject* object) {
    const QVariant text = object->property(TextProperty);
    if (text.isValid())
        showText(object, translated(text.toByteArray()));
    // Actions and other non-widgets end here; what follows needs a QWidget.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return;
    const QVariant title = object->property(TitleProperty);
    if (title.isValid())
        widget->setWindowTitle(translated(title.toByteArray()));
    const QVariant tip = object->property(ToolTipProperty);
    if (tip.isValid())
        widget->setToolTip(translated(tip.toByteArray()));
    const QVariant items = object->property(ItemsProperty);
    if (items.isValid())
        showItems(object, items.value<QList<QByteArray>>());
}

} // namespace

QString QText(const Text& text) {
    return QString::fromUtf8(text.c_str());
}

void SetUiText(QObject* target, const Text& text) {
    target->setProperty(TextProperty, QByteArray(text.russian()));
    showText(target, QText(text));
}

void SetUiTitle(QWidget* window, const Text& title) {
    window->setProperty(TitleProperty, QByteArray(title.russian()));
    window->setWindowTitle(QText(title));
}

void SetUiToolTip(QWidget* widget, const Text& tip) {
    widget->setProperty(ToolTipProperty, QByteArray(tip.russian()));
    widget->setToolTip(QText(tip));
}

void SetUiItems(QObject* target, std::initializer_list<Text> items) {
    QList<QByteArray> russian;
    for (const Text& item : items)
        russian.append(QByteArray(item.russian()));
    // The stored type must match the one retranslate() asks for with value<>(), or it would get an
    // empty list.
    target->setProperty(ItemsProperty, QVariant::fromValue(russian));
    showItems(target, russian);
}

// findChildren() searches all levels but leaves out the root itself, which is therefore done
// first.
void RetranslateTree(QObject* root) {
    retranslate(root);
    for (QObject* object : root->findChildren<QObject*>())
        retranslate(object);
}
