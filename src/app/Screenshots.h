#pragma once

#include <QString>

// Draws each of the program's windows into a PNG file in `directory` (main.png, idreport.png,
// options.png, noport.png, warning.png, about.png, help.png) and returns the process exit
// code. Used to check the layout under a virtual display; no port is opened.
int TakeScreenshots(const QString& directory);
