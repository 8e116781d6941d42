#pragma once

class QApplication;

namespace orvane::ui {

// Draws a clear frame in the highlight colour around whichever control has the keyboard focus,
// in every window of `app`, whatever the platform style draws of its own: so that Enter and
// Space visibly act on the control they will press.
void showFocusFrames(QApplication& app);

}  // namespace orvane::ui
