#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace kardo::screenshots {

// Saves the window once it is shown and laid out; a modal window may be closed after it.
using Captura = std::function<void(QWidget*)>;

// One screenshot: the PNG's name and the function that builds and shows the window, hands it
// to the capture (from inside its modal loop when it has one) and closes it.
struct Janela {
    QString nome;
    std::function<void(const Captura&)> mostra;
};

// Every window taken, in order. A new window is one more line here.
const std::vector<Janela>& janelas();

}  // namespace kardo::screenshots
