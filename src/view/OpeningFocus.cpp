/*
 * Gives one edit box the focus when its window opens, and watches that box through an event filter
 * to select its text again until a key or mouse press arrives.
 */
#include "view/OpeningFocus.h"

#include <QEvent>
#include <QLineEdit>

void OpeningFocus::aim(QLineEdit* box) {
    if (m_box)
        m_box->removeEventFilter(this);
    m_box = box;
    m_fresh = true;
    if (m_box)
        m_box->installEventFilter(this);
}

void OpeningFocus::open() {
    if (!m_box)
        return;
    m_box->setFocus(Qt::OtherFocusReason);
    m_box->selectAll();
}

bool OpeningFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && m_fresh) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_box->selectAll();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            m_fresh = false; // the user works in the box now
            break;
        default:
            break;
        }
    }
    // The filter just watches: the event still goes on to the box.
    return QObject::eventFilter(watched, event);
}
