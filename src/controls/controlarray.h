#pragma once
// Control arrays: several controls of one window that share one name and
// are told apart by their index. Each array has a small class of its own,
// derived from the Qt control, whose members carry their `Index` from the
// moment they are constructed. The window enters a member under the array's
// name and its index and finds it again by both.
#include "controls/separator.h"
#include <QFrame>
#include <QLabel>
#include <QtGlobal>

template <class Base> class ControlArrayMember : public Base {
public:
    // The member's number within its array: an identifier, not a position.
    qint64 Index() const { return m_index; }

protected:
    // Sets the index first, then builds the plain control.
    explicit ControlArrayMember(qint64 index, QWidget* parent = nullptr)
        : Base(parent)
        , m_index(index)
    {
    }

private:
    const qint64 m_index;
};

// The main window's field captions, each at the left of its field.
class lblUIMember : public ControlArrayMember<QLabel> {
    Q_OBJECT
    Q_PROPERTY(qint64 Index READ Index CONSTANT)
public:
    explicit lblUIMember(qint64 index, QWidget* parent = nullptr)
        : ControlArrayMember<QLabel>(index, parent)
    {
    }
};

// The main window's bold section headings.
class lblCategoryMember : public ControlArrayMember<QLabel> {
    Q_OBJECT
    Q_PROPERTY(qint64 Index READ Index CONSTANT)
public:
    explicit lblCategoryMember(qint64 index, QWidget* parent = nullptr)
        : ControlArrayMember<QLabel>(index, parent)
    {
    }
};

// The divider lines across the sidebar's pages.
class sepSidebarMember : public ControlArrayMember<Separator> {
    Q_OBJECT
    Q_PROPERTY(qint64 Index READ Index CONSTANT)
public:
    explicit sepSidebarMember(qint64 index, QWidget* parent = nullptr)
        : ControlArrayMember<Separator>(index, parent)
    {
    }
};
