#pragma once

#include "efd/current/EfdLeiaute.h"

#include <QHash>
#include <QString>

// The registers of each block, in a file of their own (Bloco0.cpp, BlocoC.cpp, ...): the
// register tree the profile takes, the sources the catalogue takes, the hooks the run takes,
// and the block's share of the block 0 code collection.
namespace kardo::efd {

class GeracaoEFD;
using Catalogo = QHash<QString, QString>;

QList<No> RegistrosBloco0();
void FontesBloco0(Catalogo& c);
void GanchosBloco0(GeracaoEFD& g);

QList<No> RegistrosBlocoC();
void FontesBlocoC(Catalogo& c);
void GanchosBlocoC(GeracaoEFD& g);
QList<No> ColetaBlocoC(const Bloco& c);

}  // namespace kardo::efd
