#pragma once

#include "platform/db/query.h"
#include "platform/ui/data_source.h"

#include <QAbstractTableModel>
#include <QWidget>

class QAction;
class QLabel;
class QTableView;
class QToolButton;

namespace kardo {

// The rows of the inconsistency query as the window's grid shows them.
class InconsistenciaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit InconsistenciaModel(ui::DataSource* fonte, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void recarrega();
    ui::DataSource* fonte_;
    std::vector<int> colunas_;  // query column of each grid column, -1 when missing
};

// Lists the accounting-posting inconsistencies that the server recorded for this session.
class TF_ProcessarContabilizacaoInconsistencia : public QWidget {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QAction* Sair1;
    QToolButton* B_Imprime;
    db::Query Q_Inconsistencia;
    ui::DataSource DS_Inconsistencia{&Q_Inconsistencia, nullptr};
    QTableView* cxGrid1;
    InconsistenciaModel* cxGrid1Model;
    QLabel* cxGrid1Rodape;  // the footer under the company column

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void B_SairClick();
    void B_ImprimeClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void AtualizaRodape();
};

}  // namespace kardo
