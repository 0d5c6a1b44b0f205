#pragma once

#include <QCoreApplication>

#include <functional>

// Runs `action` in the event pass number `pass` of a transfer (1 is the pass right after the
// window shows; with keep-alive interval 0 every block or byte makes one more).
class AtEventPass {
public:
    AtEventPass(int pass, std::function<void()> action)
        : m_left(pass), m_action(std::move(action)) {
        arm();
    }

private:
    void arm() {
        QMetaObject::invokeMethod(
            qApp,
            [this] {
                if (--m_left == 0)
                    m_action();
                else if (m_left > 0)
                    arm();
            },
            Qt::QueuedConnection);
    }

    int m_left;
    std::function<void()> m_action;
};
