#include "frame/U_ConfiguracaoModulo.h"

#include "platform/ui/application.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <dlfcn.h>

namespace kardo {

QString CaminhoConfiguracaoModulo()
{
    const QByteArray fromEnv = qgetenv("KARDO_MODULE_INI");
    if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
    return QDir(ui::ModuleApplication::instance().exeDirectory()).filePath(QStringLiteral("kardo_modulo.ini"));
}

QString ValorConfiguracaoModulo(const QString& chave, const QString& padrao)
{
    QSettings settings(CaminhoConfiguracaoModulo(), QSettings::IniFormat);
    return settings.value(chave, padrao).toString();
}

QString PastaModulo()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PastaModulo), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return ui::ModuleApplication::instance().exeDirectory();
}

QString CaminhoBibliotecaInscricao()
{
    return ValorConfiguracaoModulo(QStringLiteral("InscricaoEstadual/Biblioteca"),
                                   QDir(PastaModulo()).filePath(QStringLiteral("libDllInscE32.so")));
}

}  // namespace kardo
