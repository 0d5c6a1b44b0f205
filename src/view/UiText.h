#pragma once

#include "i18n/Text.h"

#include <QString>

#include <initializer_list>

class QObject;
class QWidget;

// The window's texts in the chosen language. A text put on a control through these functions
// is remembered on it, so that RetranslateTree shows it again when the user picks another
// language: the constructors' own texts are the only list of them.

// `text` in the chosen language, for Qt.
QString QText(const Text& text);

// The text of a label, button, check box, group box, menu or menu item.
void SetUiText(QObject* target, const Text& text);
void SetUiTitle(QWidget* window, const Text& title);
void SetUiToolTip(QWidget* widget, const Text& tip);
// The rows of a list (QComboBox) or the tabs of a tab bar (QTabBar), in order.
void SetUiItems(QObject* target, std::initializer_list<Text> items);

// Shows every text remembered on `root` and on everything below it in the chosen language.
void RetranslateTree(QObject* root);
