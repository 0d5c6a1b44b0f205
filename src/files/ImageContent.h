#pragma once

#include "files/ImageFormat.h"

#include <optional>
#include <string>
#include <string_view>

// Tools name S-record files ".hex" (srec_cat writes S-records unless told otherwise) and the
// other way round, so a text image is read as what its first record says it is.

// The format of the first record of the text: Intel HEX for a line of ":" and hex digits,
// S-record for a line of "S", a digit and hex digits. Lines before it that are neither
// (blank lines, comments) are passed over, as the readers pass them; nullopt when the text
// holds no record.
std::optional<ImageFormat> FormatByFirstRecord(std::string_view text);

// The format to read the file in when `named` is what its name or the user chose: a HEX or
// S-record file whose first record is of the other format is read in that one. Binary and
// EEP stand as chosen, and so does everything when the file cannot be read (the read that
// follows says why).
ImageFormat FormatByContent(const std::string& fileName, ImageFormat named);
