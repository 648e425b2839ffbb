#pragma once

#include <QHash>
#include <QString>

// The registers of the blocks after block C: their sources in the catalogue, their nodes in a
// layout's profile and the hooks of the run they need.
namespace kardo::efd {

struct Perfil;
class GeracaoEFD;

void FontesBlocoD(QHash<QString, QString>& catalogo);
void FontesBlocoE(QHash<QString, QString>& catalogo);
void FontesBloco1(QHash<QString, QString>& catalogo);

// The register tree of the block for the profile's layout (p.versao).
void RegistrosBlocoD(Perfil& p);
void RegistrosBlocoE(Perfil& p);
void RegistrosBloco1(Perfil& p);

void GanchosBlocoD(GeracaoEFD& g);
void GanchosBlocoE(GeracaoEFD& g);
void GanchosBloco1(GeracaoEFD& g);

}  // namespace kardo::efd
