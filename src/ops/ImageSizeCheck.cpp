/*
 * Warns before programming when an image holds data past the end of the chip's memory. ImageExtent
 * measures each image to be programmed, and all overruns are gathered into one question.
 */
#include "ops/ImageSizeCheck.h"

#include "chip/ChipTable.h"
#include "ops/CommandHost.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"

#include <string>

int32_t ImageExtent(std::span<const uint8_t> bytes) {
    // Scans from the end, so 0xFF bytes between data still count: 12 FF 34 FF gives 3.
    for (std::size_t n = bytes.size(); n > 0; --n) {
        if (bytes[n - 1] != 0xFF)
            return static_cast<int32_t>(n);
    }
    return 0;
}

bool ProgramImageFitsOrGoOn(CommandHost& host) {
    const ProgramState& state = host.state();
    const bool eepromShown = host.shownMemory() == mkEeprom;
    const bool both = host.programBoth();
    std::string text;
    for (const MemoryKind memory : {mkEeprom, mkFlash}) {
        // Without programBoth only the shown memory counts, so an oversized image in the other one
        // raises no question.
        const bool programmed = memory == mkEeprom ? eepromShown || both : !eepromShown || both;
        MemoryImage& image = host.image(memory);
        const int32_t size = MemorySize(state.CurrentChip, memory);
        if (!programmed || size <= 0)
            continue;
        const int32_t extent = ImageExtent(image.bytes());
        if (extent > size)
            text += OpsTexts::ImageLargerThanChip(memory == mkEeprom, extent,
                                                  ChipName(state.CurrentChip), size);
    }
    if (text.empty())
        return true;
    return AskYes(host.prompts(), Question::ProgramWhatFits, OpsTexts::ProgramChipCaption,
                  text + std::string(OpsTexts::ProgramWhatFits), MessageIcon::Warning);
}
