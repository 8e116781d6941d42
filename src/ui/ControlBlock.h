#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace orvane::ui {

// Disables the given controls while it lives and gives each its former state back at the end,
// so that a background run blocks exactly what would conflict with it. Controls deleted in the
// meantime are skipped.
class ControlBlock {
  public:
    explicit ControlBlock(const std::vector<QWidget*>& controls) {
        for (QWidget* w : controls) {
            if (w == nullptr) continue;
            before_.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
    }
    ~ControlBlock() {
        for (auto& [widget, enabled] : before_) {
            if (widget) widget->setEnabled(enabled);
        }
    }
    ControlBlock(const ControlBlock&) = delete;
    ControlBlock& operator=(const ControlBlock&) = delete;

  private:
    std::vector<std::pair<QPointer<QWidget>, bool>> before_;
};

}  // namespace orvane::ui
