#pragma once

#include <cstdint>
#include <span>

class CommandHost;

// One past the last byte other than 0xFF (the erased state): how much of an image programming
// would have to write. 0 for an erased image.
int32_t ImageExtent(std::span<const uint8_t> bytes);

// Before programming: when an image to be programmed holds data beyond the selected chip's
// memory (a file larger than the chip, a read of a larger chip), asks whether to program what
// fits. True to go on: nothing lies beyond, or the user said yes.
bool ProgramImageFitsOrGoOn(CommandHost& host);
