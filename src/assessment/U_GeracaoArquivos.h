#pragma once

#include "assessment/U_FabricaExportacao.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class QLineEdit;
class QWidget;

namespace kardo::db {
class Query;
}

// What the file launch takes of the assessment window: the window itself (the owner of the
// export windows that take one), the assessment row it edits and the list's company row, the
// path field of each kind's tab and the window's save of the row.
class TJanelaArquivos {
public:
    virtual QWidget* janela() = 0;
    virtual kardo::db::Query& linha() = 0;
    virtual kardo::db::Query& empresa() const = 0;
    virtual QLineEdit* campoCaminho(const QString& tipo) const = 0;
    virtual void gravaLinha() = 0;

protected:
    ~TJanelaArquivos() = default;
};

// The file launch of the assessment window's "Arquivos" tabs: the checks of each kind, the
// export window that the period selects (created through the factory), and the generation
// records on the assessment row. Stamps and the stored file are written only for a window that
// reports "generated", as plain updates of those columns in one transaction; the row is then
// read again.
class TGeracaoArquivos {
public:
    explicit TGeracaoArquivos(TJanelaArquivos& janela);

    // The generate buttons of the tabs.
    void GeraEFD();
    void GeraSintegra();
    void GeraGIA();
    void GeraDMA();
    void GeraDIME();
    void GeraPGVAT();
    void GeraDIEF();
    // The path buttons: the save dialog with the kind's proposed name, into the tab's path field.
    void EscolheCaminho(const QString& tipo);

    struct ResultadoEFD {
        kardo::arquivos::ResultadoGeracao resultado = kardo::arquivos::ResultadoGeracao::NaoGerado;
        std::optional<QVariant> contaContabil;  // the account the layout 008/009 window holds
    };
    // Starts the EFD window of the layout; the refusals (company, path, a code without window)
    // return "not run".
    ResultadoEFD GerenciarExportacaoEFD(int idApuracao, int codigoEmpresa, const QString& caminhoArquivo,
                                        const QString& versaoEFD, const QDate& dataInicial, const QDate& dataFinal,
                                        int geraBloco1010);
    kardo::arquivos::ResultadoGeracao GerenciarExportacaoPGVAT(int idApuracao, int codigoEmpresa,
                                                               const QString& caminhoArquivo, const QString& versaoPGVAT,
                                                               const QDate& dataInicial, const QDate& dataFinal);
    // Records a generated file through the server: the stamps of the kind, and the file at the
    // path in the kind's column ("EFD", "GIA", "SINTEGRA", "PGVAT", "DIEF"; other kinds store
    // nothing; no file there keeps the stored one); with an account, sets CODIGO_CONTA_CONTABIL.
    void GravaArquivoGerado(int idApuracao, const QString& caminhoArquivo, const QString& tipo,
                            const std::optional<QVariant>& contaContabil = std::nullopt);

private:
    class Lancamento;

    void geraDeclaracao(const QString& tipo, const QString& classe, bool mostra);
    void exigeFechada(const QString& tipo);
    void exigeCaminho(const QString& tipo, const QString& mensagem);
    // Posts and applies a pending change of the row before a writer starts.
    void aplicaPendente();
    void exigeOrdensProducaoFechadas();
    void exigeEmailContador();
    kardo::arquivos::ParametrosExportacao parametros(const QString& tipo, QWidget* owner) const;
    std::unique_ptr<kardo::arquivos::JanelaExportacao> cria(const QString& classe,
                                                            const kardo::arquivos::ParametrosExportacao& p,
                                                            const QString& oque) const;
    // The stamps of the kind and its file, for a "generated" outcome only.
    void registra(kardo::arquivos::ResultadoGeracao resultado, const QString& tipo, const QString& caminhoArquivo,
                  const std::optional<QVariant>& contaContabil = std::nullopt);
    void releLinha();

    TJanelaArquivos& janela_;
};

namespace kardo::arquivos {

// The generation stamps of the kind (the session's user, the server's clock) and, when given,
// the file's bytes in its column, through the server's function; in the caller's transaction.
void GravaGeracao(int idApuracao, const QString& tipo, const QVariant& arquivo);

// The open production orders of the period (Q_ValidaOps) as "id-DD/MM/YYYY", joined with ", ";
// ten at most, followed by " e mais ..."; empty when none.
QString ListaOrdensProducaoAbertas(int codigoEmpresa, const QDate& dataInicial, const QDate& dataFinal,
                                   const QDate& data);

}  // namespace kardo::arquivos
