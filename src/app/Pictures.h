#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn at run time so that no image files need to ship.
namespace Pictures {

inline constexpr int ToolPictureCount = 8;

// Tool bar pictures, 48 x 48: 0 open, 1 save, 2 read chip, 3 program chip, 4 compare, 5 identify,
// 6 blank check, 7 automatic mode.
QPixmap ToolPicture(int index);

// The greyed look of a tool bar picture, for a disabled button.
QPixmap DisabledLook(const QPixmap& picture);

// Tool bar icon with both looks.
QIcon ToolIcon(int index);

// Decoration of the identification report, 45 x 46.
QPixmap IdPicture();

// The about window, 588 x 230, and the picture of its close button, 79 x 34.
QPixmap AboutPicture();
QPixmap AboutButtonPicture();

// Window icon.
QIcon AppIcon();

} // namespace Pictures
