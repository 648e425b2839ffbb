// Block G: the CIAP control of the ICMS credit on fixed assets.
#include "efd/EfdBlocos.h"
#include "efd/EfdGeracao.h"
#include "efd/EfdLeiaute.h"
#include "platform/db/query.h"

namespace kardo::efd {

namespace {

No registro(const char* reg, QList<Vinculo> vinculos = {}, QList<No> filhos = {})
{
    No n;
    n.registro = QLatin1String(reg);
    n.fonte = QStringLiteral("Q_Registro") + n.registro;
    n.vinculos = std::move(vinculos);
    n.filhos = std::move(filhos);
    return n;
}

}  // namespace

QList<No> RegistrosCiapBloco0(bool contas)
{
    if (!contas) {
        No r0305 = registro("0305", {Vinculo{QStringLiteral("id_bem"), Vinculo::Origem::Pai, QStringLiteral("ID_BEM")}});
        r0305.soPrimeiraLinha = true;
        return {registro("0300", {}, {r0305})};
    }
    // 0500 declares the CIAP assets' accounts only when block G has data, the others always.
    No r0500 = registro("0500");
    r0500.gancho = QStringLiteral("0500");
    return {r0500, registro("0600")};
}

void RegistrosBlocoG(Perfil& p)
{
    Bloco* g = p.bloco(QLatin1Char('G'));
    const auto pai = [](const char* parametro, const char* coluna) {
        return Vinculo{QLatin1String(parametro), Vinculo::Origem::Pai, QLatin1String(coluna)};
    };
    const QList<Vinculo> valores = {pai("vl_imob_icms_op", "VL_IMOB_ICMS_OP"), pai("vl_imob_icms_st", "VL_IMOB_ICMS_ST"),
                                    pai("vl_imob_icms_frt", "VL_IMOB_ICMS_FRT"), pai("vl_imob_icms_dif", "VL_IMOB_ICMS_DIF")};
    No g140 = registro("G140", valores + QList<Vinculo>{pai("id_nota_fiscal", "ID_NOTA_FISCAL"),
                                                        pai("id_item_nota", "ID_ITEM_NOTA"), pai("id_bem", "ID_BEM")});
    No g130 = registro("G130", valores + QList<Vinculo>{pai("tipo_mov", "TIPO_MOV"), pai("id_bem", "ID_BEM")}, {g140});
    // G110 takes two totals of G125, so a hook composes it; G125 follows it with its children.
    No g110 = registro("G110");
    g110.gancho = QStringLiteral("G110");
    g->registros = {g110, registro("G125", {}, {g130})};
}

namespace {

db::Query& abre(GeracaoEFD& g, const QString& id)
{
    db::Query& q = g.fonte(id);
    q.close();
    for (db::Param& p : q.params()) p.setValue(g.valores().value(p.name().toLower()));
    q.open();
    return q;
}

}  // namespace

void GanchosBlocoG(GeracaoEFD& g)
{
    // Block 0 writes the assets, their accounts and cost centres only when block G has data.
    g.condicoes.insert(QStringLiteral("bloco_g_com_dados"),
                       [](GeracaoEFD& r) { return !abre(r, QStringLiteral("Q_RegistroG110")).isEmpty(); });
    g.condicoes.insert(QStringLiteral("bloco_g_com_0305"), [](GeracaoEFD& r) {
        return r.contador(QStringLiteral("0305")) > 0 && !abre(r, QStringLiteral("Q_RegistroG110")).isEmpty();
    });
    g.ganchos.insert(QStringLiteral("0500"), [](GeracaoEFD& r, const No& no, db::Query* pai) {
        r.defineValor(QStringLiteral("bloco_g_com_dados"), abre(r, QStringLiteral("Q_RegistroG110")).isEmpty() ? 0 : 1);
        r.escreveRegistros(no, pai);
    });
    g.movimentos.insert(QStringLiteral("movimento_G"),
                        [](GeracaoEFD& r) { return abre(r, QStringLiteral("Q_RegistroG110")).isEmpty() ? 0 : 1; });
    g.ganchos.insert(QStringLiteral("G110"), [](GeracaoEFD& r, const No&, db::Query*) {
        db::Query& g110 = abre(r, QStringLiteral("Q_RegistroG110"));
        for (g110.first(); !g110.eof(); g110.next()) {
            db::Query& g125 = abre(r, QStringLiteral("Q_RegistroG125"));
            const auto campo = [](db::Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
            const bool parcelas = !g125.isEmpty();
            QStringList valores;
            for (const char* nome : {"REG", "DT_INI", "DT_FIN"}) valores << campo(g110, nome);
            valores << (parcelas ? campo(g125, "SALDO_IN_ICMS") : QString())
                    << (parcelas ? campo(g125, "SOM_PARC") : QString());
            for (const char* nome : {"VL_TRIB_EXP", "VL_TOTAL", "IND_PER_SAI", "ICMS_APROP", "SOM_ICMS_OC"})
                valores << campo(g110, nome);
            r.escreveLinha(QStringLiteral("G110"), valores);
        }
    });
}

}  // namespace kardo::efd
