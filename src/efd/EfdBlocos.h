#pragma once

#include "efd/EfdCatalogo.h"
#include "efd/EfdLeiaute.h"

#include <QHash>
#include <QString>

// The registers of each block, in a file of their own (Bloco0.cpp, BlocoC.cpp, ...): the
// register tree the profile takes, the hooks the run takes and the block's share of the block 0
// code collection. Their sources are SQL files of the catalogue (sql/<source>.sql).
namespace kardo::efd {

class GeracaoEFD;

QList<No> RegistrosBloco0();
void GanchosBloco0(GeracaoEFD& g);
// 015's first pass over the items for the components of 0210.
QList<No> ColetaBloco0(const Bloco& b0);

QList<No> RegistrosBlocoC();
void GanchosBlocoC(GeracaoEFD& g);
QList<No> ColetaBlocoC(const Bloco& c);

// Blocks D, E, G, H, K and 1 set their trees on the profile of every block's trees and add their
// share of the code collection to it.
void RegistrosBlocoD(Perfil& p);
void GanchosBlocoD(GeracaoEFD& g);

void RegistrosBlocoE(Perfil& p);
void GanchosBlocoE(GeracaoEFD& g);

void RegistrosBloco1(Perfil& p);
void GanchosBloco1(GeracaoEFD& g);

// Blocks G (CIAP), H (inventory) and K (production and stock).
void RegistrosBlocoG(Perfil& p);
void GanchosBlocoG(GeracaoEFD& g);

void RegistrosBlocoH(Perfil& p);
void GanchosBlocoH(GeracaoEFD& g);

void RegistrosBlocoK(Perfil& p);
void GanchosBlocoK(GeracaoEFD& g);
// The share of blocks G, H and K in the block 0 code collection, after their three trees.
void ColetaBlocosGHK(Perfil& p);

// Block 0's lines of the CIAP assets, written when block G has data: 0300 with its 0305 (after
// 0200), or 0500 and 0600 (after 0460).
QList<No> RegistrosCiapBloco0(bool contas);

}  // namespace kardo::efd
