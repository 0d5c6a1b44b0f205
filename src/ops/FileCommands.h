#pragma once

#include "ops/CommandOutcome.h"

class CommandHost;
class Prompts;

// Open, save, save as and the recent files. The shown memory picks the image: the EEPROM
// works on its own image, anything else on the Flash image.

// Asks for a file and loads it into the shown memory's image.
CommandOutcome OpenCommand(CommandHost& host);
// The same with another source of answers for its questions (a dropped file answers the
// dialog).
CommandOutcome OpenCommand(CommandHost& host, Prompts& prompts);

// Writes the Flash image to the file it came from, in its format; asks for a name (as Save
// As) on the EEPROM or when there is no file.
CommandOutcome SaveCommand(CommandHost& host);

// Asks for a name and format and writes the shown memory's image.
CommandOutcome SaveAsCommand(CommandHost& host);

// Loads RecentFiles[entry] into the Flash image, whatever memory is shown.
CommandOutcome OpenRecentCommand(CommandHost& host, int entry);
