// The files of the demo's closed periods as the clerk gets them: the module loaded as the host
// loads it, on the clerk's connection, driven through its own windows.
#include "ConferenciaCampos.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <dlfcn.h>

#include <functional>
#include <memory>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using EntryFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

QWidget* visivel(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

// What the clerk saw: every message box and error window, answered as it appears.
struct Mensagem {
    QMessageBox::Icon icone;
    QString texto;
};

class Atendente : public QObject {
public:
    Atendente()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { atende(); });
        timer_.start();
    }
    QList<Mensagem> mensagens;
    // Called while a modal window of the module is up; the window found by its name prefix.
    std::function<void(QWidget*)> janelaExportacao;

private:
    void atende()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                mensagens << Mensagem{box->icon(), box->text()};
                QAbstractButton* b = nullptr;
                // The inconsistency report is not wanted; anything else asked goes on.
                if (box->text().contains(QStringLiteral("visualizá-las"))) b = box->button(QMessageBox::No);
                if (!b) b = box->button(QMessageBox::Yes);
                if (!b) b = box->button(QMessageBox::Ok);
                if (!b && !box->buttons().isEmpty()) b = box->buttons().first();
                if (b) b->click();
                return;
            }
            if (w->objectName() == QLatin1String("F_Erro")) {
                auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
                mensagens << Mensagem{QMessageBox::Critical, memo ? memo->toPlainText() : QString()};
                w->close();
                return;
            }
            // Driven from a timer of its own: this one does not fire again while its slot runs, and
            // the boxes of the run must still be answered.
            if (w->objectName().startsWith(QLatin1String("F_Exportacao")) && janelaExportacao && !tratadas_.contains(w)) {
                tratadas_ << w;
                QTimer::singleShot(0, w, [this, w] { janelaExportacao(w); });
                return;
            }
        }
    }
    QTimer timer_;
    QList<QWidget*> tratadas_;
};

bool espera(const std::function<bool()>& condicao, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QAbstractButton* botaoVisivel(QWidget* janela, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes)
        if (auto* b = janela->findChild<QAbstractButton*>(QLatin1String(n)); b && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

struct Arquivo {
    const char* aba;
    const char* caminho;
    const char* gerar;
    const char* carimbo;      // USUARIO_/DATA_GERACAO_ + this
    const char* coluna;       // the stored file, or nullptr
    const char* concluido = "Processamento Concluído!";
};

const Arquivo EFD{"tbsEFD", "EdtSalvarEmEFD", "SpeedButton10", "EFD", "arquivo_efd_fiscal"};
const Arquivo Sintegra{"tbsSintegra", "EdtSalvarEmSintegra", "SpeedButton12", "SINTEGRA", "arquivo_sintegra"};
const Arquivo GIA{"tbsGIA", "EdtSalvarEmGIA", "b_GerarArquivoGIA", "GIA", "arquivo_gia"};
const Arquivo DMA{"tbsDMA", "EdtSalvarEmDma", "b_GerarArquivoDMA", "DMA", nullptr};
const Arquivo DIME{"tbsDIME", "EdtSalvarEmDIME", "b_GerarArquivoDIME", "DIME", nullptr};
const Arquivo PGVAT{"tbsPGVAT", "EdtSalvarEmPGVAT", "b_GerarArquivoPGVAT", "PGVAT", "arquivo_pgvat"};
const Arquivo DIEF{"tbsDIEF", "edtSalvarEmDIEF", "b_GerarArquivoDIEF", "DIEF", "arquivo_dief", "Arquivo DIEF gerado com sucesso!"};

// The files of a company of the state: those the launch offers every company, and the return of
// its own state where the launch has one (DMA of BA, DIME of SC, DIEF of PA).
QList<Arquivo> ArquivosDoEstado(const QString& uf)
{
    QList<Arquivo> r{EFD, Sintegra, GIA, PGVAT};
    if (uf == QLatin1String("BA")) r << DMA;
    if (uf == QLatin1String("SC")) r << DIME;
    if (uf == QLatin1String("PA")) r << DIEF;
    return r;
}

class ArquivosDoModulo : public kardo::test::ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        modulo_ = dlopen(MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(modulo_, nullptr) << dlerror();
        reinterpret_cast<DBSyncFn>(dlsym(modulo_, "DBSync"))(nullptr, db().handle(), nullptr);
        reinterpret_cast<EntryFn>(dlsym(modulo_, "Ex_F_ApuracaoIcmsIPI"))(nullptr, 0);
        lista_ = visivel(QStringLiteral("F_ApuracaoIcmsIPI"));
        ASSERT_FALSE(lista_.isNull());
    }
    void TearDown() override
    {
        if (modulo_) {
            reinterpret_cast<LibExitFn>(dlsym(modulo_, "LibExit"))();
            EXPECT_EQ(dlclose(modulo_), 0);
        }
        ClerkDemoDatabaseTest::TearDown();
    }

    // Chooses the company in the list and the row of the period, then opens it and runs
    // `naJanela` on the assessment window, which it closes afterwards.
    void abrePeriodo(int empresa, const QDate& inicio, const std::function<void(QWidget*)>& naJanela)
    {
        auto* empresas = lista_->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"));
        ASSERT_NE(empresas, nullptr);
        const int i = empresas->findData(empresa);
        ASSERT_GE(i, 0) << "company " << empresa;
        empresas->setCurrentIndex(i);
        QMetaObject::invokeMethod(empresas, "activated", Qt::DirectConnection, Q_ARG(int, i));
        QAbstractItemView* grade = nullptr;
        for (auto* v : lista_->findChildren<QAbstractItemView*>())
            if (v->isVisible() && v->window() == lista_) grade = v;
        ASSERT_NE(grade, nullptr);
        const QString periodo = inicio.toString(QStringLiteral("dd/MM/yyyy"));
        QModelIndex linha;
        for (int r = 0; r < grade->model()->rowCount() && !linha.isValid(); ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(r, c).data().toString().startsWith(periodo)) linha = grade->model()->index(r, c);
        ASSERT_TRUE(linha.isValid()) << "period " << periodo.toStdString();
        grade->setCurrentIndex(linha);
        bool aberta = false;
        QTimer::singleShot(0, [&] {
            QWidget* detalhe = nullptr;
            if (espera([&] { return (detalhe = visivel(QStringLiteral("F_ApuracaoIcmsIPIDetalhe"))) != nullptr; })) {
                aberta = true;
                naJanela(detalhe);
                detalhe->close();
            }
        });
        auto* altera = botaoVisivel(lista_, {"B_Altera"});
        ASSERT_NE(altera, nullptr);
        altera->click();
        ASSERT_TRUE(aberta) << "the assessment window of " << periodo.toStdString() << " did not open";
    }

    QString coluna(int id, const QString& expr)
    {
        return scalar(QStringLiteral("SELECT %1 FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %2").arg(expr).arg(id));
    }

    void* modulo_ = nullptr;
    QPointer<QWidget> lista_;
};

TEST_F(ArquivosDoModulo, EveryFileOfEveryClosedPeriodFromTheModulesOwnWindows)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    kardo::db::Query periodos(admin());
    periodos.setSql(QStringLiteral(
        "SELECT a.id_apuracao_icms, a.codigo_empresa, a.data_inicial::date AS inicio, btrim(e.uf) AS uf"
        "  FROM kardo_fis.apuracao_icms a JOIN kardo_fis.empresa e USING (codigo_empresa)"
        " WHERE a.tipo = 'P' AND a.data_fechamento IS NOT NULL ORDER BY 1"));
    periodos.open();
    ASSERT_FALSE(periodos.eof());
    const QString clerk = sessionUser();
    for (; !periodos.eof(); periodos.next()) {
        const int id = periodos.fieldByName(QStringLiteral("id_apuracao_icms")).asInteger();
        const int empresa = periodos.fieldByName(QStringLiteral("codigo_empresa")).asInteger();
        const QDate inicio = periodos.fieldByName(QStringLiteral("inicio")).value().toDate();
        const QString uf = periodos.fieldByName(QStringLiteral("uf")).asString();
        for (const Arquivo& a : ArquivosDoEstado(uf)) {
            SCOPED_TRACE(QStringLiteral("company %1, %2, %3").arg(empresa).arg(inicio.toString(QStringLiteral("MM/yyyy")), QLatin1String(a.carimbo)).toStdString());
            const QString caminho = pasta.filePath(QStringLiteral("%1-%2-%3.txt").arg(a.carimbo).arg(id).arg(empresa));
            Atendente atendente;
            int segundos = 0;
                        // The writer's window: "Gerar Arquivo", a second click while the run goes on, close.
            atendente.janelaExportacao = [&](QWidget* janela) {
                // Every window fits a 1280x1024 screen and opens on it.
                const QSize minimo = janela->minimumSizeHint().expandedTo(janela->minimumSize());
                EXPECT_TRUE(minimo.width() <= 1280 && minimo.height() <= 1024 && janela->width() <= 1280
                            && janela->height() <= 1024)
                    << janela->objectName().toStdString() << " " << janela->width() << "x" << janela->height()
                    << ", at least " << minimo.width() << "x" << minimo.height();
                EXPECT_TRUE(janela->frameGeometry().left() >= 0 && janela->frameGeometry().top() >= 0)
                    << janela->objectName().toStdString() << " opens off screen";
                QAbstractButton* gerar = botaoVisivel(janela, {"B_Imprime", "B_Visualiza"});
                if (!gerar) return;
                // A second click while the run goes on is ignored.
                auto emCurso = std::make_shared<bool>(true);
                QPointer<QAbstractButton> botao = gerar;
                QTimer::singleShot(0, janela, [emCurso, botao, &segundos] {
                    if (!*emCurso || !botao) return;
                    ++segundos;
                    botao->click();
                });
                gerar->click();
                *emCurso = false;
                janela->close();
            };
            abrePeriodo(empresa, inicio, [&](QWidget* detalhe) {
                auto* abas = detalhe->findChild<QTabWidget*>(QStringLiteral("PgcArquivos"));
                ASSERT_NE(abas, nullptr);
                auto* aba = detalhe->findChild<QWidget*>(QLatin1String(a.aba));
                ASSERT_TRUE(abas->isTabVisible(abas->indexOf(aba)));
                abas->setCurrentWidget(aba);
                detalhe->findChild<QLineEdit*>(QLatin1String(a.caminho))->setText(caminho);
                auto* gerar = detalhe->findChild<QAbstractButton*>(QLatin1String(a.gerar));
                ASSERT_NE(gerar, nullptr);
                gerar->click();
            });
            QStringList erros, concluidos;
            for (const Mensagem& m : atendente.mensagens) {
                if (m.icone == QMessageBox::Critical) erros << m.texto;
                if (m.texto == QString::fromUtf8(a.concluido)) concluidos << m.texto;
            }
            EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
            EXPECT_EQ(concluidos.size(), 1) << "one run, one message (" << segundos << " click(s) during the run)";
            QFile arquivo(caminho);
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << "the file was written";
            const QByteArray bytes = arquivo.readAll();
            EXPECT_FALSE(bytes.isEmpty());
            // The EFD's every field against the official table of the layout its 0000 names.
            if (QLatin1String(a.carimbo) == QLatin1String(EFD.carimbo))
                kardo::test::ConfereCampos(QString::fromLatin1(bytes.mid(6, 3)), bytes, caminho);
            EXPECT_FALSE(QFile::exists(caminho + QStringLiteral(".tmp")));
            EXPECT_EQ(coluna(id, QStringLiteral("upper(usuario_geracao_%1)").arg(QLatin1String(a.carimbo))), clerk);
            EXPECT_EQ(coluna(id, QStringLiteral("(data_geracao_%1::date = current_date)::int").arg(QLatin1String(a.carimbo))), "1");
            if (a.coluna) {
                EXPECT_EQ(coluna(id, QStringLiteral("md5(%1)").arg(QLatin1String(a.coluna))),
                          QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()))
                    << "the stored file is the file written";
            }
        }
    }
}

}  // namespace
