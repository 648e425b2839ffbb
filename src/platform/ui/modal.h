#pragma once

class QWidget;

namespace kardo::ui {

// Shows a window application-modal and runs a loop of its own until the window is closed or
// hidden by the program, as the original forms' ShowModal did; minimising it ends nothing.
void showModal(QWidget* window);

}  // namespace kardo::ui
