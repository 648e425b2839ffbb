#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// Blocks G (CIAP), H (inventory) and K (production and stock): their sources in the
// catalogue, their nodes in a layout's profile, the hooks of the run, and the saved inventory.
namespace kardo::db {
class Query;
}

namespace kardo::efd {

struct Perfil;
class GeracaoEFD;

void FontesBlocoG(QHash<QString, QString>& catalogo);
void FontesBlocoH(QHash<QString, QString>& catalogo);
void FontesBlocoK(QHash<QString, QString>& catalogo);
// Block 0's lines of the CIAP assets (0300, 0305, 0500, 0600), written when block G has data.
void FontesCiapBloco0(QHash<QString, QString>& catalogo);
struct No;
// 0300 with its 0305 (after 0200), or 0500 and 0600 (after 0460).
QList<No> RegistrosCiapBloco0(bool contas);

// The register tree of the block for the profile's layout (p.versao).
void RegistrosBlocoG(Perfil& p);
void RegistrosBlocoH(Perfil& p);
void RegistrosBlocoK(Perfil& p);
// Their share of the block 0 code collection, after the three trees.
void ColetaBlocosGHK(Perfil& p);

void GanchosBlocoG(GeracaoEFD& g);
void GanchosBlocoH(GeracaoEFD& g);
void GanchosBlocoK(GeracaoEFD& g);

// The window's block H options, as the inventory sources bind them.
struct OpcoesInventario {
    bool geraBlocoH = false;          // "Gerar Bloco H - Inventário Físico"
    QDate dataBase;
    int custo = 0;                    // valuation option 0 to 3
    double sequencialTabelaPreco = 0;
    QString contaContabil;            // the chosen account's code; empty: the configured one
    bool semInativos = true;          // "Não incluir Itens Inativos"
    bool ultimoProcessamento = false; // read the saved inventory instead of the stock
};

// The values the inventory sources bind (data_base, custo, ... empresa).
QHash<QString, QVariant> ValoresInventario(int codigoEmpresa, const OpcoesInventario& o);

// Sets the run's block H options and its pre-pass: the inventory total of the H sources.
void PreparaBlocoH(GeracaoEFD& g, const OpcoesInventario& o);

// The saved inventory of a company and period.
struct ChaveInventario {
    int codigoEmpresa = 0;
    QDate dataInicial;
    QDate dataFinal;
    QDate dataBase;
};

// Opens the inventory query (Q_Inventario of the layout) of the options for the key's company,
// period and base date.
void AbreInventario(db::Query& inventario, const QString& versao, const ChaveInventario& chave,
                    const OpcoesInventario& o);

// Replaces the saved inventory of company and period (every base date) by the rows of the open
// inventory query, or empties it when vazio; in one transaction, so a failure keeps the
// previous inventory whole.
void GravaInventario(const ChaveInventario& chave, db::Query* inventario);

}  // namespace kardo::efd
