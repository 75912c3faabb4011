#pragma once

#include <QPointer>

namespace kestrolan {

// What a member coroutine checks after each wait: its object is still there and has not begun
// to close. A QPointer alone stays set while the object's destructor runs and its members are
// destroyed, and a wait that ends in that time (woken by the closing owner, or by a reply that a
// member aborts on its way out) must touch nothing of it. `T` has `isClosing()`.
template <class T> class Alive {
public:
    explicit Alive(T* object)
        : m_object(object)
    {
    }

    explicit operator bool() const { return m_object && !m_object->isClosing(); }
    T* operator->() const { return m_object.data(); }

private:
    QPointer<T> m_object;
};

} // namespace kestrolan
