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
// The complementary-text codes (0450 remarks, 0460 book observations) two ids of the file
// share: neither block 0 nor the lines pointing to them write them.
QString CodigosRepetidos0450();
QString CodigosRepetidos0460();

QList<No> RegistrosBlocoC();
void FontesBlocoC(Catalogo& c);
void GanchosBlocoC(GeracaoEFD& g);
QList<No> ColetaBlocoC(const Bloco& c);

}  // namespace kardo::efd
