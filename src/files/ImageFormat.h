#pragma once

#include <optional>
#include <string_view>

// The formats an image is read or written in.
enum class ImageFormat { Binary, Hex, Eep, Srec };

// The format the end of the name names, in any letter case: ".hex" and ".ihx" Intel HEX,
// ".bin" binary, ".eep" EEP, ".s19", ".srec" and ".mot" S-record; nullopt for any other name.
// The one place that says which extension is which format: the dialogs, a dropped file, the
// recent list and the command line all ask here.
std::optional<ImageFormat> FormatByName(std::string_view name);
