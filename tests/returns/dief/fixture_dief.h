#pragma once

#include "support/db_fixture.h"

#include <QFile>

namespace kardo::test {

// The demo data with the fixture PA company and its closed 02/2026 (id 70), as the clerk.
class DIEFTest : public ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        for (const char* nome : {"/empresas_mt_pa.sql", "/dief_pa.sql"}) {
            QFile f(QLatin1String(KARDO_FIXTURES_DIR) + QLatin1String(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            exec(QString::fromUtf8(f.readAll()));
        }
    }
};

}  // namespace kardo::test
