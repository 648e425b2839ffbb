#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using kardo::ui::ModuleApplication;

class HandlerGuard : public ::testing::Test {
protected:
    void SetUp() override
    {
        kardo::ui::setMessageResponder([this](const kardo::ui::MessageRequest& r) {
            boxes << r.text;
            return kardo::ui::Ok;
        });
    }
    void TearDown() override
    {
        kardo::ui::setMessageResponder({});
        ModuleApplication::instance().setExceptionHandler({});
    }
    QStringList boxes;
};

TEST_F(HandlerGuard, FailuresGoToTheHandlerAndTheSilentAbortNowhere)
{
    QStringList handled;
    ModuleApplication::instance().setExceptionHandler(
        [&](const std::exception& e) { handled << dynamic_cast<const kardo::Error&>(e).message(); });
    kardo::ui::guard([] { throw kardo::Error("Apuração já está fechada."); });
    kardo::ui::guard([] { kardo::abortSilently(); });
    auto slot = kardo::ui::guarded([](int n) {
        if (n > 1) throw kardo::Error(QString::number(n));
    });
    slot(1);
    slot(2);
    EXPECT_EQ(handled, (QStringList{"Apuração já está fechada.", "2"}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(HandlerGuard, WithoutAHandlerOrWhenItFailsThePlainBoxShowsTheMessage)
{
    kardo::ui::guard([] { throw kardo::Error("sem tratador"); });
    ModuleApplication::instance().setExceptionHandler([](const std::exception&) { throw std::runtime_error("x"); });
    kardo::ui::guard([] { throw std::runtime_error("falhou o tratador"); });
    EXPECT_EQ(boxes, (QStringList{"sem tratador", "falhou o tratador"}));
}

}  // namespace

namespace {

// A window closed by a click that its show handler lets through while it loads.
class FechaAoMostrar : public QWidget {
protected:
    void showEvent(QShowEvent*) override
    {
        QTimer::singleShot(0, this, [this] { close(); });
        QApplication::processEvents();
    }
};

}  // namespace

TEST(ModalLoop, AWindowClosedWhileShowingEndsTheCallInsteadOfHanging)
{
    FechaAoMostrar janela;
    kardo::ui::showModal(&janela);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(janela.isModal()) << "the window's modality is given back";
}

TEST(ModalLoop, MinimisingTheWindowKeepsItsLoopUntilItIsClosed)
{
    QWidget janela;
    bool aindaModal = false;
    QTimer::singleShot(0, &janela, [&] {
        janela.showMinimized();
        QApplication::processEvents();
        janela.showNormal();
        QTimer::singleShot(0, &janela, [&] {
            aindaModal = janela.isVisible() && janela.isModal();
            janela.close();
        });
    });
    kardo::ui::showModal(&janela);
    EXPECT_TRUE(aindaModal) << "the loop ended when the window was minimised";
    EXPECT_FALSE(janela.isVisible());
}
