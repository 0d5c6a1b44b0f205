/*
 * Hands ProgressWindow a fixed layout for chip reads; the last colour is a default-constructed
 * QColor, which Qt counts as invalid.
 */
#include "app/TReadForm.h"

#include "app/AppTexts.h"

namespace {
ProgressWindowLayout readLayout() {
    return {"ReadForm",
            AppTexts::ReadFormCaption,
            QSize(314, 62),
            QRect(8, 5, 299, 20),
            QRect(8, 32, 297, 20),
            AppTexts::ReadFormLabel,
            QColor(0, 0, 255),
            QColor()};
}
} // namespace

TReadForm::TReadForm() : ProgressWindow(readLayout()) {}
