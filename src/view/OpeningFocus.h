#pragma once

#include <QObject>

class QLineEdit;

// Where the focus goes when a small window opens: into one box, its text selected, so that
// typing replaces it. The window system may drop the selection while it activates the
// window, so the box gets its text selected again whenever it takes the focus, until the user
// types or clicks in it.
class OpeningFocus : public QObject {
    Q_OBJECT
public:
    explicit OpeningFocus(QObject* parent) : QObject(parent) {}

    // The box for the next opening.
    void aim(QLineEdit* box);
    // The window is being shown: the box takes the focus.
    void open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box = nullptr;
    bool m_fresh = false;
};
