#pragma once

#include <QPointer>

// A window built the first time it is wanted, so that the start builds only what the first
// screen shows:
//
//     TIdForm& TMainForm::idForm() {
//         return m_idForm.get([this] { return new TIdForm(this); });
//     }
//
// `make` runs once; later calls return the same window. A window with a parent belongs to it,
// as Qt has it; one without belongs to this holder.
template <class Window> class FirstUse {
public:
    FirstUse() = default;
    FirstUse(const FirstUse&) = delete;
    FirstUse& operator=(const FirstUse&) = delete;
    ~FirstUse() {
        if (m_window && !m_window->parent())
            delete m_window.data();
    }

    template <class Make> Window& get(Make&& make) {
        if (!m_window)
            m_window = make();
        return *m_window;
    }

    // Null until the first get().
    Window* made() const { return m_window.data(); }

    // Forgets a window that is not shown, so that the next get() builds it afresh (in the
    // language chosen since, say). A window on screen stays.
    void discardHidden() {
        if (m_window && !m_window->isVisible())
            delete m_window.data();
    }

private:
    QPointer<Window> m_window;
};
