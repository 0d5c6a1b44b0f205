/*
 * Hands ProgressWindow a fixed layout for programming runs; here the last colour is a real one,
 * black.
 */
#include "app/TWriteForm.h"

#include "app/AppTexts.h"

namespace {
ProgressWindowLayout writeLayout() {
    return {
        "WriteForm",           AppTexts::WriteFormCaption, QSize(327, 73),    QRect(6, 8, 305, 20),
        QRect(8, 40, 313, 20), AppTexts::WriteFormLabel,   QColor(255, 0, 0), QColor(0, 0, 0)};
}
} // namespace

TWriteForm::TWriteForm() : ProgressWindow(writeLayout()) {}
