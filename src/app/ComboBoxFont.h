#pragma once

class QComboBox;
class QFont;

// Gives a new combo box its font without building its drop-down list. QComboBox makes the list
// (a list view over its model, with a selection model, a delegate and scroll bars) the moment
// its font changes, which on the first screen means it is never used; a list made when first
// dropped down takes the box's font all the same. Call it before the box is first measured or
// shown, as a font is given while a window is built; a box whose list exists simply takes the
// font.
void SetComboBoxFont(QComboBox& box, const QFont& font);
