#include "app/ComboBoxFont.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>

namespace {

// Keeps the font change from the box, which would build the list for it.
class FontChangeHold : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void SetComboBoxFont(QComboBox& box, const QFont& font) {
    if (box.findChild<QAbstractItemView*>() != nullptr) {
        box.setFont(font);
        return;
    }
    FontChangeHold hold;
    box.installEventFilter(&hold);
    box.setFont(font);
    box.removeEventFilter(&hold);
}
