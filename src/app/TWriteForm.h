#pragma once

#include "app/ProgressWindow.h"

// The progress window of a programming run: "Программирование", a red label on black and
// the gauge.
class TWriteForm : public ProgressWindow {
    Q_OBJECT
public:
    TWriteForm();
};
