#pragma once

#include <QString>
#include <QStringList>

// The SQL of every source of the EFD run of layouts 015 to 017: one template per source, with
// layout guards as comments, expanded for one layout before it is prepared.
//
//   /*@ge 016*/ ... /*@end*/   kept for layouts 016 and later
//   /*@lt 016*/ ... /*@end*/   kept for layouts before 016
//   /*@eq 016*/ ... /*@end*/   kept for layout 016 only
//   /*@versao*/                the layout code as a literal ('017')
//   /*@empresas*/              the companies of the layout's scope: a list the export company's
//                              code (codigo_empresa) selects, alone or with its CNPJ group
//
// Guards do not nest. A test writes every expanded (layout, source) pair into a snapshot folder.
namespace kardo::efd {

QStringList FontesEFD();
// The template of a source; raises for an id the catalogue does not hold.
QString ModeloFonte(const QString& id);
QString ExpandeModelo(const QString& modelo, const QString& versao);
// A source of its own under an id (a layout's rewrite of a whole source, or a test's); an empty
// template removes it again.
void DefineFonte(const QString& id, const QString& modelo);
QString ExpandeFonte(const QString& id, const QString& versao);

}  // namespace kardo::efd
