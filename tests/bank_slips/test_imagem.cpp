// the bar picture, checked by its geometry and read back by an independent reader.

#include "bank_slips_test_support.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kardo::bank_slips::testes {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kCodigo = u"00197100000000123451234567890123456789012345"_s;

bool Preto(const QImage& imagem, int x, int y) { return qGray(imagem.pixel(x, y)) < 128; }

TEST(Imagem, GeometryOfA44DigitCode) {
    TblCobCodBar codigo;
    codigo.Codigo = kCodigo;
    const QImage imagem = codigo.Imagem();
    EXPECT_EQ(imagem.width(), 405);
    EXPECT_EQ(imagem.height(), 50);
    for (int y = 0; y < 50; ++y) {
        EXPECT_TRUE(Preto(imagem, 0, y));
        EXPECT_FALSE(Preto(imagem, 1, y));
    }
    // Stop pattern "100": a wide bar, a narrow space, a narrow bar at the right edge.
    EXPECT_TRUE(Preto(imagem, 404, 25));
    EXPECT_FALSE(Preto(imagem, 403, 25));
    EXPECT_TRUE(Preto(imagem, 400, 25) && Preto(imagem, 401, 25) && Preto(imagem, 402, 25));
}

TEST(Imagem, NonDigitGivesAnEmptyPicture) {
    TblCobCodBar codigo;
    codigo.Codigo = u"12a"_s;
    EXPECT_EQ(codigo.Imagem().width(), 0);
}

// zbarimg (Debian's zbar-tools, installed by the project's scripts) decodes the picture.
TEST(Imagem, DecodesBackWithZbarimg) {
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    ASSERT_FALSE(zbarimg.isEmpty()) << "zbarimg not found: install Debian's zbar-tools (the project's setup "
                                       "script does) to run this test";

    for (const QString& texto : {kCodigo, u"23792101600000123451234090001234567800123450"_s}) {
        TblCobCodBar codigo;
        codigo.Codigo = texto;
        const QImage barras = codigo.Imagem();
        // On the slip the picture sits on white paper: give it the quiet zone a reader needs.
        constexpr int kMargem = 20;
        QImage pagina(barras.width() + 2 * kMargem, barras.height() + 2 * kMargem, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter(&pagina).drawImage(kMargem, kMargem, barras);

        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString arquivo = pasta.filePath(u"codigo.png"_s);
        ASSERT_TRUE(pagina.save(arquivo, "PNG"));

        QProcess zbar;
        zbar.start(zbarimg, {u"--raw"_s, u"-q"_s, u"-Sdisable"_s, u"-Si25.enable"_s, arquivo});
        ASSERT_TRUE(zbar.waitForFinished(30000));
        const QString lido = QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
        EXPECT_EQ(zbar.exitCode(), 0) << zbar.readAllStandardError().toStdString();
        EXPECT_EQ(lido, texto);
    }
}

}  // namespace
}  // namespace kardo::bank_slips::testes
