#pragma once

#include <QDateTime>
#include <functional>

namespace kardo {

// The local clock; tests put a fixed one in its place.
QDateTime agoraLocal();
void setRelogioLocal(std::function<QDateTime()> relogio);  // empty restores the real clock

}  // namespace kardo
