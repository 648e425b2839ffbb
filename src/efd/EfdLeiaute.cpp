#include "efd/EfdLeiaute.h"

#include "efd/EfdBlocos.h"
#include "efd/EfdRegistros.h"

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

bool Perfil::escreve(const QString& registro) const
{
    for (const Bloco& b : blocos)
        if (BuscaNo(b.registros, registro)) return true;
    return false;
}

namespace {

// The layouts these windows write.
const DefinicaoPerfil Definicoes[] = {
    {"013", "TF_ExportacaoEFD301", "Escrituração Fiscal Digital - V. 3.0.1", "0BCDEGHK1", true},
    {"015", "TF_ExportacaoEFD306", "Escrituração Fiscal Digital - V. 3.0.6", "0BCDEGHK1", true},
    {"016", "TF_ExportacaoEFD308", "Escrituração Fiscal Digital - V. 3.0.8", "0BCDEGHK1", true, true},
    {"017", "TF_ExportacaoEFD312", "Escrituração Fiscal Digital - V. 3.1.2", "0BCDEGHK1", true, true, true},
};

Bloco novoBloco(QChar letra)
{
    Bloco b{letra, {}, {}, letra == QLatin1Char('K'), letra == QLatin1Char('0') ? 1 : 0};
    // The opening of blocks with data comes from the block's hook; without one it says "no data".
    if (letra != QLatin1Char('0') && letra != QLatin1Char('B') && letra != QLatin1Char('E'))
        b.movimento = QStringLiteral("movimento_") + letra;
    return b;
}

// The node as the layout writes it, from its table row; false when the layout does not write
// it, or when a node of the code collection is left with nothing to collect.
bool tomaNo(No& n, const QString& versao, QHash<QString, QString>& variantes)
{
    if (!n.registro.isEmpty()) {
        const LinhaRegistro* linha = LinhaDoRegistro(n.registro, n.fonte, versao);
        if (!linha) return false;
        n.campos = linha->campos;
        n.chaveLote = QLatin1String(linha->lote);
        if (n.condicao.isEmpty()) n.condicao = QLatin1String(linha->condicao);
        if (*linha->variante) variantes.insert(n.fonte, QLatin1String(linha->variante));
    }
    QList<No> filhos;
    for (No f : n.filhos)
        if (tomaNo(f, versao, variantes)) filhos << f;
    n.filhos = filhos;
    return !n.soColeta || !n.coletas.isEmpty() || !n.filhos.isEmpty();
}

QList<No> tomaNos(const QList<No>& nos, const QString& versao, QHash<QString, QString>& variantes)
{
    QList<No> r;
    for (No n : nos)
        if (tomaNo(n, versao, variantes)) r << n;
    return r;
}

}  // namespace

const Perfil& ArvoresEFD()
{
    static const Perfil arvores = [] {
        Perfil p;
        for (QChar letra : QStringLiteral("0BCDEGHK1")) p.blocos << novoBloco(letra);
        p.bloco('0')->registros = RegistrosBloco0();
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
    }();
    return arvores;
}

Perfil MontaPerfil(const DefinicaoPerfil& d)
{
    const Perfil& arvores = ArvoresEFD();
    Perfil p;
    p.versao = QLatin1String(d.versao);
    p.classe = QLatin1String(d.classe);
    p.titulo = QString::fromUtf8(d.titulo);
    p.grupoCnpj = d.grupoCnpj;
    p.secaoIntermediador = d.secaoIntermediador;
    p.secaoAgencia = d.secaoAgencia;
    // The keys these layouts leave empty are cleared as the others; the items of K291 too, so no
    // run reads an earlier run's codes.
    p.chavesLimpas = {Chave::Contagens,     Chave::Materiais,   Chave::InscricoesInvalidas,
                      Chave::SemUso8,       Chave::SemUso9,     Chave::Produtos,
                      Chave::Unidades,      Chave::NotasEcfSemEquipamento, Chave::Participantes,
                      Chave::SemUso14,      Chave::SemUso15,    Chave::NotasDifalSemAjuste,
                      Chave::C197SemC195,   Chave::Codigos0450Repetidos, Chave::Codigos0460Repetidos,
                      Chave::SemUso77,      Chave::ItensK291};
    for (const char* l = d.blocos; *l; ++l) {
        Bloco b = *arvores.bloco(QLatin1Char(*l));
        b.registros = tomaNos(b.registros, p.versao, p.variantes);
        // A block the layout writes no register of has no data.
        if (b.registros.isEmpty()) b.movimento.clear();
        p.blocos << b;
    }
    p.coleta = tomaNos(arvores.coleta, p.versao, p.variantes);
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
    static const QList<Perfil> perfis = [] {
        QList<Perfil> r;
        for (const DefinicaoPerfil& d : Definicoes) r << MontaPerfil(d);
        return r;
    }();
    for (const Perfil& p : perfis)
        if (p.versao == versao) return &p;
    return nullptr;
}

QStringList VersoesEFD()
{
    QStringList r;
    for (const DefinicaoPerfil& d : Definicoes) r << QLatin1String(d.versao);
    return r;
}

}  // namespace kardo::efd
