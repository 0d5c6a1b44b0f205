/*
 * Gives memories and file formats one-byte codes, starting at 1.
 */
#pragma once

#include <cstdint>

enum MemoryKind : uint8_t { mkFlash = 1, mkEeprom = 2 };

enum FileKind : uint8_t { fkHex = 1, fkBin = 2, fkSrec = 3 };
