#pragma once

#include "efd/EfdChaves.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// A layout of the EFD ICMS/IPI file as data: its blocks in file order, the register tree of
// each block, the scratch keys a run clears and the sections of its inconsistency report. The
// trees' shapes are the block files'; which registers a layout writes, and how, is the register
// table's (EfdRegistros). One walker writes every block.
namespace kardo::efd {

// Where a parameter of a register's source takes its value.
struct Vinculo {
    enum class Origem {
        Pai,           // a column of the parent register's current row
        Registro0000,  // a column of the 0000 row, open from block 0 to the end
    };
    QString parametro;
    Origem origem = Origem::Pai;
    QString coluna;
};

// A collect action of the block 0 code collection: the value of a column of the source's row
// goes into a scratch key (a text into CARACTER, else a number above 0 into NUMERO; with
// colunaNumero, the pair text and number).
struct Coleta {
    Coleta(QString coluna, Chave chave = Chave::Produtos, bool texto = false, QString colunaNumero = {})
        : coluna(std::move(coluna)), chave(chave), texto(texto), colunaNumero(std::move(colunaNumero))
    {
    }
    QString coluna;
    Chave chave;
    bool texto;
    QString colunaNumero;
};

// One register of a block as its block file shapes it: its source in the SQL catalogue, its
// bindings and hooks and its children, written after each of its rows. The profile fills in
// what the register table gives its layout (N, batch key, condition).
struct No {
    QString registro;  // "0000", "C170"; empty: a node of the walk that writes no line
    QString fonte;     // the catalogue id, "Q_Registro0000"
    bool soPrimeiraLinha = false;
    QList<Vinculo> vinculos;  // besides the run's own values, bound by name
    // A named hook of the run writes the node instead of the walker.
    QString gancho;
    QList<No> filhos;
    // Written only after the parent's first row (C197 after the first C195 of a document).
    bool soAposPrimeiraDoPai = false;
    // A node of the code collection: its rows write nothing and run these actions.
    bool soColeta = false;
    QList<Coleta> coletas;
    // A collection copy whose rows the block's lines take again (its sources read nothing the
    // run writes before the block): the source is read once for both.
    bool linhasDoBloco = false;
    // A named condition of the run for the collection's copy alone: the node is walked only when
    // it holds, and its rows are still those of the block's node (the same batch).
    QString condicaoDaColeta;
    // -- From the register table, for the profile's layout
    // How many columns become fields (N; 0 or less: up to the "#FIM#" column).
    int campos = 0;
    // A named condition of the run; empty: always written.
    QString condicao;
    // A batched child: one query for the whole period with this column, its rows of a key
    // written under each parent row whose column of the same name holds that key (in any order).
    QString chaveLote;
};

// The code collection's copy of a register tree: the nodes that have actions (by register) or
// children with actions, the same sources and bindings, collect actions in place of lines.
No ParaColeta(const No& arvore, const QHash<QString, QList<Coleta>>& acoes);
// The copy with linhasDoBloco on every node.
No ComLinhasDoBloco(No copia);
// The code collection's copy of a register tree whose analytic register also collects the codes
// of 0460 its lines point to, with their notes, where the layout declares the notes' observations
// (the condition "observacoes_0460" on the copy alone: the block's lines take its rows).
No ParaColetaComObservacoes(const No& arvore, QHash<QString, QList<Coleta>> acoes, const QString& analitico);
// The register of a tree by its code; null when absent.
const No* BuscaNo(const QList<No>& nos, const QString& registro);

struct Bloco {
    QChar letra;  // '0', 'B', ... '1'
    // The opening X001: its IND_MOV is fixed in the query ("0" for 0 and E, "1" for B) or
    // comes from the parameter tem_movimento, set by the named hook of the run (0: no data).
    QString movimento;
    QList<No> registros;
    // Block K closes with its own query (Q_RegistroK990) and counter.
    bool fechamentoPorConsulta = false;
    // Registers written before the opening line: 0000 comes before 0001.
    int antesDaAbertura = 0;
    // A named condition of the run; when it fails the file has no such block.
    QString condicao;

    QString abertura() const { return QStringLiteral("Q_Registro") + letra + QStringLiteral("001"); }
    QString fechamento() const { return letra + QStringLiteral("990"); }
};

// The window of a layout: which options it has and how it behaves.
struct OpcoesJanela {
    int largura = 957;
    int altura = 340;
    QString dica = QStringLiteral("Gerar arquivo");  // the hint of "&Gerar Arquivo"
    bool valorUnitario = true;  // the valuation of the inventory and the price table
    bool itensInativos = true;  // "Não incluir Itens Inativos"
    bool contaContabil = true;  // the account of the inventory lines
    // The run first takes the price table typed but not yet taken (valuation by price table): 014.
    bool confereTabelaPreco = false;
    // The edit-items box by its name: "CheckBox1" (005-008) grows the window to 835 x 621 and
    // holds "&Gerar Arquivo" until the inventory is processed; "chkRegistroH010" expands it
    // (ajustaTela) and holds nothing.
    QString caixaEdicao = QStringLiteral("chkRegistroH010");
    // What locks the saved inventory when block H is asked for: the company's block K start at
    // the base date (015-017), the assessment's block K switch (009, 010) or nothing (005-008).
    enum class Trava { Empresa, Apuracao, Nenhuma };
    Trava trava = Trava::Empresa;
    // Shown before "Processamento Concluído!" (006).
    QString aviso;
    // The question that offers the inconsistency report; empty: the layout has no report (002).
    QString perguntaRelatorio = QStringLiteral("O arquivo foi gerado com algumas Inconsistências! Deseja visualizá-las ?");
    // -- The first generation (002 to 004): the height while the inventory grid is shown; the
    // stock items to write selected in the grid (002) or the saved inventory edited (003, 004);
    // the period the layout writes (days before inicio or from fim on are refused, each with its
    // warning; an invalid date: no limit on that side); F3 in the company list and the path (004).
    int alturaInventario = 621;
    bool selecaoInventario = false;
    QDate inicio;
    QDate fim;
    QString avisoAntes;
    QString avisoDepois;
    bool teclaF3 = false;
    // What a product's item code begins with in the saved inventory's grid ("P": 003).
    QString prefixoProduto;
};

// The check before the file: each row's column of the source into the scratch key.
struct Verificacao {
    QString fonte;
    Chave chave;
    QString coluna;
};

// What a profile is besides its registers: the layout it writes, its window, its blocks in
// file order, its company scope and the sections of its inconsistency report.
struct DefinicaoPerfil {
    const char* versao;  // "015", "016", "017"
    const char* classe;  // the window class that writes it
    const char* titulo;  // the window's caption
    const char* blocos = "0BCDEGHK1";
    // The companies of the document checks and of the block sources: the export company
    // alone, or every company of its CNPJ.
    bool grupoCnpj = false;
    // The sections of the inconsistency report after the three common ones.
    bool secaoIntermediador = false;
    bool secaoAgencia = false;
    // The blocks whose sources read the export company alone all the same (the stock of 2.0.x).
    const char* blocosDaEmpresa = "";
    // The variant every source of the layout takes where it has one ("v2": layouts 002 to 010).
    const char* variante = "";
    // The companies of the run are the window's list (scratch key 1: 002 to 004), not the
    // export company's scope; these layouts have a window of their own.
    bool listaEmpresas = false;
    // Cleared at the start of every run, and the checks before the file; empty: those of 013 to 017
    // (the checks: unless the companies are the window's list).
    QList<Chave> chavesLimpas = {};
    QList<Verificacao> verificacoes = {};
    // The condition of block K (009: only when the assessment asks for it).
    const char* condicaoBlocoK = "";
    OpcoesJanela janela = {};
};

struct Perfil {
    QString versao;
    QString classe;
    QString titulo;
    bool grupoCnpj = false;
    QString blocosDaEmpresa;
    bool listaEmpresas = false;
    // The variant of a source this layout takes (by source id), where it rewrites the whole source.
    QHash<QString, QString> variantes;
    QList<Bloco> blocos;
    // The block 0 code collection, walked before 0150 (the hook "coleta_codigos"): each block
    // that writes participants, units or items adds its trees with ParaColeta.
    QList<No> coleta;
    // Cleared at the start of every run, in this order.
    QList<Chave> chavesLimpas;
    // The checks before the file, in this order.
    QList<Verificacao> verificacoes;
    // The sources that fill the session's work tables the blocks read, run before the blocks.
    QStringList preenchimentos;
    bool secaoIntermediador = false;
    bool secaoAgencia = false;
    // The variant of every source that has one (besides those of variantes); empty: the sources'
    // own templates.
    QString variante;
    OpcoesJanela janela;

    const Bloco* bloco(QChar letra) const;
    Bloco* bloco(QChar letra);
    // Whether the layout writes the register (its checks before the file follow it).
    bool escreve(const QString& registro) const;
};

// The profile of a definition: of every block's trees, the registers the register table gives
// its layout, with their N, batch keys, conditions and source variants.
Perfil MontaPerfil(const DefinicaoPerfil& definicao);
// Every block's trees as the block files shape them, for every layout, before a profile takes
// its registers.
const Perfil& ArvoresEFD();
// The profile of a layout code; null for a code these windows do not write.
const Perfil* PerfilEFD(const QString& versao);
QStringList VersoesEFD();
// The sources a run of the profile opens: its trees, code collection, openings and closings, the
// frame's and block 0's own statements and the checks.
QStringList FontesDoPerfil(const Perfil& perfil);

}  // namespace kardo::efd
