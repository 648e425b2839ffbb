#include "book_parameters/U_DetalhesDIEF.h"

#include "book_parameters/U_ParametroLivrosDetalhe.h"
#include "frame/U_KARDO.h"
#include "frame/U_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/i18n/lang_component.h"
#include "platform/ui/application.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using kardo::db::Query;
namespace ui = kardo::ui;

namespace {

// What tells an expense line from a stock line.
struct Nomes {
    const char* objeto;
    const char* titulo;
    const char* rotulo;
    const char* tabelaLinhas;
    const char* chaveLinha;
    const char* sequenciaLinha;
    const char* codigo;
    const char* descricao;
    const char* visao;
    const char* colunaVisao;
    const char* tabelaContas;
    const char* chaveConta;
    const char* sequenciaConta;
    const char* filtroContas;  // the eligible accounts of the company
    const char* duplicado;
    const char* semCodigo;
    const char* dicaInclui;
    const char* dicaExclui;
};

const Nomes& nomes(TTipoDIEF tipo)
{
    static const Nomes despesa{
        "F_DespesaDIEF_Detalhes", "Detalhes Despesas DIEF", "Despesa", "PARAMETROS_DESPESAS_DIEF",
        "ID_PARAMETROS_DESPESAS_DIEF", "SQ_PARAMETROS_DESPESAS_DIEF", "CODIGO_DESPESA_DIEF", "DESC_DESPESA",
        "KARDO_FIS.V_DESPESAS_DIEF", "Despesa", "DESPESAS_CONTAS_DIEF", "ID_DESPESAS_CONTA_DIEF",
        "SQ_DESPESAS_CONTAS_DIEF", "GRUPO_CONTAS = '04' AND TIPO_CLASSIFICACAO IN ('D', 'C')",
        "Já existe uma despesa cadastrada para esse código. Por Favor, verifique!",
        "Código de Despesa não encontrado. Por favor, verifique!", "Inclui Conta Ativa", "Excluir Conta"};
    static const Nomes estoque{
        "F_EstoqueDIEF_Detalhes", "Detalhes Estoque DIEF", "Estoque", "PARAMETROS_ESTOQUE_DIEF",
        "ID_PARAMETROS_ESTOQUE_DIEF", "SQ_PARAMETROS_ESTOQUE_DIEF", "CODIGO_ESTOQUE_DIEF", "DESC_ESTOQUE",
        "KARDO_FIS.V_ESTOQUE_DIEF", "Estoque", "ESTOQUE_CONTAS_DIEF", "ID_ESTOQUE_CONTAS_DIEF", "SQ_ESTOQUE_CONTAS_DIEF",
        "GRUPO_CONTAS = '01' AND TIPO_CLASSIFICACAO = 'A'",
        "Já existe uma estoque cadastrada para esse código. Por Favor, verifique!",
        "Código do Estoque não encontrado. Por favor, verifique!", "Incluir Conta Ativa", "Exclui Conta Ativa"};
    return tipo == TTipoDIEF::Despesa ? despesa : estoque;
}

QString s(const char* texto) { return QString::fromUtf8(texto); }


}  // namespace

QString TipoContasDIEF(TTipoDIEF tipo)
{
    return tipo == TTipoDIEF::Despesa ? QStringLiteral("Q_Conta_Contabil_Despesa") : QStringLiteral("Q_Conta_Contabil_Estoque");
}

kardo::TDefinicaoLista DefinicaoLinhasDIEF(TTipoDIEF tipo)
{
    const Nomes& n = nomes(tipo);
    kardo::TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.") + s(n.tabelaLinhas);
    d.chave = s(n.chaveLinha);
    d.sequencia = QStringLiteral("KARDO_FIS.") + s(n.sequenciaLinha);
    d.colunasInsercao = {QStringLiteral("ID_PARAMETROS"), s(n.codigo)};
    d.colunasAlteracao = {s(n.codigo)};
    d.consulta = {QStringLiteral("SELECT L.%1, L.ID_PARAMETROS, L.%2, V.\"%3\" AS %4")
                      .arg(s(n.chaveLinha), s(n.codigo), s(n.colunaVisao), s(n.descricao)),
                  QStringLiteral("  FROM ") + d.tabela + QStringLiteral(" L"),
                  QStringLiteral("  JOIN KARDO_FIS.PARAMETRO_LIVROS PL ON PL.ID_PARAMETRO_LIVRO = L.ID_PARAMETROS"),
                  QStringLiteral("  LEFT JOIN %1 V ON V.ID = L.%2").arg(s(n.visao), s(n.codigo)),
                  QStringLiteral(" WHERE PL.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                  QStringLiteral(" ORDER BY L.") + s(n.codigo)};
    return d;
}

kardo::TDefinicaoLista DefinicaoContasDIEF(TTipoDIEF tipo)
{
    const Nomes& n = nomes(tipo);
    kardo::TDefinicaoLista d;
    d.tabela = QStringLiteral("KARDO_FIS.") + s(n.tabelaContas);
    d.chave = s(n.chaveConta);
    d.sequencia = QStringLiteral("KARDO_FIS.") + s(n.sequenciaConta);
    d.colunasInsercao = {s(n.chaveLinha), QStringLiteral("CODIGO_CONTA_CONTABIL")};
    d.consulta = {QStringLiteral("SELECT C.%1, C.%2, C.CODIGO_CONTA_CONTABIL, CC.CONTA, CC.CLASSIFICACAO, CC.DESCRICAO")
                      .arg(s(n.chaveConta), s(n.chaveLinha)),
                  QStringLiteral("  FROM ") + d.tabela + QStringLiteral(" C"),
                  QStringLiteral("  JOIN KARDO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL"),
                  QStringLiteral(" WHERE C.%1 = :%1").arg(s(n.chaveLinha)),
                  QStringLiteral(" ORDER BY C.CODIGO_CONTA_CONTABIL")};
    d.exibicao = {QStringLiteral("SELECT CONTA, CLASSIFICACAO, DESCRICAO FROM KARDO_FIS.CONTA_CONTABIL"),
                  QStringLiteral(" WHERE CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL")};
    return d;
}

void ValidaLinhaDIEF(TTipoDIEF tipo, kardo::TListaParametro& linhas)
{
    linhas.validaLinha = [tipo, &linhas](Query& q) {
        if (q.state() != Query::State::Insert) return;
        const Nomes& n = nomes(tipo);
        const kardo::db::Field codigo = q.fieldByName(s(n.codigo));
        if (linhas.Contem(s(n.codigo), codigo.value(), q.fieldByName(s(n.chaveLinha)).value()))
            kardo::ParametroRecusado(s(n.duplicado));
        if (codigo.asString().trimmed().isEmpty()) kardo::ParametroRecusado(QStringLiteral("Conta Contábil não informada!"));
    };
}

std::unique_ptr<TF_LinhaDIEF_Detalhes> CriaEditorDIEF(TTipoDIEF tipo, QWidget* owner)
{
    if (tipo == TTipoDIEF::Despesa) return std::make_unique<TF_DespesaDIEF_Detalhes>(owner);
    return std::make_unique<TF_EstoqueDIEF_Detalhes>(owner);
}

TF_LinhaDIEF_Detalhes::TF_LinhaDIEF_Detalhes(TTipoDIEF tipo, QWidget* owner) : TF_DetalheLista(owner), Tipo(tipo)
{
    const Nomes& n = nomes(tipo);
    setObjectName(s(n.objeto));
    setWindowTitle(s(n.titulo));

    CriaLinhaCodigo(s(n.rotulo), s(n.codigo), s(n.descricao), edtCodigo, btnPesquisa, edtDescricao);
    gbContas = CriaGrupoGrade(QStringLiteral("Contas Contábeis"), grdContas, btnIncluiConta, s(n.dicaInclui),
                              btnExcluiConta, s(n.dicaExclui));
    const bool despesa = tipo == TTipoDIEF::Despesa;
    grdContas->addColumn(despesa ? QStringLiteral("CONTA") : QStringLiteral("CODIGO_CONTA_CONTABIL"),
                         despesa ? QStringLiteral("Código Conta") : QStringLiteral("Código"), 90);
    grdContas->addColumn(QStringLiteral("CLASSIFICACAO"), QStringLiteral("Classificação"), 110);
    grdContas->addColumn(QStringLiteral("DESCRICAO"), despesa ? QStringLiteral("Descrição da Conta") : QStringLiteral("Descrição"), 260);

    connect(btnPesquisa, &QToolButton::clicked, this, ui::guarded([this](bool) { btnPesquisaClick(); }));
    connect(btnIncluiConta, &QToolButton::clicked, this, ui::guarded([this](bool) { btnIncluiContaClick(); }));
    connect(btnExcluiConta, &QToolButton::clicked, this, ui::guarded([this](bool) { btnExcluiContaClick(); }));
    setOnExit(edtCodigo, [this](QWidget*) { edtCodigoExit(); });
    siLang_F_DetailGrid5->translate();
    resize(620, 380);
}

kardo::TListaParametro& TF_LinhaDIEF_Detalhes::Linhas() const
{
    return Tipo == TTipoDIEF::Despesa ? *F_ParametroLivrosDetalhe->DespesasDIEF.lista
                                      : *F_ParametroLivrosDetalhe->EstoqueDIEF.lista;
}

kardo::TListaParametro* TF_LinhaDIEF_Detalhes::Q_Conta_Contabil()
{
    if (!MainTable || !MainTable->active()) return nullptr;
    const QVariant chave = MainTable->fieldByName(s(nomes(Tipo).chaveLinha)).value();
    if (chave.isNull()) return nullptr;
    return &F_ParametroLivrosDetalhe->ListaFilha(TipoContasDIEF(Tipo), chave);
}

void TF_LinhaDIEF_Detalhes::ModoInclusao()
{
    btnPesquisa->setEnabled(true);
    edtCodigo->setReadOnly(false);
    B_Grava->setEnabled(true);
    Grava1->setEnabled(true);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
}

void TF_LinhaDIEF_Detalhes::ModoAlteracao()
{
    btnIncluiConta->setEnabled(true);
    btnExcluiConta->setEnabled(true);
    btnPesquisa->setEnabled(false);
    edtCodigo->setReadOnly(true);
    B_Grava->setEnabled(false);
    Grava1->setEnabled(false);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
}

void TF_LinhaDIEF_Detalhes::FormShow()
{
    TF_DetalheLista::FormShow();
    kardo::TListaParametro* contas = Q_Conta_Contabil();
    grdContas->setDataSource(contas ? contas->DataSource : nullptr);
}

void TF_LinhaDIEF_Detalhes::btnPesquisaClick()
{
    const Nomes& n = nomes(Tipo);
    const QVariant codigo = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ID AS \"Código\", \"%1\" AS \"Descrição\" FROM %2 WHERE 1 = 1")
                .arg(s(n.colunaVisao), s(n.visao)) +
            kardo::ExcluiValores(QStringLiteral("ID"), kardo::ValoresDaColuna(*Linhas().Query, s(n.codigo))),
        1, 2, 1, kardo::pgWordSearch, {});
    if (codigo.isNull() || !MainTable) return;
    if (!kardo::EmEdicao(MainTable)) MainTable->edit();
    MainTable->fieldByName(s(n.codigo)).setValue(codigo);
    edtCodigoExit();
}

void TF_LinhaDIEF_Detalhes::edtCodigoExit()
{
    const Nomes& n = nomes(Tipo);
    if (!MainTable || edtCodigo->text().trimmed().isEmpty()) return;
    const QVariant descricao = kardo::BuscaValor(s(n.visao), QStringLiteral("\"%1\"").arg(s(n.colunaVisao)),
                                                 QStringLiteral("ID"), edtCodigo->text().trimmed());
    if (!kardo::EmEdicao(MainTable)) MainTable->edit();
    if (descricao.isNull() && Tipo == TTipoDIEF::Despesa) {
        MainTable->fieldByName(s(n.codigo)).clear();
        MainTable->fieldByName(s(n.descricao)).clear();
        kardo::ParametroRecusado(QStringLiteral("Código de Despesa não encontrado!"), edtCodigo);
    }
    MainTable->fieldByName(s(n.descricao)).setValue(descricao);
}

void TF_LinhaDIEF_Detalhes::TestaCodigo()
{
    if (Tipo != TTipoDIEF::Despesa || !MainTable) return;
    const QString texto = edtCodigo->text().trimmed();
    if (MainTable->fieldByName(QStringLiteral("DESC_DESPESA")).asString().isEmpty() && !texto.isEmpty()) {
        if (!kardo::EmEdicao(MainTable)) MainTable->edit();
        MainTable->fieldByName(QStringLiteral("CODIGO_DESPESA_DIEF")).setValue(texto);
        edtCodigoExit();
    }
    if (texto.isEmpty()) kardo::ParametroAdvertido(QStringLiteral("Código de Despesa não informado!"), edtCodigo);
}

void TF_LinhaDIEF_Detalhes::VerificaCodigoCadastrado()
{
    const Nomes& n = nomes(Tipo);
    // The line being changed does not count against itself.
    if (Linhas().Contem(s(n.codigo), edtCodigo->text().trimmed(), MainTable->fieldByName(s(n.chaveLinha)).value()))
        kardo::ParametroRecusado(s(n.duplicado), edtCodigo);
    if (edtCodigo->text().trimmed().isEmpty()) kardo::ParametroRecusado(s(n.semCodigo), edtCodigo);
}

void TF_LinhaDIEF_Detalhes::Grava()
{
    if (!MainTable) return;
    if (kardo::EmEdicao(MainTable)) {
        TestaCodigo();
        VerificaCodigoCadastrado();
    }
    TF_DetalheLista::Grava();
}

void TF_LinhaDIEF_Detalhes::B_NovoClick()
{
    if (MainTable && MainTable->state() == Query::State::Insert && !B_Grava->isEnabled()) kardo::abortSilently();
    if (!B_Grava->isEnabled()) ModoInclusao();
    TF_DetalheLista::B_NovoClick();
}

QString TF_LinhaDIEF_Detalhes::filtroContas() const
{
    return QStringLiteral("ATIVA = 1 AND CODIGO_EMPRESA = :EMPRESA AND %1"
                          " AND pkg_conta_contabil.possui_filhos(CODIGO_CONTA_CONTABIL) = 0")
        .arg(s(nomes(Tipo).filtroContas));
}

void TF_LinhaDIEF_Detalhes::btnIncluiContaClick()
{
    const Nomes& n = nomes(Tipo);
    if (!MainTable) return;
    if (MainTable->state() == Query::State::Insert) {
        TestaCodigo();
        VerificaCodigoCadastrado();
        MainTable->post();
        MainTable->edit();
        ModoAlteracao();
        FormShow();
    }
    if (MainTable->fieldByName(s(n.codigo)).asString().trimmed().isEmpty())
        kardo::ParametroAdvertido(s(n.semCodigo), edtCodigo);
    // The line is posted into its list before its accounts hang off it.
    if (MainTable->state() == Query::State::Edit) {
        MainTable->post();
        MainTable->edit();
    }
    kardo::TListaParametro* contas = Q_Conta_Contabil();
    if (!contas) return;

    // Accounts that a line of this kind uses, stored or waiting with the set, are not offered.
    QStringList usadas;
    for (kardo::TListaParametro* l : F_ParametroLivrosDetalhe->Listas())
        if (l->objectName() == TipoContasDIEF(Tipo)) usadas << kardo::ValoresDaColuna(*l->Query, QStringLiteral("CODIGO_CONTA_CONTABIL"));
    bool numero = false;
    const qlonglong empresa = F_ParametroLivrosDetalhe->EmpresaSelecionada().toLongLong(&numero);
    QString filtro = filtroContas();
    filtro.replace(QStringLiteral(":EMPRESA"), QString::number(numero ? empresa : 0));
    const bool despesa = Tipo == TTipoDIEF::Despesa;
    const QVariant escolha = kardo::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT %1 AS \"Código\", CLASSIFICACAO AS \"Classificação\", DESCRICAO AS \"Descrição\"\n"
                       "  FROM KARDO_FIS.CONTA_CONTABIL CC\n"
                       " WHERE %2\n"
                       "   AND NOT EXISTS (SELECT 1 FROM KARDO_FIS.%3 U WHERE U.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL)")
                .arg(despesa ? QStringLiteral("CONTA") : QStringLiteral("CODIGO_CONTA_CONTABIL"), filtro, s(n.tabelaContas)) +
            kardo::ExcluiValores(QStringLiteral("CC.CODIGO_CONTA_CONTABIL"), usadas) +
            QStringLiteral("\n ORDER BY CODIGO_CONTA_CONTABIL"),
        1, despesa ? 1 : 2, despesa ? 4 : 1, kardo::pgWordSearch, {});
    if (escolha.isNull()) return;
    QVariant codigoConta = escolha;
    if (despesa) {
        Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT CODIGO_CONTA_CONTABIL FROM KARDO_FIS.CONTA_CONTABIL WHERE CONTA = :CONTA AND ") +
                 filtroContas());
        q.paramByName(QStringLiteral("CONTA")).setValue(escolha);
        q.paramByName(QStringLiteral("EMPRESA")).setValue(F_ParametroLivrosDetalhe->EmpresaSelecionada());
        q.open();
        if (q.isEmpty()) return;
        codigoConta = q.field(0).value();
    }
    contas->NovaLinha({{s(n.chaveLinha), MainTable->fieldByName(s(n.chaveLinha)).value()},
                       {QStringLiteral("CODIGO_CONTA_CONTABIL"), codigoConta}});
}

void TF_LinhaDIEF_Detalhes::btnExcluiContaClick()
{
    kardo::TListaParametro* contas = Q_Conta_Contabil();
    if (!contas || contas->Query->isEmpty()) {
        if (Tipo == TTipoDIEF::Despesa) kardo::ParametroRecusado(QStringLiteral("Não há registro para ser excluído."));
        return;
    }
    if (ui::MessageDlg(QStringLiteral("Deseja excluir o registro?"), ui::MsgType::Confirmation, ui::Yes | ui::No) != ui::Yes)
        kardo::abortSilently();
    contas->RemoveAtual();
}
