/*
 * Shows a report page by page in a modal window and prints it on request. Execute stores the
 * report and shows the window; entering the page field makes the viewer ask for its pages, which
 * the report renders onto the preview printer. From then on NumEdit1 is the centre of control: it
 * shows the current page, and its key presses, caught by eventFilter, drive paging and scrolling.
 * Navigation buttons, page keys and resizing meet in gotoPage, which also refreshes the field and
 * the status line.
 */
#include "frame/U_Preview.h"

#include "frame/U_NumEdit.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The room above a page brought to the top of the view.
constexpr int MargemTopo = 10;

// The button takes no focus: a click would otherwise move it off NumEdit1, which runs NumEdit1Exit
// and cuts off the paging keys.
QToolButton* toolButton(QWidget* parent, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& glyph, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(glyph);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TF_Preview::TF_Preview(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    // Two printers: the viewer lays out its pages on previewPrinter_ for as long as it lives,
    // while printer_ is handed to the report for the real print.
    previewPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B_Sair = toolButton(ToolBar1, QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->setFixedSize(87, 50);
    B_Imprime = toolButton(ToolBar1, QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setFixedSize(87, 50);
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addSeparator();

    Panel4 = new QWidget(ToolBar1);
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(Panel4);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(4, 0, 4, 0);
    p2->addWidget(new QLabel(QStringLiteral("Paginação"), Panel2));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    NumEdit1->setFont(bold);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(60);
    SpeedButton3 = speedButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("|<"), QStringLiteral("Primeira página"));
    SpeedButton4 = speedButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    SpeedButton5 = speedButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral(">"), QStringLiteral("Próxima página"));
    SpeedButton6 = speedButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral(">|"), QStringLiteral("Última página"));
    p2->addWidget(SpeedButton3);
    p2->addWidget(SpeedButton4);
    p2->addWidget(NumEdit1);
    p2->addWidget(SpeedButton5);
    p2->addWidget(SpeedButton6);
    Panel3 = new QWidget(Panel4);
    auto* p3 = new QHBoxLayout(Panel3);
    p3->setContentsMargins(4, 0, 4, 0);
    p3->addWidget(new QLabel(QStringLiteral("Zoom"), Panel3));
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change compares the first three texts literally, so a change here has to be
    // made there too. The percentages are parsed, so another one can be added here alone.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    p3->addWidget(AdrockComboBox1);
    p4->addWidget(Panel2);
    p4->addWidget(Panel3);
    ToolBar1->addWidget(Panel4);

    ppViewer1 = new QPrintPreviewWidget(previewPrinter_.get(), this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Keeps the keyboard on NumEdit1, whose key handler does the scrolling.
    ppViewer1->setFocusPolicy(Qt::NoFocus);

    Panel1 = new QWidget(this);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(4, 2, 4, 2);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    p1->addWidget(L_Status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    PopupMenu1 = new QMenu(this);
    Imprime1 = PopupMenu1->addAction(QStringLiteral("Imprime"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator();
    Irparapgina1 = PopupMenu1->addAction(QStringLiteral("Ir para página ..."));
    Irparapgina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addAction(QStringLiteral("Zoom"));
    Zoom1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addAction(QStringLiteral("Sair"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // Adding the actions to the window as well makes their short-cuts work while the pop-up menu
    // is closed.
    for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    using kardo::ui::guard;
    connect(B_Sair, &QToolButton::clicked, this, [this] { guard([this] { B_SairClick(); }); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { guard([this] { B_ImprimeClick(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton3Click(); }); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton4Click(); }); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton5Click(); }); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { guard([this] { SpeedButton6Click(); }); });
    // activated fires when the user picks an entry, even the one already shown, so a zoom can be
    // applied again; setting the index in code does not fire it.
    connect(AdrockComboBox1, &QComboBox::activated, this, [this] { guard([this] { AdrockComboBox1Change(); }); });
    connect(NumEdit1, &TNumEdit::entered, this, [this] { guard([this] { NumEdit1Enter(); }); });
    connect(NumEdit1, &TNumEdit::exited, this, [this] { guard([this] { NumEdit1Exit(); }); });
    // Goes through the button, so menu, short-cut and mouse click share one path.
    connect(Imprime1, &QAction::triggered, B_Imprime, &QToolButton::click);
    connect(Irparapgina1, &QAction::triggered, NumEdit1, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connect(Zoom1, &QAction::triggered, AdrockComboBox1, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    connect(Sair1, &QAction::triggered, B_Sair, &QToolButton::click);
    // generated_ is set even without a report, so NumEdit1Enter does not ask for pages a second
    // time in the same showing.
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        generated_ = true;
        if (report_) guard([&] { report_->render(*printer); });
    });
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, [this] {
        ppViewer1PageChange();
        ppViewer1StatusChange();
    });
    // Lets eventFilter see the field's keys and short-cuts before the edit does.
    NumEdit1->installEventFilter(this);
    // Fitting the pages to a new size centres the page: the page is shown from its top again.
    if (QGraphicsView* v = view()) v->installEventFilter(this);
}

// Left to the QWidget destructor, the viewer would be deleted after the unique_ptr members, and so
// after its printer.
TF_Preview::~TF_Preview()
{
    delete ppViewer1;  // before the printer it previews on
}

// The report is kept by pointer and not owned, so it has to live as long as the window may render
// or print it. Its page layout is applied before showing, because the pages are generated while
// the window is being shown. A null report gives a preview with nothing rendered and a print
// button without effect.
void TF_Preview::Execute(kardo::report::Report* report)
{
    report_ = report;
    if (report_) {
        report_->applyPageLayout(*previewPrinter_);
        previewPrinter_->setDocName(report_->title);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    kardo::ui::showModal(this);
}

int TF_Preview::pageCount() const { return ppViewer1->pageCount(); }
int TF_Preview::currentPage() const { return ppViewer1->currentPage(); }

void TF_Preview::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; page and zoom list are then left as they are.
    if (!e->spontaneous()) kardo::ui::guard([this] { FormShow(); });
}

void TF_Preview::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The next showing may be for another report, so its pages have to be generated again.
    // Minimising does not count as an end of the showing.
    if (!e->spontaneous()) generated_ = false;
}

void TF_Preview::FormShow()
{
    // Lets NumEdit1Enter do its work once more for this showing.
    Executed = false;
    const QSignalBlocker block(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
    // The page field is the first control: entering it generates the pages, also before
    // the window is active.
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // Setting the focus may already have raised the entered signal; Executed then makes this
    // second call return at once.
    NumEdit1Enter();
}

// Does its work on the first entry of a showing. Later entries, such as the return of the focus
// after a zoom, must not throw the user back to page 1.
void TF_Preview::NumEdit1Enter()
{
    if (Executed) return;
    // Skipped when the viewer has already asked for its pages in this showing. updatePreview
    // raises paintRequested, which runs the report, so the page count is known before gotoPage
    // tests against it.
    if (!generated_) ppViewer1->updatePreview();
    Executed = true;
    gotoPage(1);
}

// Runs when the field is left and when Enter is pressed in it; gotoPage replaces a number out of
// range by the current page.
void TF_Preview::NumEdit1Exit() { gotoPage(int(NumEdit1->Value())); }

void TF_Preview::ppViewer1PageChange() { NumEdit1->setValue(ppViewer1->currentPage()); }

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(QStringLiteral("Página %1 de %2").arg(ppViewer1->currentPage()).arg(ppViewer1->pageCount()));
}

void TF_Preview::SpeedButton3Click() { gotoPage(1); }
void TF_Preview::SpeedButton4Click() { gotoPage(ppViewer1->currentPage() - 1); }
void TF_Preview::SpeedButton5Click() { gotoPage(ppViewer1->currentPage() + 1); }
void TF_Preview::SpeedButton6Click() { gotoPage(ppViewer1->pageCount()); }

// The viewer tells of page changes only when scrolling brings them.
void TF_Preview::gotoPage(int page)
{
    // A page out of range, such as 0 from SpeedButton4 on page 1, leaves the view where it is. The
    // two calls at the end still run, so the field goes back to the real page number.
    if (page >= 1 && page <= ppViewer1->pageCount()) {
        // pageRect is measured after the page change. A page whose top then lies at 150 is
        // scrolled by 140, which leaves MargemTopo, 10 pixels, above it.
        ppViewer1->setCurrentPage(page);
        // The page opens at its top, also when it is the current one already.
        scrollBy(0, pageRect(page).top() - MargemTopo);
    }
    ppViewer1PageChange();
    ppViewer1StatusChange();
}

// Matches the entry by its text; a percentage loses its last character and is divided by 100, so
// "75%" gives 0.75. "Tamanho Normal" and "100%" both come to 1.0.
void TF_Preview::AdrockComboBox1Change()
{
    const QString t = AdrockComboBox1->currentText();
    if (t == u"Largura da Página") {
        ppViewer1->setZoomMode(QPrintPreviewWidget::FitToWidth);
    } else if (t == u"Página Inteira") {
        ppViewer1->setZoomMode(QPrintPreviewWidget::FitInView);
    } else if (t == u"Tamanho Normal") {
        ppViewer1->setZoomFactor(1.0);
    } else if (t.endsWith(u'%')) {
        ppViewer1->setZoomFactor(QStringView(t).chopped(1).toDouble() / 100.0);
    }
    // Gives the keyboard back to the page field, so the paging keys work again right after a zoom.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick()
{
    if (report_) report_->print(*printer_, this);
}

void TF_Preview::B_SairClick() { close(); }

void TF_Preview::contextMenuEvent(QContextMenuEvent* e) { PopupMenu1->exec(e->globalPos()); }

// QPrintPreviewWidget offers no access to its inner view, so it is looked up among the children.
// It may come back null, and the callers test for that.
QGraphicsView* TF_Preview::view() const { return ppViewer1->findChild<QGraphicsView*>(); }

// Gives the page's rectangle in viewport pixels: top 0 is the upper edge of the visible area, and
// a negative top means the page has been scrolled past it. The result changes with scrolling and
// zoom, so it has to be asked for again after a move. Without a scene or such a page it is a null
// rectangle.
QRect TF_Preview::pageRect(int page) const
{
    QGraphicsView* v = view();
    if (!v || !v->scene()) return {};
    QList<QGraphicsItem*> pages;
    // items() also returns the children drawn on a page; those without a parent stand for the
    // pages.
    for (QGraphicsItem* item : v->scene()->items())
        if (!item->parentItem()) pages << item;
    // The scene promises no page order, so it is taken from the height: the pages have to lie one
    // below the other for index page - 1 to be the right one.
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) { return a->pos().y() < b->pos().y(); });
    if (page < 1 || page > pages.size()) return {};
    return v->mapFromScene(pages[page - 1]->sceneBoundingRect()).boundingRect();
}

// Moves the view by pixels; a positive dy shows what lies further down. The scroll bars clamp the
// value, so near either end of the document the move may fall short.
void TF_Preview::scrollBy(int dx, int dy)
{
    if (QGraphicsView* v = view()) {
        v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + dx);
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + dy);
    }
}

// Returns true when the key was used, so that eventFilter keeps it from the edit; digits and other
// keys return false and are typed as usual.
bool TF_Preview::NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    QGraphicsView* v = view();
    if (!v) return false;
    QScrollBar* vs = v->verticalScrollBar();
    QScrollBar* hs = v->horizontalScrollBar();
    const int client = v->viewport()->height();
    const int page = ppViewer1->currentPage();
    const QRect r = pageRect(page);
    // Keys of the numeric pad carry KeypadModifier, so it is masked out; Ctrl together with Shift
    // does not count.
    const bool ctrlOnly = (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: NumEdit1Exit(); return true;
    case Qt::Key_PageUp:
        // With the top of the page in sight, one pixel of rounding allowed, PageUp goes to the
        // previous page and shows its lower end: a bottom at 1500 in a view 800 high is scrolled
        // by 700. Otherwise it moves ten steps within the page. On page 1 the second branch is
        // taken in both cases.
        if (r.top() >= -1 && page > 1) {
            gotoPage(page - 1);
            scrollBy(0, pageRect(page - 1).bottom() - client);
        } else {
            vs->setValue(vs->value() - 10 * vs->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        // The mirror case: in a view 800 high, a page bottom at 795 leads to the next page, while
        // one at 1200 scrolls ten steps further down.
        if (r.bottom() <= client + 1 && page < ppViewer1->pageCount()) {
            gotoPage(page + 1);
            // gotoPage leaves a margin above the page; this second move takes it away, so the page
            // starts at the upper edge of the view.
            scrollBy(0, pageRect(page + 1).top());
        } else {
            vs->setValue(vs->value() + 10 * vs->singleStep());
        }
        return true;
    case Qt::Key_End:
        // With Ctrl, End goes to the last page; without it, the lower end of the current page is
        // brought to the bottom of the view. Home below works the same way towards the top.
        if (ctrlOnly)
            gotoPage(ppViewer1->pageCount());
        else
            scrollBy(0, r.bottom() - client);
        return true;
    case Qt::Key_Home:
        if (ctrlOnly)
            gotoPage(1);
        else
            scrollBy(0, r.top());
        return true;
    case Qt::Key_Left: hs->setValue(hs->value() - hs->singleStep()); return true;
    case Qt::Key_Right: hs->setValue(hs->value() + hs->singleStep()); return true;
    case Qt::Key_Up: vs->setValue(vs->value() - vs->singleStep()); return true;
    case Qt::Key_Down: vs->setValue(vs->value() + vs->singleStep()); return true;
    default: return false;
    }
}

// Filters two objects: the page field, for short-cuts and keys, and the viewer's inner view, for
// size changes. Returning true keeps an event from the watched object.
bool TF_Preview::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == NumEdit1) {
        if (e->type() == QEvent::ShortcutOverride) {
            // The window's short-cuts win over the edit's own (Ctrl+Z is the zoom here).
            auto* k = static_cast<QKeyEvent*>(e);
            const QKeySequence seq(k->keyCombination());
            for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1})
                if (a->shortcut() == seq) {
                    // Qt offers a key to the focused widget first, and accepting that offer claims
                    // it for the widget. Ignored here and kept from the edit, it goes on to
                    // trigger the action.
                    e->ignore();
                    return true;
                }
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Stays false unless NumEdit1KeyDown finishes and reports the key as used, so an
            // unused key still reaches the edit.
            bool taken = false;
            kardo::ui::guard([&] { taken = NumEdit1KeyDown(k->key(), k->modifiers()); });
            return taken;
        }
    }
    // The filter runs before the view itself handles the resize, so the move waits for the next
    // turn of the event loop, when the pages have their new size. With this as context the call is
    // dropped if the window is destroyed first.
    if (e->type() == QEvent::Resize && watched == view())
        QTimer::singleShot(0, this, [this] { gotoPage(ppViewer1->currentPage()); });
    return QWidget::eventFilter(watched, e);
}
