#include "platform/core/clock.h"

namespace kardo {

namespace {

std::function<QDateTime()>& relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

}  // namespace

QDateTime agoraLocal() { return relogio() ? relogio()() : QDateTime::currentDateTime(); }

void setRelogioLocal(std::function<QDateTime()> r) { relogio() = std::move(r); }

}  // namespace kardo
