#pragma once

#include "app/ProgressWindow.h"

// The progress window of a chip read: "Чтение микросхемы", a blue label and the gauge.
class TReadForm : public ProgressWindow {
    Q_OBJECT
public:
    TReadForm();
};
