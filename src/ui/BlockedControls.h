#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace orvane::ui {

// Disables controls for the time of a piece of work, then puts each back as it was: one that was
// enabled is enabled again, one that was disabled before stays disabled. Restores on destruction
// or on restore(); move-only, so that a window that keeps the controls blocked beyond the scope
// (a folder watch after a batch run) moves the guard into a member. A control deleted meanwhile
// is skipped.
class BlockedControls {
  public:
    BlockedControls() = default;
    explicit BlockedControls(const std::vector<QWidget*>& controls) {
        for (QWidget* w : controls) {
            before_.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
    }
    ~BlockedControls() { restore(); }
    BlockedControls(BlockedControls&& other) noexcept : before_(std::exchange(other.before_, {})) {}
    BlockedControls& operator=(BlockedControls&& other) noexcept {
        if (this != &other) {
            restore();
            before_ = std::exchange(other.before_, {});
        }
        return *this;
    }
    BlockedControls(const BlockedControls&) = delete;
    BlockedControls& operator=(const BlockedControls&) = delete;

    // Puts the controls back now; nothing is left to restore afterwards.
    void restore() {
        for (auto& [widget, enabled] : before_) {
            if (widget) widget->setEnabled(enabled);
        }
        before_.clear();
    }

  private:
    std::vector<std::pair<QPointer<QWidget>, bool>> before_;
};

}  // namespace orvane::ui
