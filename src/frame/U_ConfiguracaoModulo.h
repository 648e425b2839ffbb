#pragma once

#include <QString>

namespace kardo {

// The module's local settings, an INI file beside the host executable unless the environment
// variable KARDO_MODULE_INI names another. No secret is ever written by the module.
QString CaminhoConfiguracaoModulo();
QString ValorConfiguracaoModulo(const QString& chave, const QString& padrao = {});

// The folder of the module's own shared library.
QString PastaModulo();

// The state-registration check library: an absolute path (setting
// "InscricaoEstadual/Biblioteca"), by default libDllInscE32.so in the module's folder.
QString CaminhoBibliotecaInscricao();

}  // namespace kardo
