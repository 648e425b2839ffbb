#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kardo::test {

// What a run left beside its target: the files named "<target>.*" (its lock, a temporary file).
inline QStringList deixadosAoLado(const QString& alvo)
{
    const QFileInfo f(alvo);
    return QDir(f.path()).entryList({f.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

}  // namespace kardo::test
