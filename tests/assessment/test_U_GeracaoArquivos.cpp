#include "assessment/U_GeracaoArquivos.h"

#include "assessment/U_ApuracaoIcmsIPI.h"
#include "assessment/U_ApuracaoIcmsIPIDetalhe.h"
#include "assessment/U_FabricaExportacao.h"
#include "assessment/janela_modal.h"
#include "frame/U_Biblioteca.h"
#include "frame/U_DataModule_Library.h"
#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/toolbar.h"
#include "support/db_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

using kardo::db::Query;
using kardo::test::enquantoModal;
using namespace kardo::arquivos;
namespace ui = kardo::ui;
using Detalhe = TF_ApuracaoIcmsIPIDetalhe;

namespace {

// On the demo data: company 1 (SP, GIA 0210) with 10/2026 closed (id 2, layout 017, block K on)
// and 11/2026 open (id 3); the demo's closed 10/2026 of companies 3 (MS, id 41), 4 (SC, id 43),
// 5 (BA, id 45) and 6 (MT, id 47); copies of id 2 as closed periods of company 1 in older layouts
// (ids 20 to 25). Every copy keeps the demo row's office.
const char* const Periodos = R"SQL(
CREATE TEMP TABLE modelo AS SELECT * FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = 2;
CREATE FUNCTION pg_temp.copia(p_id integer, p_empresa integer, p_inicio date) RETURNS void LANGUAGE sql AS $$
  UPDATE modelo SET id_apuracao_icms = p_id, codigo_empresa = p_empresa, data_inicial = p_inicio,
         data_final = (p_inicio + interval '1 month - 1 day'), ano = extract(year from p_inicio),
         mes = extract(month from p_inicio);
  INSERT INTO kardo_fis.apuracao_icms SELECT * FROM modelo;
$$;
SELECT pg_temp.copia(20, 1, '2014-05-01'), pg_temp.copia(21, 1, '2013-05-01'), pg_temp.copia(22, 1, '2012-03-01'),
       pg_temp.copia(23, 1, '2010-05-01'), pg_temp.copia(24, 1, '2008-05-01'), pg_temp.copia(25, 1, '2015-05-01');
UPDATE kardo_fis.apuracao_icms SET codigo_conta_contabil = 55 WHERE id_apuracao_icms IN (20, 25);
)SQL";

const QStringList ClassesEFD = {
    "TF_ExportacaoEFD202",  "TF_ExportacaoEFD",     "TF_ExportacaoEFD203", "TF_ExportacaoEFD204B",
    "TF_ExportacaoEFD209B", "TF_ExportacaoEFD211",  "TF_ExportacaoEFD213", "TF_ExportacaoEFD214",
    "TF_ExportacaoEFD218",  "TF_ExportacaoEFD219",  "TF_ExportacaoEFD221", "TF_ExportacaoEFD301",
    "TF_ExportacaoEFD303",  "TF_ExportacaoEFD306",  "TF_ExportacaoEFD308", "TF_ExportacaoEFD312",
};
const QStringList ClassesRetornos = {
    "TF_ExportacaoNovaGIA", "TF_ExportacaoNovaGIA0210", "TF_ExportacaoSintegra", "TF_ExportacaoDMA",
    "TF_ExportacaoDIME",    "TF_ExportacaoPGVAT",       "TF_ExportacaoDIEF",
};

// Bytes no text conversion keeps: a NUL, a byte of Windows-1252 that is no UTF-8 and a CR LF.
const QByteArray Conteudo = QByteArray("|0000|017|\xe7\x00\xff|\r\n|9999|2|\r\n", 27);

// What a test window does when it generates, and what it was created and started with.
struct Roteiro {
    ResultadoGeracao resultado = ResultadoGeracao::Gerado;
    QVariant conta;  // the account it holds
    bool falha = false;  // raises instead of returning
    std::function<void()> acao;  // run while it generates
};
struct Chamada {
    QString classe;
    ParametrosExportacao p;
    QString partida;  // "Mostra" or "GeraSemMostrar"
    bool visivel = false;
};

// A window that writes Conteudo at its path for a "generated" outcome.
class JanelaTeste : public QWidget, public JanelaExportacao {
public:
    JanelaTeste(QString classe, const ParametrosExportacao& p, const Roteiro& r, QList<Chamada>& chamadas, int& vivas)
        : QWidget(p.owner, Qt::Window), roteiro_(r), chamadas_(chamadas), vivas_(vivas)
    {
        setObjectName(classe);
        chamadas_ << Chamada{classe, p, {}, false};
        ++vivas_;
    }
    ~JanelaTeste() override { --vivas_; }
    QWidget* janela() override { return this; }
    ResultadoGeracao resultadoGeracao() const override { return resultado_; }
    void Mostra() override
    {
        QTimer::singleShot(0, this, [this] {
            chamadas_.last().visivel = isVisible();
            gera();
            close();
        });
        chamadas_.last().partida = QStringLiteral("Mostra");
        JanelaExportacao::Mostra();
        if (roteiro_.falha) throw kardo::Error(QStringLiteral("Erro na geração do arquivo!!!"));
    }
    void GeraSemMostrar() override
    {
        chamadas_.last().partida = QStringLiteral("GeraSemMostrar");
        chamadas_.last().visivel = isVisible();
        gera();
        if (roteiro_.falha) throw kardo::Error(QStringLiteral("Erro na geração do arquivo!!!"));
    }
    QVariant getContaContabil() const override { return roteiro_.conta; }

private:
    void gera()
    {
        if (roteiro_.falha) return;
        const QString caminho = chamadas_.last().p.caminhoArquivo;
        if (roteiro_.resultado == ResultadoGeracao::Gerado && !caminho.isEmpty()) {
            QFile f(caminho);
            if (f.open(QIODevice::WriteOnly)) f.write(Conteudo);
        }
        if (roteiro_.acao) roteiro_.acao();
        resultado_ = roteiro_.resultado;
    }

    Roteiro roteiro_;
    QList<Chamada>& chamadas_;
    int& vivas_;
    ResultadoGeracao resultado_ = ResultadoGeracao::NaoGerado;
};

class GeracaoArquivos : public kardo::test::DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        exec(QString::fromUtf8(Periodos));
        ASSERT_TRUE(pasta.isValid());
        kardo::InicializaBiblioteca();
        ui::ModuleApplication::instance().setExceptionHandler([this](const std::exception& e) {
            if (!dynamic_cast<const kardo::Abort*>(&e)) erros << QString::fromUtf8(e.what());
        });
        ui::setMessageResponder([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            if (!respostas.isEmpty()) return respostas.takeFirst();
            return r.type == ui::MsgType::Confirmation ? unsigned(ui::No) : unsigned(ui::Ok);
        });
        for (const QString& c : ClassesEFD + ClassesRetornos)
            anteriores[c] = RegistraJanelaExportacao(c, [this, c](const ParametrosExportacao& p) {
                return std::make_unique<JanelaTeste>(c, p, roteiro, chamadas, vivas);
            });
        lista = std::make_unique<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista.get();
        lista->show();
    }
    void TearDown() override
    {
        for (const auto& [c, criador] : anteriores) RegistraJanelaExportacao(c, criador);
        lista.reset();
        F_ApuracaoIcmsIPI = nullptr;
        ui::setMessageResponder({});
        ui::setSaveDialogResponder({});
        ui::ModuleApplication::instance().setExceptionHandler({});
        if (kardo::DataModule_Library) kardo::LibExit();
        DemoDatabaseTest::TearDown();
    }

    Detalhe& detalhe() { return *F_ApuracaoIcmsIPIDetalhe; }

    // The window on a stored assessment, as "&Altera" of the list opens it; the steps run inside
    // it and the window is left with "&Sair".
    void altera(int empresa, int id, const std::function<void(Detalhe&)>& passos)
    {
        lista->QryEmpresa->close();
        lista->QryEmpresa->open();
        const int i = lista->cmbEmpresa->findData(empresa);
        ASSERT_GE(i, 0) << "company " << empresa << " is not listed";
        lista->cmbEmpresa->setCurrentIndex(i);
        emit lista->cmbEmpresa->activated(i);
        Query& t = *lista->MainTable;
        t.close();
        t.open();
        t.first();
        while (!t.eof() && t.fieldByName("ID_APURACAO_ICMS").asInteger() != id) t.next();
        ASSERT_FALSE(t.eof()) << "assessment " << id << " is not listed";
        bool rodou = false;
        enquantoModal([&] {
            rodou = true;
            passos(detalhe());
            if (detalhe().isVisible()) detalhe().B_Sair->click();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(rodou) << "the window was not shown";
    }
    QString caminho(const QString& nome = QStringLiteral("arquivo.txt")) { return pasta.filePath(nome); }
    QString coluna(int id, const QString& c)
    {
        return scalar(QStringLiteral("SELECT coalesce(%1::text, '-') FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %2")
                          .arg(c)
                          .arg(id));
    }
    // The previous generation of every kind on the row: stamps "ANTES" and the stored file "antigo".
    void geracaoAnterior(int id)
    {
        QStringList sets;
        for (const char* t : {"EFD", "GIA", "SINTEGRA", "PGVAT", "DMA", "DIME", "DIEF"})
            sets << QStringLiteral("usuario_geracao_%1 = 'ANTES', data_geracao_%1 = '2026-11-02 08:00'").arg(QLatin1String(t));
        for (const char* c : {"arquivo_efd_fiscal", "arquivo_gia", "arquivo_sintegra", "arquivo_pgvat", "arquivo_dief"})
            sets << QStringLiteral("%1 = 'antigo'::bytea").arg(QLatin1String(c));
        exec(QStringLiteral("UPDATE kardo_fis.apuracao_icms SET %1 WHERE id_apuracao_icms = %2").arg(sets.join(", ")).arg(id));
    }

    QTemporaryDir pasta;
    std::unique_ptr<TF_ApuracaoIcmsIPI> lista;
    std::map<QString, CriadorJanelaExportacao> anteriores;
    Roteiro roteiro;
    QList<Chamada> chamadas;
    int vivas = 0;
    QStringList mensagens, erros;
    QList<unsigned> respostas;
};

// -- Outcomes

struct Arquivo {
    const char* tipo;
    int empresa;
    int id;
    std::function<QLineEdit*(Detalhe&)> campo;
    std::function<void(Detalhe&)> gera;
    const char* coluna;  // the stored file; null when none
};

const Arquivo Arquivos[] = {
    {"EFD", 1, 2, [](Detalhe& d) { return d.EdtSalvarEmEFD; }, [](Detalhe& d) { d.SpeedButton10->click(); },
     "arquivo_efd_fiscal"},
    {"GIA", 1, 2, [](Detalhe& d) { return d.EdtSalvarEmGIA; }, [](Detalhe& d) { d.b_GerarArquivoGIA->click(); },
     "arquivo_gia"},
    {"SINTEGRA", 1, 2, [](Detalhe& d) { return d.EdtSalvarEmSintegra; }, [](Detalhe& d) { d.SpeedButton12->click(); },
     "arquivo_sintegra"},
    {"PGVAT", 1, 2, [](Detalhe& d) { return d.EdtSalvarEmPGVAT; }, [](Detalhe& d) { d.b_GerarArquivoPGVAT->click(); },
     "arquivo_pgvat"},
    {"DMA", 5, 45, [](Detalhe& d) { return d.EdtSalvarEmDma; }, [](Detalhe& d) { d.b_GerarArquivoDMA->click(); }, nullptr},
    {"DIME", 4, 43, [](Detalhe& d) { return d.EdtSalvarEmDIME; }, [](Detalhe& d) { d.b_GerarArquivoDIME->click(); },
     nullptr},
};

std::string nomeResultado(const ::testing::TestParamInfo<std::tuple<int, ResultadoGeracao>>& info)
{
    const char* const resultados[] = {"NaoGerado", "Gerado", "Falhou"};
    return std::string(Arquivos[std::get<0>(info.param)].tipo) + "_" + resultados[int(std::get<1>(info.param))];
}

class ResultadoPorArquivo : public GeracaoArquivos,
                            public ::testing::WithParamInterface<std::tuple<int, ResultadoGeracao>> {};

TEST_P(ResultadoPorArquivo, OnlyGeneratedStampsAndStoresTheBytesOnDisk)
{
    const Arquivo& a = Arquivos[std::get<0>(GetParam())];
    const ResultadoGeracao resultado = std::get<1>(GetParam());
    roteiro.resultado = resultado;
    geracaoAnterior(a.id);
    bool editando = false;
    QString usuarioNaTela;
    altera(a.empresa, a.id, [&](Detalhe& d) {
        a.campo(d)->setText(QStringLiteral("  ") + caminho() + QStringLiteral(" "));
        a.gera(d);
        editando = d.MainTable->state() == Query::State::Edit;
        usuarioNaTela = d.MainTable->fieldByName(QStringLiteral("USUARIO_GERACAO_") + a.tipo).asString();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].p.caminhoArquivo, caminho());
    EXPECT_EQ(vivas, 0) << "the export window was not freed";
    EXPECT_TRUE(editando) << "the row is not back in editing";
    const QString usuario = coluna(a.id, QStringLiteral("usuario_geracao_") + a.tipo);
    if (resultado == ResultadoGeracao::Gerado) {
        EXPECT_EQ(usuario, scalar("SELECT upper(session_user)"));
        EXPECT_EQ(usuarioNaTela, usuario);
        EXPECT_EQ(scalar(QStringLiteral("SELECT CASE WHEN data_geracao_%1 > localtimestamp - interval '1 minute' THEN 't' END FROM "
                                        "kardo_fis.apuracao_icms WHERE id_apuracao_icms = %2")
                             .arg(a.tipo)
                             .arg(a.id)),
                  "t");
        if (a.coluna) {
            EXPECT_EQ(coluna(a.id, QStringLiteral("encode(%1, 'hex')").arg(a.coluna)), QString(Conteudo.toHex()));
        }
    } else {
        EXPECT_EQ(usuario, "ANTES");
        EXPECT_EQ(coluna(a.id, QStringLiteral("data_geracao_") + a.tipo), "2026-11-02 08:00:00");
        if (a.coluna) {
            EXPECT_EQ(coluna(a.id, QStringLiteral("convert_from(%1, 'UTF8')").arg(a.coluna)), "antigo");
        }
    }
    // The other kinds keep their records.
    for (const char* t : {"EFD", "GIA", "SINTEGRA", "PGVAT", "DMA", "DIME", "DIEF"})
        if (QLatin1String(t) != QLatin1String(a.tipo)) {
            EXPECT_EQ(coluna(a.id, QStringLiteral("usuario_geracao_") + t), "ANTES") << t;
        }
}

INSTANTIATE_TEST_SUITE_P(Arquivos, ResultadoPorArquivo,
                         ::testing::Combine(::testing::Range(0, 6),
                                            ::testing::Values(ResultadoGeracao::Gerado, ResultadoGeracao::NaoGerado,
                                                              ResultadoGeracao::Falhou)),
                         nomeResultado);

TEST_F(GeracaoArquivos, AWindowThatRaisesIsFreedAndNothingIsStamped)
{
    roteiro.falha = true;
    geracaoAnterior(2);
    bool editando = false;
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmGIA->setText(caminho());
        d.b_GerarArquivoGIA->click();
        editando = d.MainTable->state() == Query::State::Edit;
    });
    EXPECT_EQ(erros, QStringList{"Erro na geração do arquivo!!!"});
    EXPECT_EQ(vivas, 0);
    EXPECT_TRUE(editando);
    EXPECT_EQ(coluna(2, "usuario_geracao_gia"), "ANTES");
    EXPECT_EQ(coluna(2, "convert_from(arquivo_gia, 'UTF8')"), "antigo");
}

TEST_F(GeracaoArquivos, TheFileUpdateCarriesItsMarker)
{
    exec(R"SQL(
CREATE TABLE public.comandos (texto text);
CREATE FUNCTION public.registra_comando() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN INSERT INTO public.comandos VALUES (current_query()); RETURN NEW; END $$;
CREATE TRIGGER registra_comando BEFORE UPDATE ON kardo_fis.apuracao_icms
  FOR EACH ROW EXECUTE FUNCTION public.registra_comando();
GRANT ALL ON public.comandos TO PUBLIC;
)SQL");
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM public.comandos WHERE texto LIKE '/*PRG# 26216*/ SELECT KARDO_FIS.GRAVA_ARQUIVO_GERADO(%'"),
              "1");
}

// -- The EFD window of each layout

struct Leiaute {
    const char* versao;
    const char* classe;
    bool doLancador;  // created with the assessment window as owner, no assessment id
    bool bloco1010;
    bool conta;
};

class LeiauteEFD : public GeracaoArquivos, public ::testing::WithParamInterface<Leiaute> {};

TEST_P(LeiauteEFD, TheCodeSelectsTheWindowAndItsArguments)
{
    const Leiaute& l = GetParam();
    exec("UPDATE kardo_fis.empresa SET gera_bloco_1010_efd_fiscal = 1 WHERE codigo_empresa = 1");
    TGeracaoArquivos::ResultadoEFD r;
    altera(1, 20, [&](Detalhe& d) {
        TGeracaoArquivos g(d);
        r = g.GerenciarExportacaoEFD(20, 1, QStringLiteral(" ") + caminho(), QLatin1String(l.versao),
                                     QDate(2014, 5, 1), QDate(2014, 5, 31), 1);
    });
    if (!*l.classe) {
        EXPECT_TRUE(chamadas.isEmpty());
        EXPECT_EQ(r.resultado, ResultadoGeracao::NaoGerado);
        EXPECT_TRUE(mensagens.isEmpty());
        return;
    }
    ASSERT_EQ(chamadas.size(), 1);
    const Chamada& c = chamadas[0];
    EXPECT_EQ(c.classe, QLatin1String(l.classe));
    EXPECT_EQ(c.partida, "Mostra");
    EXPECT_EQ(c.p.owner != nullptr, l.doLancador);
    EXPECT_EQ(c.p.idApuracao.has_value(), !l.doLancador);
    EXPECT_EQ(c.p.idApuracao.value_or(0), l.doLancador ? 0 : 20);
    EXPECT_EQ(c.p.geraBloco1010.has_value(), l.bloco1010);
    EXPECT_EQ(c.p.contaContabil.has_value(), l.conta);
    EXPECT_EQ(c.p.contaContabil.value_or(QVariant()).toInt(), l.conta ? 55 : 0);
    EXPECT_EQ(c.p.codigoEmpresa, 1);
    EXPECT_EQ(c.p.dataInicial, QDate(2014, 5, 1));
    EXPECT_EQ(c.p.dataFinal, QDate(2014, 5, 31));
    EXPECT_EQ(c.p.caminhoArquivo, caminho());
    EXPECT_EQ(r.resultado, ResultadoGeracao::Gerado);
    EXPECT_EQ(r.contaContabil.has_value(), QByteArray(l.versao) == "008" || QByteArray(l.versao) == "009");
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, LeiauteEFD,
    ::testing::Values(Leiaute{"002", "TF_ExportacaoEFD202", true, false, false},
                      Leiaute{"003", "TF_ExportacaoEFD", true, false, false},
                      Leiaute{"004", "TF_ExportacaoEFD203", true, false, false},
                      Leiaute{"005", "TF_ExportacaoEFD204B", false, false, false},
                      Leiaute{"006", "TF_ExportacaoEFD209B", false, false, false},
                      Leiaute{"007", "TF_ExportacaoEFD211", false, true, false},
                      Leiaute{"008", "TF_ExportacaoEFD213", false, true, true},
                      Leiaute{"009", "TF_ExportacaoEFD214", false, true, true},
                      Leiaute{"010", "TF_ExportacaoEFD218", false, true, true},
                      Leiaute{"011", "TF_ExportacaoEFD219", false, true, true},
                      Leiaute{"012", "TF_ExportacaoEFD221", false, true, true},
                      Leiaute{"013", "TF_ExportacaoEFD301", false, true, true},
                      Leiaute{"014", "TF_ExportacaoEFD303", false, true, true},
                      Leiaute{"015", "TF_ExportacaoEFD306", false, true, true},
                      Leiaute{"016", "TF_ExportacaoEFD308", false, true, true},
                      Leiaute{"017", "TF_ExportacaoEFD312", false, true, true}, Leiaute{"001", "", false, false, false},
                      Leiaute{"018", "", false, false, false}, Leiaute{"", "", false, false, false}),
    [](const auto& info) { return std::string("V") + (*info.param.versao ? info.param.versao : "Vazio"); });

// The account of layouts 008 and 009 is the one their window holds when it generated.
struct Conta {
    const char* caso;
    int id;
    ResultadoGeracao resultado;
    QVariant contaDaJanela;
    const char* esperada;
};

class ContaContabil : public GeracaoArquivos, public ::testing::WithParamInterface<Conta> {};

TEST_P(ContaContabil, LayoutsEightAndNineTakeTheWindowsAccount)
{
    roteiro.resultado = GetParam().resultado;
    roteiro.conta = GetParam().contaDaJanela;
    if (GetParam().id == 2) exec("UPDATE kardo_fis.apuracao_icms SET codigo_conta_contabil = 55 WHERE id_apuracao_icms = 2");
    altera(1, GetParam().id, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    EXPECT_EQ(coluna(GetParam().id, "codigo_conta_contabil"), GetParam().esperada);
}

INSTANTIATE_TEST_SUITE_P(Casos, ContaContabil,
                         ::testing::Values(Conta{"V008Escolhida", 20, ResultadoGeracao::Gerado, 77, "77"},
                                           Conta{"V009Escolhida", 25, ResultadoGeracao::Gerado, 78, "78"},
                                           Conta{"V008Esvaziada", 20, ResultadoGeracao::Gerado, QVariant(), "-"},
                                           Conta{"V008NaoGerado", 20, ResultadoGeracao::NaoGerado, 77, "55"},
                                           Conta{"V017NaoLevaConta", 2, ResultadoGeracao::Gerado, 77, "55"}),
                         [](const auto& info) { return std::string(info.param.caso); });

// -- Refusals

struct Recusa {
    const char* caso;
    int empresa;
    int id;
    std::function<void(Detalhe&)> gera;
    const char* mensagem;
    const char* prepara = nullptr;  // a statement run first
};

class RecusaSemRegistro : public GeracaoArquivos, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RecusaSemRegistro, SaysSoAndStampsNothing)
{
    if (GetParam().prepara) exec(QLatin1String(GetParam().prepara));
    geracaoAnterior(GetParam().id);
    altera(GetParam().empresa, GetParam().id, [&](Detalhe& d) { GetParam().gera(d); });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    if (*GetParam().mensagem) {
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(GetParam().mensagem)});
    } else {
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    }
    EXPECT_TRUE(chamadas.isEmpty());
    for (const char* t : {"EFD", "GIA", "SINTEGRA", "PGVAT", "DMA", "DIME", "DIEF"})
        EXPECT_EQ(coluna(GetParam().id, QStringLiteral("usuario_geracao_") + t), "ANTES") << t;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaSemRegistro,
    ::testing::Values(
        Recusa{"AbertaEFD", 1, 3, [](Detalhe& d) { d.SpeedButton10->click(); },
               "Atenção! Para gerar o Arquivo EFD é necessário que a Apuração ICMS para este período esteja Fechada! Por "
               "favor, verifique! "},
        Recusa{"AbertaSintegra", 1, 3, [](Detalhe& d) { d.SpeedButton12->click(); },
               "Atenção! Para gerar o Arquivo SINTEGRA é necessário que a Apuração ICMS para este período esteja "
               "Fechada! Por favor, verifique! "},
        Recusa{"AbertaGIA", 1, 3, [](Detalhe& d) { d.b_GerarArquivoGIA->click(); },
               "Atenção! Para gerar o Arquivo GIA é necessário que a Apuração ICMS para este período esteja Fechada! Por "
               "favor, verifique! "},
        // The DMA and DIME tabs are those of a company of BA and of SC, on a reopened period.
        Recusa{"AbertaDMA", 5, 45, [](Detalhe& d) { d.b_GerarArquivoDMA->click(); },
               "Atenção! Para gerar o Arquivo DMA é necessário que a Apuração ICMS para este período esteja Fechada! Por "
               "favor, verifique! ",
               "UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
               "WHERE id_apuracao_icms = 45"},
        Recusa{"AbertaDIME", 4, 43, [](Detalhe& d) { d.b_GerarArquivoDIME->click(); },
               "Atenção! Para gerar o Arquivo DIME é necessário que a Apuração ICMS para este período esteja Fechada! Por "
               "favor, verifique! ",
               "UPDATE kardo_fis.apuracao_icms SET data_fechamento = NULL, usuario_fechamento = NULL "
               "WHERE id_apuracao_icms = 43"},
        Recusa{"AbertaPGVAT", 1, 3, [](Detalhe& d) { d.b_GerarArquivoPGVAT->click(); },
               "Atenção! Para gerar o Arquivo PGVAT é necessário que a Apuração ICMS para este período esteja Fechada! "
               "Por favor, verifique! "},
        Recusa{"AbertaDIEF", 1, 3, [](Detalhe& d) { d.b_GerarArquivoDIEF->click(); },
               "Atenção! Para gerar o Arquivo DIEF é necessário que a Apuração ICMS para este período esteja Fechada! "
               "Por favor, verifique! "},
        Recusa{"CaminhoEFD", 1, 2, [](Detalhe& d) { d.SpeedButton10->click(); },
               "Por favor especifique o arquivo antes de continuar."},
        Recusa{"CaminhoPGVAT", 1, 2, [](Detalhe& d) { d.b_GerarArquivoPGVAT->click(); },
               "Por favor especifique o arquivo antes de continuar."},
        Recusa{"CaminhoGIA", 1, 2, [](Detalhe& d) { d.b_GerarArquivoGIA->click(); },
               "Por favor especifique o caminho do arquivo antes de continuar."},
        Recusa{"CaminhoSintegra", 1, 2, [](Detalhe& d) { d.SpeedButton12->click(); },
               "Por favor especifique o caminho do arquivo antes de continuar."},
        Recusa{"CaminhoDMA", 5, 45, [](Detalhe& d) { d.b_GerarArquivoDMA->click(); },
               "Por favor especifique o arquivo antes de continuar."},
        Recusa{"CaminhoDIME", 4, 43, [](Detalhe& d) { d.b_GerarArquivoDIME->click(); },
               "Por favor especifique o arquivo antes de continuar."},
        Recusa{"CaminhoDIEF", 1, 2, [](Detalhe& d) { d.b_GerarArquivoDIEF->click(); },
               "Por favor especifique o arquivo antes de continuar."},
        // A period before the first layout selects no window and says nothing.
        Recusa{"SemLeiaute", 1, 24,
               [](Detalhe& d) {
                   d.EdtSalvarEmEFD->setText(QDir::temp().filePath("nada.txt"));
                   d.SpeedButton10->click();
               },
               ""}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(GeracaoArquivos, AWindowNotBuiltYetSaysSoAndStampsNothing)
{
    RegistraJanelaExportacao("TF_ExportacaoEFD312", {});
    geracaoAnterior(2);
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_EQ(erros, QStringList{"A geração do arquivo EFD no leiaute 017 ainda não faz parte desta versão do módulo."});
    EXPECT_EQ(coluna(2, "usuario_geracao_efd"), "ANTES");
}

TEST_F(GeracaoArquivos, ContingencyQuestionNoStopsYesGoesOn)
{
    exec("UPDATE kardo_nfe.nota_fiscal SET forma_emissao = 'SCAN' WHERE id_nota_fiscal = (SELECT min(n.id_nota_fiscal) "
         "FROM kardo_mat.nota_saida n WHERE n.codigo_empresa = 1 AND n.data_emissao >= '2026-10-01' "
         "AND n.data_emissao < '2026-11-01')");
    geracaoAnterior(2);
    const QString pergunta = "Encontramos notas em Contingência no período não autorizadas! Deseja continuar? ";
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_EQ(mensagens, QStringList{pergunta});
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(coluna(2, "usuario_geracao_efd"), "ANTES");

    mensagens.clear();
    respostas = {ui::Yes};
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_EQ(mensagens, QStringList{pergunta});
    EXPECT_EQ(chamadas.size(), 1);
    EXPECT_NE(coluna(2, "usuario_geracao_efd"), "ANTES");
}

// -- Open production orders

const char* const Ordens = R"SQL(
INSERT INTO kardo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, dias_producao)
VALUES (1, 1, 'Desossa', 2), (2, 2, 'Embutidos', 0), (3, 3, 'Abate MS', 0);
)SQL";

struct CasoOrdens {
    const char* caso;
    const char* ordens;  // rows of kardo_pcp.tabela_pcp: id, line, programming date, closing date, situation
    const char* esperado;
};

class OrdensAbertas : public kardo::test::DemoDatabaseTest, public ::testing::WithParamInterface<CasoOrdens> {};

TEST_P(OrdensAbertas, ListedAsIdAndDateTenAtMost)
{
    exec(QString::fromUtf8(Ordens));
    if (*GetParam().ordens)
        exec(QStringLiteral("INSERT INTO kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, "
                            "data_fechamento, situacao) VALUES ")
             + QString::fromUtf8(GetParam().ordens));
    EXPECT_EQ(ListaOrdensProducaoAbertas(1, QDate(2026, 10, 1), QDate(2026, 10, 31), QDate(2026, 11, 2)),
              QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OrdensAbertas,
    ::testing::Values(
        CasoOrdens{"Nenhuma", "", ""},
        // Company 2 shares the CNPJ; the last day counts whole; due means programming + days before the date
        // (14: 31/10 + 2 days is not before 02/11).
        CasoOrdens{"UmaPorRegra",
                   "(7, 1, '2026-10-05 14:30', NULL, 'A'), (8, 2, '2026-10-31 18:00', NULL, NULL), "
                   "(9, 1, '2026-11-01', NULL, 'A'), (10, 1, '2026-09-30', NULL, 'A'), (11, 1, '2026-10-06', "
                   "'2026-10-08', 'A'), (12, 1, '2026-10-07', NULL, 'C'), (13, 3, '2026-10-07', NULL, 'A'), "
                   "(14, 1, '2026-10-31', NULL, 'A'), (15, 1, '2026-11-01', NULL, 'A')",
                   "7-05/10/2026, 8-31/10/2026"},
        CasoOrdens{"Dez",
                   "(1, 1, '2026-10-01', NULL, 'A'), (2, 1, '2026-10-02', NULL, 'A'), (3, 1, '2026-10-03', NULL, 'A'), "
                   "(4, 1, '2026-10-04', NULL, 'A'), (5, 1, '2026-10-05', NULL, 'A'), (6, 1, '2026-10-06', NULL, 'A'), "
                   "(7, 1, '2026-10-07', NULL, 'A'), (8, 1, '2026-10-08', NULL, 'A'), (9, 1, '2026-10-09', NULL, 'A'), "
                   "(10, 1, '2026-10-10', NULL, 'A')",
                   "1-01/10/2026, 2-02/10/2026, 3-03/10/2026, 4-04/10/2026, 5-05/10/2026, 6-06/10/2026, "
                   "7-07/10/2026, 8-08/10/2026, 9-09/10/2026, 10-10/10/2026 e mais ..."},
        CasoOrdens{"Onze",
                   "(1, 1, '2026-10-01', NULL, 'A'), (2, 1, '2026-10-02', NULL, 'A'), (3, 1, '2026-10-03', NULL, 'A'), "
                   "(4, 1, '2026-10-04', NULL, 'A'), (5, 1, '2026-10-05', NULL, 'A'), (6, 1, '2026-10-06', NULL, 'A'), "
                   "(7, 1, '2026-10-07', NULL, 'A'), (8, 1, '2026-10-08', NULL, 'A'), (9, 1, '2026-10-09', NULL, 'A'), "
                   "(10, 1, '2026-10-10', NULL, 'A'), (11, 1, '2026-10-11', NULL, 'A')",
                   "1-01/10/2026, 2-02/10/2026, 3-03/10/2026, 4-04/10/2026, 5-05/10/2026, 6-06/10/2026, "
                   "7-07/10/2026, 8-08/10/2026, 9-09/10/2026, 10-10/10/2026 e mais ..."}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(GeracaoArquivos, OpenProductionOrdersRefuseTheBlockKFile)
{
    exec(QString::fromUtf8(Ordens));
    exec("INSERT INTO kardo_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao) VALUES (41, 1, '2026-10-20')");
    geracaoAnterior(2);
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_EQ(mensagens, QStringList{"Atenção! Para gerar o Arquivo EFD com a opção \"Gera Bloco K\" ativo é necessário "
                                     "que as Ordens de Produção do Período da Apuração estejam Fechadas!\r OPs: "
                                     "41-20/10/2026"});
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(coluna(2, "usuario_geracao_efd"), "ANTES");

    // Without block K the orders are not looked at.
    exec("UPDATE kardo_fis.apuracao_icms SET gera_bloco_k = 0 WHERE id_apuracao_icms = 2");
    mensagens.clear();
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(chamadas.size(), 1);
}

// -- Layout 007 and the accountant's e-mail

struct Email {
    const char* caso;
    const char* preparo;
    const char* mensagem;  // empty: the window is started
};

class EmailContador : public GeracaoArquivos, public ::testing::WithParamInterface<Email> {};

TEST_P(EmailContador, LayoutSevenNeedsTheOfficesEmail)
{
    if (*GetParam().preparo) exec(QString::fromUtf8(GetParam().preparo));
    altera(1, 21, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    if (*GetParam().mensagem) {
        EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(GetParam().mensagem)});
        EXPECT_TRUE(chamadas.isEmpty());
    } else {
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
        EXPECT_EQ(chamadas.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EmailContador,
    ::testing::Values(
        Email{"ComEmail", "", ""},
        Email{"SemEscritorio", "UPDATE kardo_fis.apuracao_icms SET id_entidade_escritorio = NULL WHERE id_apuracao_icms = 21",
              "Atenção! Na versão 007 do EFD é obrigatório informar o email do contador e por isso tem que ser preechido "
              "o campo \"Escritório Contabilidade\" na aba \"Parâmetros\"! Por favor, reabra a apuração e verifique! "},
        Email{"EmailEmBranco", "UPDATE kardo_ven.entidade SET e_mail = '  ' WHERE id_entidade = 1",
              "Atenção! Na versão 007 do EFD é obrigatório informar o email do contador! Por favor, verifique o cadastro "
              "de entidade do contador informado nos Parâmetros! "}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(GeracaoArquivos, OtherLayoutsDoNotLookAtTheEmail)
{
    exec("UPDATE kardo_ven.entidade SET e_mail = NULL WHERE id_entidade = 1");
    altera(1, 20, [&](Detalhe& d) {
        d.EdtSalvarEmEFD->setText(caminho());
        d.SpeedButton10->click();
    });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    EXPECT_EQ(chamadas.size(), 1);
}

// -- The returns' windows

struct GiaEstado {
    const char* uf;
    int empresa;
    int id;
    const char* classe;
    const char* partida;
};

class GiaPorEstado : public GeracaoArquivos, public ::testing::WithParamInterface<GiaEstado> {};

TEST_P(GiaPorEstado, ShownOnlyInMatoGrossoAndMatoGrossoDoSul)
{
    const GiaEstado& g = GetParam();
    altera(g.empresa, g.id, [&](Detalhe& d) {
        d.EdtSalvarEmGIA->setText(caminho());
        d.b_GerarArquivoGIA->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].classe, QLatin1String(g.classe));
    EXPECT_EQ(chamadas[0].partida, QLatin1String(g.partida));
    EXPECT_EQ(chamadas[0].visivel, QByteArray(g.partida) == "Mostra");
    EXPECT_EQ(chamadas[0].p.owner, F_ApuracaoIcmsIPIDetalhe);
    EXPECT_EQ(chamadas[0].p.idApuracao.has_value(), QByteArray(g.classe) == "TF_ExportacaoNovaGIA0210");
    EXPECT_EQ(chamadas[0].p.codigoEmpresa, g.empresa);
    EXPECT_EQ(chamadas[0].p.dataInicial, QDate(2026, 10, 1));
    EXPECT_EQ(chamadas[0].p.dataFinal, QDate(2026, 10, 31));
    EXPECT_NE(coluna(g.id, "usuario_geracao_gia"), "-");
}

INSTANTIATE_TEST_SUITE_P(Estados, GiaPorEstado,
                         ::testing::Values(GiaEstado{"SP", 1, 2, "TF_ExportacaoNovaGIA0210", "GeraSemMostrar"},
                                           GiaEstado{"MS", 3, 41, "TF_ExportacaoNovaGIA0210", "Mostra"},
                                           GiaEstado{"MT", 6, 47, "TF_ExportacaoNovaGIA", "Mostra"},
                                           GiaEstado{"SC", 4, 43, "TF_ExportacaoNovaGIA", "GeraSemMostrar"}),
                         [](const auto& info) { return std::string(info.param.uf); });

TEST_F(GeracaoArquivos, SintegraDmaDimeAndPgvatGetTheirArguments)
{
    altera(1, 2, [&](Detalhe& d) {
        d.EdtSalvarEmSintegra->setText(caminho());
        d.SpeedButton12->click();
        d.EdtSalvarEmPGVAT->setText(caminho());
        d.b_GerarArquivoPGVAT->click();
    });
    altera(5, 45, [&](Detalhe& d) {
        d.EdtSalvarEmDma->setText(caminho());
        d.b_GerarArquivoDMA->click();
    });
    altera(4, 43, [&](Detalhe& d) {
        d.EdtSalvarEmDIME->setText(caminho());
        d.b_GerarArquivoDIME->click();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    ASSERT_EQ(chamadas.size(), 4);
    const struct {
        const char* classe;
        const char* partida;
        bool doLancador;
        int id;
        const char* uf;
    } esperadas[] = {
        {"TF_ExportacaoSintegra", "Mostra", true, 0, "SP"},
        {"TF_ExportacaoPGVAT", "Mostra", false, 2, ""},
        {"TF_ExportacaoDMA", "GeraSemMostrar", false, 45, ""},
        {"TF_ExportacaoDIME", "Mostra", false, 43, ""},
    };
    for (int i = 0; i < 4; ++i) {
        const Chamada& c = chamadas[i];
        EXPECT_EQ(c.classe, QLatin1String(esperadas[i].classe));
        EXPECT_EQ(c.partida, QLatin1String(esperadas[i].partida)) << esperadas[i].classe;
        EXPECT_EQ(c.p.owner != nullptr, esperadas[i].doLancador) << esperadas[i].classe;
        EXPECT_EQ(c.p.idApuracao.value_or(0), esperadas[i].id) << esperadas[i].classe;
        EXPECT_EQ(c.p.ufEmpresa, QLatin1String(esperadas[i].uf)) << esperadas[i].classe;
        EXPECT_EQ(c.p.dataFinal, QDate(2026, 10, 31));
    }
}

TEST_F(GeracaoArquivos, DiefRecordsItsOwnStampsAndFile)
{
    geracaoAnterior(2);
    roteiro.acao = [this] {
        exec("UPDATE kardo_fis.apuracao_icms SET arquivo_dief = 'dief'::bytea, usuario_geracao_dief = 'DIEF', "
             "data_geracao_dief = localtimestamp(0) WHERE id_apuracao_icms = 2");
    };
    QString naTela;
    altera(1, 2, [&](Detalhe& d) {
        d.edtSalvarEmDIEF->setText(caminho());
        d.b_GerarArquivoDIEF->click();
        naTela = d.MainTable->fieldByName("USUARIO_GERACAO_DIEF").asString();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].p.owner, F_ApuracaoIcmsIPIDetalhe);
    EXPECT_EQ(naTela, "DIEF");
    EXPECT_EQ(coluna(2, "convert_from(arquivo_dief, 'UTF8')"), "dief");
    for (const char* t : {"EFD", "GIA", "SINTEGRA", "PGVAT", "DMA", "DIME"})
        EXPECT_EQ(coluna(2, QStringLiteral("usuario_geracao_") + t), "ANTES") << t;
}

// -- Path buttons

TEST_F(GeracaoArquivos, PathButtonsProposeTheKindsNameInTheHomeFolder)
{
    QStringList propostos, pastas;
    ui::setSaveDialogResponder([&](const ui::SaveDialogRequest& r) {
        propostos << r.fileName;
        pastas << r.directory;
        EXPECT_EQ(r.defaultExtension, "TXT");
        return r.fileName == "ADMA.txt" ? QString() : QStringLiteral("/tmp/") + r.fileName;
    });
    QStringList campos;
    altera(1, 2, [&](Detalhe& d) {
        // The DMA and DIME tabs of a company of SP are out of reach.
        for (ui::SpeedButton* b : {d.b_diretorioEFD, d.b_diretorioSintegra, d.b_diretorioGIA, d.b_diretorioDMA,
                                   d.b_diretorioDIME, d.b_diretorioPGVAT, d.b_DiretorioDIEF})
            b->click();
        for (QLineEdit* e : {d.EdtSalvarEmEFD, d.EdtSalvarEmSintegra, d.EdtSalvarEmGIA, d.EdtSalvarEmDma,
                             d.EdtSalvarEmDIME, d.EdtSalvarEmPGVAT, d.edtSalvarEmDIEF})
            campos << e->text();
    });
    // Bahia's DMA and Santa Catarina's DIME, each in its own company's window.
    altera(5, 45, [&](Detalhe& d) {
        d.b_diretorioDMA->click();
        campos << d.EdtSalvarEmDma->text();
    });
    altera(4, 43, [&](Detalhe& d) {
        d.b_diretorioDIME->click();
        campos << d.EdtSalvarEmDIME->text();
    });
    EXPECT_EQ(propostos, (QStringList{"EFD-10.txt", "Sintegra-10.txt", "NOVAGIA-10.txt", "PGVAT-10.txt", "DIEF.txt",
                                      "ADMA.txt", "DIME.txt"}));
    EXPECT_EQ(pastas, QStringList(7, QDir::homePath()));
    EXPECT_EQ(campos, (QStringList{"/tmp/EFD-10.txt", "/tmp/Sintegra-10.txt", "/tmp/NOVAGIA-10.txt", "", "",
                                   "/tmp/PGVAT-10.txt", "/tmp/DIEF.txt", "", "/tmp/DIME.txt"}));
}

}  // namespace
