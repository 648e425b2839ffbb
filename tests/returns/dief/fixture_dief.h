#pragma once

#include "support/db_fixture.h"

#include <QFile>

namespace kardo::test {

// The demo's PA company 7 and its closed 10/2026 (id 49), with the fixture's branches, previous
// year and annex III, as the clerk.
class DIEFTest : public ClerkDemoDatabaseTest {
protected:
    void SetUp() override
    {
        ClerkDemoDatabaseTest::SetUp();
        QFile f(QStringLiteral(KARDO_FIXTURES_DIR "/dief_ano_anterior.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        exec(QString::fromUtf8(f.readAll()));
    }
};

}  // namespace kardo::test
