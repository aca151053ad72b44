// A guarded pointer to a document window's frame. Held as a plain object and
// cast on every use: a frame being destroyed is, past its own destructor, no
// longer a sub-window (its menus and children go later and may move the
// focus, which runs the program's handlers), so it then reads as none.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

namespace pz {

class SubWindowPointer {
  public:
    SubWindowPointer() = default;
    SubWindowPointer(QMdiSubWindow* frame) : frame_(frame) {} // NOLINT: stands for the pointer
    QMdiSubWindow* data() const { return qobject_cast<QMdiSubWindow*>(frame_.data()); }
    operator QMdiSubWindow*() const { return data(); } // NOLINT: stands for the pointer
    QMdiSubWindow* operator->() const { return data(); }

  private:
    QPointer<QObject> frame_;
};

} // namespace pz
