/*
 * Exercises a grid that repeats one panel per dataset row while owning a single live set of
 * controls. The current row's slot holds the real panel and the other slots hold pictures of it,
 * drawn by pointing the data source at another row for a moment. Clicking a slot or setting the
 * current panel moves the dataset, and the controls follow through the data source. The tests
 * cover that movement, the visibility of the slots, where typed text is stored, and that
 * displaying a row is separate from moving to it.
 */
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dbcontrols/db_controls.h"
#include "platform/ui/panel_grid.h"
#include "support/db_fixture.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

using namespace kardo::ui;
using kardo::db::Query;

// Three states of one summary, with a payment field each.
class PanelGridTest : public kardo::test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        exec("CREATE TABLE resumo (id integer, uf char(2), receita varchar(10))");
        exec("INSERT INTO resumo VALUES (1, 'MG', 'A1'), (2, 'RJ', null), (3, 'SP', 'C3')");
        q = std::make_unique<Query>(db());
        // Ordering by uf gives MG, RJ, SP, so row indexes 0, 1, 2 match ids 1, 2, 3.
        q->setSql("SELECT * FROM resumo ORDER BY uf");
        ds = std::make_unique<DataSource>(q.get(), nullptr);
        grade = std::make_unique<PanelGrid>();
        grade->resize(300, 400);
        auto* painel = new QWidget;
        auto* l = new QVBoxLayout(painel);
        uf = new DBEdit(painel);
        uf->setDataField("UF");
        uf->setDataSource(ds.get());
        receita = new DBEdit(painel);
        receita->setDataField("RECEITA");
        receita->setDataSource(ds.get());
        l->addWidget(uf);
        l->addWidget(receita);
        grade->setPanel(painel);
        grade->setDataSource(ds.get());
        grade->show();
    }
    void TearDown() override
    {
        // Released from the outside in: the grid and its controls point at the data source, which
        // points at the query.
        grade.reset();
        ds.reset();
        q.reset();
        DatabaseTest::TearDown();
    }
    // Reads the table through SQL instead of the dataset, so it tells what really reached the
    // server; a null shows as "-".
    QString stored(int id)
    {
        return scalar(QStringLiteral("SELECT coalesce(receita, '-') FROM resumo WHERE id = %1").arg(id));
    }

    std::unique_ptr<Query> q;
    std::unique_ptr<DataSource> ds;
    std::unique_ptr<PanelGrid> grade;
    DBEdit* uf = nullptr;
    DBEdit* receita = nullptr;
};

TEST_F(PanelGridTest, OnePanelPerRowWithTheControlsOnTheCurrentRow)
{
    EXPECT_EQ(grade->panelCount(), 1) << "a closed dataset shows the empty panel";
    q->open();
    // An assertion, because the slots indexed below must exist.
    ASSERT_EQ(grade->panelCount(), 3);
    EXPECT_EQ(grade->slotWidget(0), grade->panel());
    for (int i : {1, 2}) {
        auto* picture = qobject_cast<QLabel*>(grade->slotWidget(i));
        ASSERT_TRUE(picture) << "slot " << i;
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    EXPECT_EQ(uf->text(), "MG") << "drawing the other rows leaves the controls on the current one";
    // -1 means no display row is set, so the controls show the dataset's current row.
    EXPECT_EQ(ds->displayRow(), -1);

    // A click on the third slot moves there; the controls follow.
    QTest::mouseClick(grade->slotWidget(2), Qt::LeftButton);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(grade->currentPanel(), 2);
    EXPECT_EQ(grade->slotWidget(2), grade->panel());
    EXPECT_EQ(uf->text(), "SP");
    EXPECT_TRUE(qobject_cast<QLabel*>(grade->slotWidget(0)));
}

// Every row's slot shows at once, whether the rows came while the grid was shown or while it
// was hidden on another tab.
TEST_F(PanelGridTest, EverySlotShowsWhereverItsRowsCameIn)
{
    const auto todosVisiveis = [this] {
        for (int i = 0; i < grade->panelCount(); ++i)
            if (!grade->slotWidget(i)->isVisible()) return false;
        // The count is checked too, since a grid showing just its one empty panel would pass the
        // loop.
        return grade->panelCount() == 3;
    };
    q->open();
    EXPECT_TRUE(todosVisiveis()) << "rows opened while shown";

    grade->hide();
    q->close();
    q->open();
    grade->show();
    EXPECT_TRUE(todosVisiveis()) << "rows opened while hidden";
}

TEST_F(PanelGridTest, WhatIsTypedInAPanelGoesIntoItsOwnRow)
{
    // Without cached updates a post runs the update statement at once, which lets stored() see the
    // result.
    q->setCachedUpdates(false);
    kardo::db::UpdateSql upd(db());
    upd.modifySql().setText("UPDATE resumo SET receita = :RECEITA WHERE id = :OLD_ID");
    q->setUpdateObject(&upd);
    q->open();
    // Row 1 is RJ, whose receita is null, so the typed "B2" becomes the whole value.
    grade->setCurrentPanel(1);
    QTest::keyClicks(receita, "B2");
    EXPECT_EQ(q->state(), Query::State::Edit);
    // Leaving for another state's panel stores what was typed in this one.
    grade->setCurrentPanel(0);
    EXPECT_EQ(stored(2), "B2");
    EXPECT_EQ(stored(1), "A1");
    EXPECT_EQ(stored(3), "C3");
    EXPECT_EQ(receita->text(), "A1");
    // The query belongs to the fixture and outlives upd, so it is closed while its update object
    // still exists.
    q->close();
}

TEST_F(PanelGridTest, ShowingAnotherRowNeitherMovesNorEdits)
{
    q->open();
    q->edit();
    q->fieldByName("RECEITA").setValue("X9");
    // Row 2 is displayed while row 0 stays current with an unposted "X9"; the controls must read
    // SP and C3 without posting or cancelling that edit.
    ds->setDisplayRow(2);
    EXPECT_EQ(uf->text(), "SP");
    EXPECT_EQ(receita->text(), "C3");
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_EQ(q->state(), Query::State::Edit);
    ds->setDisplayRow(-1);
    EXPECT_EQ(receita->text(), "X9") << "the pending edit shows again";
}

}  // namespace
