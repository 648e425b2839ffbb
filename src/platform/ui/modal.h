#pragma once

class QWidget;

namespace kardo::ui {

// Shows a window application-modal and runs a loop of its own until the window is closed or
// hidden, as the original forms' ShowModal did.
void showModal(QWidget* window);

}  // namespace kardo::ui
