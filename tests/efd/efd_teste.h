#pragma once

#include "EfdTeste.h"
#include "efd/EfdCatalogo.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

// What the block tests share: a run of a layout over the demo as the clerk, and the lines of
// the file whose register starts with a prefix.
namespace kardo::test {

namespace efd = kardo::efd;

class GeracaoBlocos : public ClerkDemoDatabaseTest {
protected:
    // The file of the run, Windows-1252 as written, its fields checked against the layout's table;
    // the demo's closed month 10/2026 by default.
    QByteArray gera(const char* versao = "017", int empresa = 1, int idApuracao = 2, QDate inicio = QDate(2026, 10, 1),
                    QDate fim = QDate(2026, 10, 31))
    {
        efd::ParametrosEFD p;
        p.codigoEmpresa = empresa;
        p.idApuracao = idApuracao;
        p.dataInicial = inicio;
        p.dataFinal = fim;
        p.caminhoArquivo = pasta.filePath(QStringLiteral("EFD.txt"));
        efd::GeracaoEFD g(*efd::PerfilEFD(QLatin1String(versao)), p);
        g.Executa();
        return leGerado(p.caminhoArquivo, QLatin1String(versao));
    }
    // The lines (without CR LF, as text) whose register begins with the prefix, in file order.
    static QStringList linhas(const QByteArray& arquivo, const QString& prefixo)
    {
        QStringList r;
        for (const QByteArray& l : arquivo.split('\n')) {
            const QString t = QString::fromLatin1(l).trimmed();
            if (t.startsWith(QLatin1Char('|') + prefixo)) r << t;
        }
        return r;
    }
public:
    // The lines of a section of the layout's inconsistency report for a company, assessment and
    // period, as "CODIGO|NOME|RG_INSCRICAO|UF".
    static QStringList relatorio(const char* versao, const QString& secao, int empresa = 1, int idApuracao = 2,
                                 QDate inicio = QDate(2026, 10, 1), QDate fim = QDate(2026, 10, 31))
    {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(efd::ExpandeFonte(QStringLiteral("Q_Inscricao"), *efd::PerfilEFD(QLatin1String(versao))));
        if (db::Param* p = q.findParam(QStringLiteral("codigo_empresa"))) p->setAsInteger(empresa);
        if (db::Param* p = q.findParam(QStringLiteral("id_apuracao_icms"))) p->setAsInteger(idApuracao);
        if (db::Param* p = q.findParam(QStringLiteral("data_inicial"))) p->setAsDate(inicio);
        if (db::Param* p = q.findParam(QStringLiteral("data_final"))) p->setAsDate(fim);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("RELATORIO")).asString() == secao) {
                QStringList campos;
                for (const char* c : {"CODIGO", "NOME", "RG_INSCRICAO", "UF"}) campos << q.fieldByName(QLatin1String(c)).asString();
                r << campos.join(QLatin1Char('|'));
            }
        return r;
    }

protected:
    QTemporaryDir pasta;
    // Block 0 checks the registrations with the state-registration library.
    BibliotecaInscricao biblioteca;
};

}  // namespace kardo::test
