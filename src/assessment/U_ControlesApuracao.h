#pragma once
// The data-bound controls the assessment windows build their pages from: the main window and
// the partial assessment share their look (row height, locked fields, totals, dates, buttons).

#include "assessment/U_ApuracaoPassos.h"
#include "platform/core/display_format.h"
#include "platform/core/format.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/toolbar.h"

#include <QColor>
#include <QDate>
#include <QLabel>
#include <QPalette>

namespace kardo::apuracao::controles {

// The window colour of an editable field and the scroll-bar colour of a locked one.
inline const QColor clWindow{255, 255, 255};
inline const QColor clScrollBar{200, 200, 200};

inline constexpr int AlturaLinha = 20;

inline void corFundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

inline bool editandoQuery(const db::Query* q)
{
    return q && (q->state() == db::Query::State::Edit || q->state() == db::Query::State::Insert);
}

inline bool temLinha(const db::Query* q) { return q && q->active() && !q->isEmpty(); }

inline bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

inline bool vazio(const QVariant& v) { return nulo(v) || kardo::formatValue(v).trimmed().isEmpty(); }

inline QDate comoData(const QVariant& v)
{
    if (nulo(v)) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

inline QLabel* rotulo(QWidget* pai, const QString& texto, const char* nome = nullptr)
{
    auto* l = new QLabel(texto, pai);
    if (nome) l->setObjectName(QLatin1String(nome));
    return l;
}

inline ui::DBEdit* dbEdit(QWidget* pai, const char* nome, ui::DataSource* fonte, const char* campo, bool soLeitura = false)
{
    auto* e = new ui::DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDataSource(fonte);
    e->setDataField(QLatin1String(campo));
    if (soLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        corFundo(e, clScrollBar);
        // A long text shows from its start.
        QObject::connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
    }
    e->setFixedHeight(AlturaLinha + 2);
    return e;
}

// A total of a summary, in the display format its query's after-open gives it (the field's own
// text without one).
class ValorEdit : public ui::DBEdit {
public:
    using ui::DBEdit::DBEdit;
    void setFormato(const QString& f)
    {
        formato_ = f;
        showValue();
    }

protected:
    void showValue() override
    {
        const auto f = field();
        const QString texto = !f ? QString() : formato_.isEmpty() ? f->asString() : kardo::formatDisplay(f->value(), formato_);
        if (texto != text()) setText(texto);
    }

private:
    QString formato_;
};

inline ValorEdit* dbValor(QWidget* pai, const QString& nome, ui::DataSource* fonte, const QString& campo,
                          const QString& formato = {})
{
    auto* e = new ValorEdit(pai);
    e->setObjectName(nome);
    e->setDataSource(fonte);
    e->setDataField(campo);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedSize(90, AlturaLinha - 1);
    if (!formato.isEmpty()) e->setFormato(formato);
    return e;
}

inline ui::DBDateEdit* dbData(QWidget* pai, const char* nome, ui::DataSource* fonte, const char* campo)
{
    auto* d = new ui::DBDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDataSource(fonte);
    d->setDataField(QLatin1String(campo));
    d->setFixedWidth(110);
    return d;
}

// The obligation of a payment, chosen from the obligation table.
inline ui::DBLookupComboBox* dbObrigacao(QWidget* pai, const char* nome, ui::DataSource* lista, ui::DataSource* fonte,
                                        const char* campo)
{
    auto* c = new ui::DBLookupComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setListSource(lista);
    c->setKeyField(QStringLiteral("id_tabela_obrigacao_icms"));
    c->setListField(QStringLiteral("descricao_obrigacao"));
    c->setDataSource(fonte);
    c->setDataField(QLatin1String(campo));
    return c;
}

// A payment field's obligation list, filled once from the rows of the obligation table.
inline void PreencheObrigacoes(ui::DBComboBox* comBo, db::Query& tabela)
{
    if (comBo->count() > 0) return;
    QStringList textos;
    QVariantList valores;
    ListaTabelaObrigacao(tabela, textos, valores);
    comBo->setItems(textos, valores);
}

inline ui::SpeedButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {})
{
    auto* b = new ui::SpeedButton(QLatin1String(nome), texto, dica, pai);
    b->setAutoRaise(false);
    b->setMinimumHeight(AlturaLinha + 4);
    return b;
}

}  // namespace kardo::apuracao::controles
