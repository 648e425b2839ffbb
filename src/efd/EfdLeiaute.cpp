#include "efd/EfdLeiaute.h"

#include "efd/EfdBlocos.h"
#include "efd/EfdRegistros.h"

#include <QSet>

#include <functional>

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

// The keys 015 to 017 clear: those these layouts leave empty as the others, and the items of
// K291 too, so no run reads an earlier run's codes.
QList<Chave> chaves015()
{
    return {Chave::Contagens,     Chave::Materiais,   Chave::InscricoesInvalidas,
            Chave::SemUso8,       Chave::SemUso9,     Chave::Produtos,
            Chave::Unidades,      Chave::NotasEcfSemEquipamento, Chave::Participantes,
            Chave::SemUso14,      Chave::SemUso15,    Chave::NotasDifalSemAjuste,
            Chave::C197SemC195,   Chave::Codigos0450Repetidos, Chave::Codigos0460Repetidos,
            Chave::Contas,        Chave::SemUso77,    Chave::ItensK291};
}

// 002 to 010 clear the keys of their collection and report.
QList<Chave> chaves2()
{
    return {Chave::Contagens, Chave::Materiais, Chave::InscricoesInvalidas, Chave::SemNcm, Chave::SemNcmDescricao,
            Chave::Produtos,  Chave::Unidades,  Chave::NotasEcfSemEquipamento, Chave::Participantes,
            Chave::Codigos0450Repetidos, Chave::Codigos0460Repetidos, Chave::NotasObservacao};
}

Verificacao ecf()
{
    return {QStringLiteral("Q_ValidaRegistroC400"), Chave::NotasEcfSemEquipamento, QStringLiteral("SEQUENCIAL_NOTA_SAIDA")};
}

// 013 to 017: the ECF and DIFAL checks; the transport documents' one where the layout writes D197.
QList<Verificacao> verificacoes015(const Perfil& p)
{
    QList<Verificacao> v = {
        ecf(), {QStringLiteral("Q_ValidaRegistroC197"), Chave::NotasDifalSemAjuste, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")}};
    if (p.escreve(QStringLiteral("D197")))
        v << Verificacao{QStringLiteral("Q_ValidaRegistroD197"), Chave::NotasDifalSemAjuste,
                         QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")};
    return v;
}

// 005 to 008: 835 x 350, no hint; the edit-items box CheckBox1 holds the file until the inventory
// is processed; the valuation from 007, the inactive items and the account from 008.
OpcoesJanela janela005a008(bool valorUnitario, bool conta)
{
    OpcoesJanela j;
    j.largura = 835;
    j.altura = 350;
    j.dica.clear();
    j.valorUnitario = valorUnitario;
    j.itensInativos = j.contaContabil = conta;
    j.caixaEdicao = QStringLiteral("CheckBox1");
    j.trava = OpcoesJanela::Trava::Nenhuma;
    return j;
}

OpcoesJanela janela009e010()
{
    OpcoesJanela j;
    j.trava = OpcoesJanela::Trava::Apuracao;
    return j;
}

// 002 to 004: the window of the first generation, 350 high: 002 selects the stock items of its
// file, 003 and 004 edit the saved inventory and write only their years, 004 takes F3.
OpcoesJanela janelaPrimeiraGeracao(int largura, int alturaInventario, bool selecao, QDate inicio, QDate fim,
                                   const char* avisoAntes, const char* avisoDepois, bool teclaF3,
                                   const char* pergunta = nullptr, const char* prefixoProduto = "")
{
    OpcoesJanela j;
    j.largura = largura;
    j.altura = 350;
    j.dica.clear();
    j.valorUnitario = j.itensInativos = j.contaContabil = false;
    j.caixaEdicao = QStringLiteral("CheckBox1");
    j.trava = OpcoesJanela::Trava::Nenhuma;
    j.alturaInventario = alturaInventario;
    j.selecaoInventario = selecao;
    j.inicio = inicio;
    j.fim = fim;
    j.avisoAntes = QString::fromUtf8(avisoAntes);
    j.avisoDepois = QString::fromUtf8(avisoDepois);
    j.teclaF3 = teclaF3;
    if (pergunta) j.perguntaRelatorio = QString::fromUtf8(pergunta);
    j.prefixoProduto = QLatin1String(prefixoProduto);
    return j;
}

OpcoesJanela semRelatorio(OpcoesJanela j)
{
    j.perguntaRelatorio.clear();
    return j;
}

// The layouts these windows write; built on first use, as the module's load registers their
// windows before the library's own constants are set.
const QList<DefinicaoPerfil>& definicoes()
{
    static const QList<DefinicaoPerfil> d = {
        // 011 and 012: 013 without block B.
        {"011", "TF_ExportacaoEFD219", "Escrituração Fiscal Digital - V. 2.0.19", "0CDEGHK1", true},
        {"012", "TF_ExportacaoEFD221", "Escrituração Fiscal Digital - V. 2.0.21", "0CDEGHK1", true},
        {"013", "TF_ExportacaoEFD301", "Escrituração Fiscal Digital - V. 3.0.1", "0BCDEGHK1", true},
        {.versao = "014", .classe = "TF_ExportacaoEFD303", .titulo = "Escrituração Fiscal Digital - V. 3.0.3",
         .grupoCnpj = true, .janela = {.confereTabelaPreco = true}},
        {"015", "TF_ExportacaoEFD306", "Escrituração Fiscal Digital - V. 3.0.6", "0BCDEGHK1", true},
        {"016", "TF_ExportacaoEFD308", "Escrituração Fiscal Digital - V. 3.0.8", "0BCDEGHK1", true, true},
        {"017", "TF_ExportacaoEFD312", "Escrituração Fiscal Digital - V. 3.1.2", "0BCDEGHK1", true, true, true},
        // The first generation: the run's companies are the window's list, the sources those of
        // 2.0.x; 004 checks the ECF series before the file.
        {.versao = "002", .classe = "TF_ExportacaoEFD202", .titulo = "Escrituração Fiscal Digital  - V. 2.0.2",
         .blocos = "0CDEH1", .variante = "v2", .listaEmpresas = true, .chavesLimpas = chaves2(),
         .janela = semRelatorio(janelaPrimeiraGeracao(681, 596, true, {}, {}, "", "", false))},
        {.versao = "003", .classe = "TF_ExportacaoEFD", .titulo = "Escrituração Fiscal Digital", .blocos = "0CDEH1",
         .variante = "v2", .listaEmpresas = true, .chavesLimpas = chaves2(),
         .janela = janelaPrimeiraGeracao(
             835, 621, false, {}, QDate(2011, 1, 1), "",
             "Período não permitido nesta versão. Para datas a partir de 01/01/2011 utilizar a nova versão", false,
             "O arquivo foi gerado com algumas inscrições de entidades erradas e/ou Códigos de NCM nulos! deseja "
             "visualizá-las ?", "P")},
        {.versao = "004", .classe = "TF_ExportacaoEFD203", .titulo = "Escrituração Fiscal Digital - V. 2.0.3",
         .blocos = "0CDEGH1", .variante = "v2", .listaEmpresas = true, .chavesLimpas = chaves2(),
         .verificacoes = {ecf()},
         .janela = janelaPrimeiraGeracao(
             835, 621, false, QDate(2011, 1, 1), QDate(2012, 1, 1),
             "Período não permitido nesta versão. Para datas até 31/12/2010 utilizar a versão anterior",
             "Período não permitido nesta versão. Para datas a partir de 01/01/2012 utilizar a nova versão", true)},
        // The layouts 2.0.x: no block B, their own SQL (variant v2) where they have one, the ECF check
        // alone before the file; the documents of the CNPJ group, as the closed assessment has them,
        // the stock of blocks H and K the export company's.
        {.versao = "005", .classe = "TF_ExportacaoEFD204B", .titulo = "Escrituração Fiscal Digital - V. 2.0.4B",
         .blocos = "0CDEGH1", .grupoCnpj = true, .blocosDaEmpresa = "HK", .variante = "v2",
         .chavesLimpas = chaves2(), .verificacoes = {ecf()},
         .janela = janela005a008(false, false)},
        {.versao = "006", .classe = "TF_ExportacaoEFD209B", .titulo = "Escrituração Fiscal Digital - V. 2.0.9B",
         .blocos = "0CDEGH1", .grupoCnpj = true, .blocosDaEmpresa = "HK", .variante = "v2",
         .chavesLimpas = chaves2(), .verificacoes = {ecf()},
         .janela = janela005a008(false, false)},
        {.versao = "007", .classe = "TF_ExportacaoEFD211", .titulo = "Escrituração Fiscal Digital - V. 2.0.11",
         .blocos = "0CDEGH1", .grupoCnpj = true, .blocosDaEmpresa = "HK", .variante = "v2",
         .chavesLimpas = chaves2(), .verificacoes = {ecf()},
         .janela = janela005a008(true, false)},
        {.versao = "008", .classe = "TF_ExportacaoEFD213", .titulo = "Escrituração Fiscal Digital - V. 2.0.13",
         .blocos = "0CDEGH1", .grupoCnpj = true, .blocosDaEmpresa = "HK", .variante = "v2",
         .chavesLimpas = chaves2(), .verificacoes = {ecf()},
         .janela = janela005a008(true, true)},
        {.versao = "009", .classe = "TF_ExportacaoEFD214", .titulo = "Escrituração Fiscal Digital - V. 2.0.14",
         .blocos = "0CDEGHK1", .grupoCnpj = true, .blocosDaEmpresa = "HK", .variante = "v2",
         .chavesLimpas = chaves2(), .verificacoes = {ecf()},
         .condicaoBlocoK = "gera_bloco_k", .janela = janela009e010()},
        {.versao = "010", .classe = "TF_ExportacaoEFD218", .titulo = "Escrituração Fiscal Digital - V. 2.0.18",
         .blocos = "0CDEGHK1", .grupoCnpj = true, .blocosDaEmpresa = "HK", .variante = "v2",
         .chavesLimpas = chaves2(), .verificacoes = {ecf()},
         .janela = janela009e010()},
    };
    return d;
}

Bloco novoBloco(QChar letra)
{
    Bloco b{letra, {}, {}, letra == QLatin1Char('K'), letra == QLatin1Char('0') ? 1 : 0, {}};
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
    p.blocosDaEmpresa = QLatin1String(d.blocosDaEmpresa);
    p.listaEmpresas = d.listaEmpresas;
    p.secaoIntermediador = d.secaoIntermediador;
    p.secaoAgencia = d.secaoAgencia;
    p.chavesLimpas = d.chavesLimpas.isEmpty() ? chaves015() : d.chavesLimpas;
    p.janela = d.janela;
    for (const char* l = d.blocos; *l; ++l) {
        Bloco b = *arvores.bloco(QLatin1Char(*l));
        b.registros = tomaNos(b.registros, p.versao, p.variantes);
        if (b.letra == QLatin1Char('K')) b.condicao = QLatin1String(d.condicaoBlocoK);
        p.blocos << b;
    }
    p.coleta = tomaNos(arvores.coleta, p.versao, p.variantes);
    p.verificacoes = d.verificacoes.isEmpty() && !d.listaEmpresas ? verificacoes015(p) : d.verificacoes;
    // From 011 on, 0190, 0200 and 0220 read the items of the file's documents from the work table.
    if (p.versao >= QLatin1String("011")) p.preenchimentos << QStringLiteral("Q_ItensArquivo");
    // The layout's own SQL: every source that has a template of its variant (ExpandeFonte).
    p.variante = QLatin1String(d.variante);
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

No ParaColetaComObservacoes(const No& arvore, QHash<QString, QList<Coleta>> acoes, const QString& analitico)
{
    acoes[analitico] << Coleta{QStringLiteral("COD_OBS"), Chave::NotasObservacao, true, QStringLiteral("ID_NOTA_FISCAL")};
    No c = ParaColeta(arvore, acoes);
    const std::function<bool(No&)> condiciona = [&](No& n) {
        if (n.registro == analitico) {
            n.condicaoDaColeta = QStringLiteral("observacoes_0460");
            return true;
        }
        for (No& f : n.filhos)
            if (condiciona(f)) return true;
        return false;
    };
    condiciona(c);
    return c;
}

No ComLinhasDoBloco(No copia)
{
    copia.linhasDoBloco = true;
    for (No& f : copia.filhos) f = ComLinhasDoBloco(f);
    return copia;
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
        for (const DefinicaoPerfil& d : definicoes()) r << MontaPerfil(d);
        return r;
    }();
    for (const Perfil& p : perfis)
        if (p.versao == versao) return &p;
    return nullptr;
}

namespace {

void fontesDosNos(const QList<No>& nos, QSet<QString>& fontes)
{
    for (const No& n : nos) {
        if (!n.fonte.isEmpty()) fontes.insert(n.fonte);
        fontesDosNos(n.filhos, fontes);
    }
}

}  // namespace

QStringList FontesDoPerfil(const Perfil& perfil)
{
    // The frame's own and those of block 0's hooks (the registrations of 0015 and 0150, the
    // inventory of the window, the report).
    QSet<QString> fontes = {QStringLiteral("Q_Registro9001"),
                            QStringLiteral("Q_Inscricao"),
                            QStringLiteral("Q_Inventario"),
                            QStringLiteral("Q_entidade"),
                            QStringLiteral("Q_inscricao_estadual_0015"),
                            QStringLiteral("Q_Incluir_inscricao_estadual_0015"),
                            QStringLiteral("Q_Inscricao_0150")};
    for (const Bloco& b : perfil.blocos) {
        if (b.fechamentoPorConsulta) fontes.insert(QStringLiteral("Q_Registro") + b.fechamento());
        // A block without registers opens without its query.
        if (b.registros.isEmpty()) continue;
        fontes.insert(b.abertura());
        fontesDosNos(b.registros, fontes);
    }
    fontesDosNos(perfil.coleta, fontes);
    for (const Verificacao& v : perfil.verificacoes) fontes.insert(v.fonte);
    for (const QString& f : perfil.preenchimentos) fontes.insert(f);
    QStringList r(fontes.cbegin(), fontes.cend());
    r.sort();
    return r;
}

QStringList VersoesEFD()
{
    QStringList r;
    for (const DefinicaoPerfil& d : definicoes()) r << QLatin1String(d.versao);
    return r;
}

}  // namespace kardo::efd
