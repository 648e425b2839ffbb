#include "efd/EfdLeiaute.h"

#include "efd/EfdBlocos.h"

namespace kardo::efd {

const Bloco* Perfil::bloco(QChar letra) const
{
    for (const Bloco& b : blocos)
        if (b.letra == letra) return &b;
    return nullptr;
}

Bloco* Perfil::bloco(QChar letra)
{
    for (Bloco& b : blocos)
        if (b.letra == letra) return &b;
    return nullptr;
}

Perfil perfil015()
{
    Perfil p;
    p.versao = QStringLiteral("015");
    p.classe = QStringLiteral("TF_ExportacaoEFD306");
    p.titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.6");
    // Keys 8, 9, 14, 15 and 77 receive nothing in these layouts but are cleared as the others;
    // key 92 (the items of K291) too, so no run reads an earlier run's codes. Keys 17 to 19 list
    // what the file leaves out for the report: C197 without C195, and the ids whose
    // complementary-text code (0450, 0460) another id of the file shares.
    p.chavesLimpas = {2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 77, 92};

    Bloco b0{QChar('0'), {}, {}, false, 1};
    b0.registros = RegistrosBloco0();
    p.blocos << b0;
    for (QChar letra : {QChar('B'), QChar('C'), QChar('D'), QChar('E'), QChar('G'), QChar('H'), QChar('K'), QChar('1')}) {
        Bloco b{letra, {}, {}, letra == QChar('K'), 0};
        // The opening of blocks with data comes from the block's hook; without one it says "no data".
        if (letra != QChar('B') && letra != QChar('E')) b.movimento = QStringLiteral("movimento_") + letra;
        p.blocos << b;
    }
    p.bloco('C')->registros = RegistrosBlocoC();
    p.coleta << ColetaBlocoC(*p.bloco('C'));
    RegistrosBlocoD(p);
    RegistrosBlocoE(p);
    RegistrosBlocoG(p);
    RegistrosBlocoH(p);
    RegistrosBlocoK(p);
    ColetaBlocosGHK(p);
    RegistrosBloco1(p);
    p.coleta << ColetaBloco0(*p.bloco('0'));
    return p;
}

Perfil perfil016()
{
    Perfil p = perfil015();
    p.versao = QStringLiteral("016");
    p.classe = QStringLiteral("TF_ExportacaoEFD308");
    p.titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.0.8");
    p.grupoCnpj = true;
    p.secaoIntermediador = true;
    RegistrosBlocoD(p);
    RegistrosBlocoE(p);
    RegistrosBlocoG(p);
    RegistrosBlocoH(p);
    RegistrosBlocoK(p);
    RegistrosBloco1(p);
    return p;
}

Perfil perfil017()
{
    Perfil p = perfil016();
    p.versao = QStringLiteral("017");
    p.classe = QStringLiteral("TF_ExportacaoEFD312");
    p.titulo = QStringLiteral("Escrituração Fiscal Digital - V. 3.1.2");
    p.secaoAgencia = true;
    RegistrosBlocoD(p);
    RegistrosBlocoE(p);
    RegistrosBlocoG(p);
    RegistrosBlocoH(p);
    RegistrosBlocoK(p);
    RegistrosBloco1(p);
    return p;
}

No ParaColeta(const No& arvore, const QHash<QString, QList<Coleta>>& acoes)
{
    No c = arvore;
    c.soColeta = true;
    c.gancho.clear();
    c.coletas = acoes.value(arvore.registro);
    c.filhos.clear();
    for (const No& f : arvore.filhos) {
        No cf = ParaColeta(f, acoes);
        if (!cf.coletas.isEmpty() || !cf.filhos.isEmpty()) c.filhos << cf;
    }
    return c;
}

const No* BuscaNo(const QList<No>& nos, const QString& registro)
{
    for (const No& n : nos) {
        if (n.registro == registro) return &n;
        if (const No* f = BuscaNo(n.filhos, registro)) return f;
    }
    return nullptr;
}

const Perfil* PerfilEFD(const QString& versao)
{
    static const Perfil perfis[] = {perfil015(), perfil016(), perfil017()};
    for (const Perfil& p : perfis)
        if (p.versao == versao) return &p;
    return nullptr;
}

QStringList VersoesEFD() { return {QStringLiteral("015"), QStringLiteral("016"), QStringLiteral("017")}; }

}  // namespace kardo::efd
