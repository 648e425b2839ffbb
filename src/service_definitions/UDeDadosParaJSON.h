#pragma once

// The map between the columns of the bank-slip data and the JSON keys of the outside bank-slip
// registration service: five lists built when the module loads and freed when it unloads.

#include <QString>
#include <memory>
#include <vector>

namespace kardo::service_definitions {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping item: the dataset column, the JSON key and the JSON type of a value.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(std::move(ANomeColunaDataSet)), FNomeColunaAPI(std::move(ANomeColunaAPI)),
          FTipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString& valor) { FNomeColunaDataSet = valor; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString& valor) { FNomeColunaAPI = valor; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo valor) { FTipoDoCampoJSON = valor; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// Text entries with one item each, in insertion order, unsorted, duplicate keys kept.
class ListaCampos {
public:
    struct Entrada {
        QString chave;
        std::unique_ptr<TDeDadosParaJSON> item;
    };

    void Adiciona(const QString& chave, std::unique_ptr<TDeDadosParaJSON> item);
    int Count() const { return int(entradas_.size()); }
    const Entrada& operator[](int indice) const { return entradas_.at(std::size_t(indice)); }
    // The first entry filed under the key, or -1.
    int IndexOf(QStringView chave) const;
    // The item of the first entry filed under the key, or nothing.
    const TDeDadosParaJSON* Procura(QStringView chave) const;

private:
    std::vector<Entrada> entradas_;
};

extern std::unique_ptr<ListaCampos> ListaCamposTitulo;
extern std::unique_ptr<ListaCampos> ListaCamposImpressao;
extern std::unique_ptr<ListaCampos> ListaCamposCedente;
extern std::unique_ptr<ListaCampos> ListaCamposConta;
extern std::unique_ptr<ListaCampos> ListaCamposConvenio;

// Builds the five lists (at load) and frees them with their items, the title list first (at unload).
void CriaListasCampos();
void LiberaListasCampos();

}  // namespace kardo::service_definitions
