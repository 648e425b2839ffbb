#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The SQL of every source of the EFD run: one template per source, with layout guards as
// comments, expanded for one profile before it is prepared. A source is a file of the build,
// src/efd/sql/<source>.sql (a variant: <source>.<variant>.sql), plain SQL whose comment lines
// ("-- ...") stay out of the statement; the fragments several sources share are in
// src/efd/sql/fragmentos/<name>.sql (a fragment may include fragments that include none).
//
//   /*@in 016-017*/ ... /*@end*/   kept for layouts 016 to 017 (one layout: /*@in 016-016*/)
//   :ate_015, :desde_016           a condition of the layout, written as TRUE or FALSE: up to
//                                  015, from 016 on
//   /*@inclui nome*/               the text of the fragment "nome" (one level down at most)
//   /*@periodo V.DATA_EMISSAO*/    the day column within the run's period (data_inicial to
//                                  data_final, whole days)
//   /*@versao*/                    the layout code as a literal ('017')
//   /*@chave produtos*/            the number of a named scratch key (EfdChaves.h)
//   /*@empresas*/                  the companies of the profile's scope: a list the export
//                                  company's code (codigo_empresa) selects, alone or with its
//                                  CNPJ group; 002 to 004: the window's list (key 1)
//
// Guards do not nest; a marker the expander does not know raises. A layout that rewrites a whole
// source takes a variant of it: a template of its own under (source, variant), chosen by the
// profile. A test keeps every distinct expansion of every (layout, source) pair in a snapshot
// folder.
namespace kardo::efd {

struct Perfil;
QStringList FontesEFD();
// The template of a source (of a variant of it); raises for an id the catalogue does not hold.
QString ModeloFonte(const QString& id, const QString& variante = {});
// Whether the catalogue holds a template of the source in that variant.
bool TemModelo(const QString& id, const QString& variante);
// Raises on a guard that is not closed, nested or whose range is not "NNN-NNN".
QString ExpandeModelo(const QString& modelo, const Perfil& perfil);
// A test's own source under an id the catalogue does not hold; an empty template removes it.
void DefineFonte(const QString& id, const QString& modelo);
// The source in the variant the profile takes (its row's, else the profile's own where the source
// has one), expanded for it.
QString ExpandeFonte(const QString& id, const Perfil& perfil);

}  // namespace kardo::efd
