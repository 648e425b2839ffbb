#pragma once

#include "assessment/U_GeracaoArquivos.h"
#include "platform/db/query.h"

#include <QLineEdit>
#include <QWidget>

namespace kardo::test {

// The assessment window as the file launch sees it: one assessment row and its company, one
// path field for every kind.
class JanelaArquivosTeste : public TJanelaArquivos {
public:
    JanelaArquivosTeste(int idApuracao, int codigoEmpresa)
    {
        linha_.setSql(QStringLiteral("SELECT * FROM kardo_fis.apuracao_icms WHERE id_apuracao_icms = %1").arg(idApuracao));
        linha_.open();
        empresa_.setSql(QStringLiteral("SELECT * FROM kardo_fis.empresa WHERE codigo_empresa = %1").arg(codigoEmpresa));
        empresa_.open();
    }
    QWidget* janela() override { return &janela_; }
    db::Query& linha() override { return linha_; }
    db::Query& empresa() const override { return empresa_; }
    QLineEdit* campoCaminho(const QString&) const override { return &caminho; }
    void gravaLinha() override {}

    mutable QLineEdit caminho;

private:
    QWidget janela_;
    db::Query linha_;
    mutable db::Query empresa_;
};

}  // namespace kardo::test
