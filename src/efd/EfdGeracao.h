#pragma once

#include "efd/EfdLeiaute.h"
#include "platform/core/errors.h"
#include "platform/textfile/return_file.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace kardo::db {
class Query;
}

namespace kardo::efd {

struct ParametrosEFD {
    int codigoEmpresa = 0;
    int idApuracao = 0;
    QDate dataInicial;
    QDate dataFinal;
    QString caminhoArquivo;  // trimmed
    int finalidade = 0;      // COD_FIN: 0 original, 1 substitute
};

// The exercise check found no accountant row for the assessment: the run stops before block 0.
class SemExercicio : public Error {
public:
    SemExercicio();
};

// Fills the session's work tables of the profile (Perfil::preenchimentos) for the values the
// sources bind by name; each replaces what the session's run before left.
void PreencheTabelasDeTrabalho(const Perfil& perfil, const QVariantMap& valores);

// One generation run of the EFD file of a layout: the checks before the file, the blocks by
// the profile, block 9 and the counts. No widgets: the export window shows the messages and
// the report. The file is written beside the target under a temporary name of the run's own,
// with the target locked against a second run, and takes the target's name only once block 9 is
// written; a failed run removes it and leaves the target as it was.
class GeracaoEFD {
public:
    GeracaoEFD(const Perfil& perfil, ParametrosEFD parametros);
    ~GeracaoEFD();
    GeracaoEFD(const GeracaoEFD&) = delete;
    GeracaoEFD& operator=(const GeracaoEFD&) = delete;

    // Steps 2 to 9 of the run; raises on any failure.
    void Executa();

    // -- What the windows and the block registers hook in
    // The block H pre-pass (before block 0); nothing by default.
    std::function<void(GeracaoEFD&)> preBlocoH;
    // tem_movimento of a block's opening line, by the block's movement name; 0 when none.
    QHash<QString, std::function<int(GeracaoEFD&)>> movimentos;
    QHash<QString, std::function<bool(GeracaoEFD&)>> condicoes;
    QHash<QString, std::function<void(GeracaoEFD&, const No&, db::Query*)>> ganchos;
    // The blocks' own checks before the file, after the common ones.
    QList<std::function<void(GeracaoEFD&)>> verificacoes;
    // Each row's number column of the source into the scratch key (the report's lists).
    void listaNaChave(const QString& fonte, Chave chave, const QString& coluna);

    // -- The frame every register writes through
    // The current row of the source as one line of the register (N fields).
    void escreveLinha(const QString& registro, db::Query& fonte, int campos);
    // A line of the register from values (REG first) that no query row holds, with the same
    // formatting and separators (a line composed by a hook, block 9).
    void escreveLinha(const QString& registro, const QStringList& valores);
    // "|code|value|", built by the run (the closing lines and the last lines of block 9).
    void escreveLinhaCodigo(const QString& registro, qint64 valor);
    // A value the sources bind by name, besides the run's own (the window's block H options).
    void defineValor(const QString& nome, const QVariant& valor) { valores_.insert(nome.toLower(), valor); }
    // The source of the catalogue for this layout, prepared once per run; parameters bound by
    // name from the run's values before each opening.
    db::Query& fonte(const QString& id);
    // The node's source bound as the walker binds it (its bindings, the 0000 row, the run's
    // values) and opened; for hooks that look at a source before its lines are written.
    db::Query& abre(const No& no, db::Query* pai = nullptr);
    // The 0000 row, open from block 0 to the end of the run.
    db::Query& registro0000();
    void IncluirClausulaIN(Chave chave, const QString& caracter, qint64 numero);
    // The node's own rows and children, as the walker writes them without the node's hook.
    void escreveRegistros(const No& no, db::Query* pai);
    // The profile's code collection (the hook "coleta_codigos" of block 0).
    void coletaCodigos();
    // Whether the node's source has a row for the run's values; asked once per source and run.
    bool temLinhas(const No& no);

    qint64 contador(const QString& registro) const;
    int linhasBloco() const { return linhasBloco_; }
    int linhasArquivo() const { return linhasArquivo_; }
    // The inventory total of block H in cents, from the pre-pass.
    qint64 totalBlocoH = 0;
    const Perfil& perfil() const { return perfil_; }
    const ParametrosEFD& parametros() const { return parametros_; }
    // The values every source may bind by name (codigo_empresa, id_apuracao_icms, data_inicial,
    // data_final, codigo_finalidade).
    const QVariantMap& valores() const { return valores_; }
    // What the run has to tell besides its outcome (the file's notice); empty when nothing.
    QString aviso() const { return arquivo_ ? arquivo_->notice() : QString(); }

private:
    void verificaDocumentos();
    void verificaExercicio();
    // Whether the named condition holds; an empty name always does.
    bool cumpre(const QString& condicao);
    void escreveBloco(const Bloco& bloco);
    void escreveNo(const No& no, db::Query* pai);
    void escreveLote(const No& no, db::Query& pai);
    void escreveFilhos(const No& no, db::Query& linha, bool primeira);
    void executaColetas(const No& no, db::Query& linha);
    void vincula(db::Query& q, const No* no, db::Query* pai);
    void registraContagens(const No& no, QSet<QString>& feitos);
    void registraContagem(const QString& registro);
    void escreveBloco9();

    const Perfil& perfil_;
    ParametrosEFD parametros_;
    QVariantMap valores_;
    std::unique_ptr<ReturnFile> arquivo_;  // from the start of a run
    std::map<QString, qint64> contadores_;
    int linhasBloco_ = 0;
    int linhasArquivo_ = 0;
    std::map<QString, std::unique_ptr<db::Query>> fontes_;
    std::map<QString, bool> existe_;  // the sources asked for a first row, and the answer
    // A batched child's query for the whole period and its rows by key; where the parent's key
    // column was found.
    struct Lote {
        std::unique_ptr<db::Query> consulta;
        QHash<QString, QList<int>> linhas;
        int colunaPai = -1;
        bool texto = false;  // keys are the parents' texts, not whole numbers
    };
    std::map<QString, Lote> lotes_;  // by source
    std::map<const Coleta*, int> colunasColeta_;  // where each collect action's column was found
    // The sources whose rows, read by the collection, wait for the block's lines.
    std::set<QString> guardadas_;
    // The codes the collection listed under their keys, as "key|code".
    QSet<QString> listados_;
    std::unique_ptr<db::Query> insereClausula_;  // the run's insert into the scratch table
};

}  // namespace kardo::efd
