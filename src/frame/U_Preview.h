/*
 * Declares a preview window that wraps a QPrintPreviewWidget with tool buttons, a numeric page
 * field, a combo box and a popup menu. A report comes in through Execute and is kept as a pointer
 * that report() hands back. The window owns two separate printers: printer_ can be reached from
 * outside through printer(), while previewPrinter_ stays private. The handlers are ordinary public
 * methods, so other code can call them directly as well as through signals.
 */
#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QGraphicsView;
class QLabel;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
class QToolButton;
class TNumEdit;

namespace kardo::report {
class Report;
}

// The preview of the module's reports: pages, zoom, a typed page and printing.
class TF_Preview : public QWidget {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    // Declared here and defined elsewhere because QPrinter is only forward-declared in this
    // header, and unique_ptr needs the complete type to delete it.
    ~TF_Preview() override;

    // Shows the report modally.
    void Execute(kardo::report::Report* report);

    kardo::report::Report* report() const { return report_; }
    QPrinter* printer() const { return printer_.get(); }  // what B_Imprime prints on
    int pageCount() const;
    int currentPage() const;

    QPrintPreviewWidget* ppViewer1;
    QWidget* Panel1;
    QLabel* L_Status;
    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QWidget* Panel4;
    QWidget* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    TNumEdit* NumEdit1;
    QWidget* Panel3;
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    bool NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);  // true when the key was taken
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QGraphicsView* view() const;
    QRect pageRect(int page) const;  // in viewport coordinates
    void scrollBy(int dx, int dy);
    void gotoPage(int page);

    // Null until a report is set, so report() can return null. Unlike the two printers below, this
    // plain pointer does not release what it points to.
    kardo::report::Report* report_ = nullptr;
    std::unique_ptr<QPrinter> previewPrinter_;
    std::unique_ptr<QPrinter> printer_;
    bool Executed = false;
    bool generated_ = false;  // the viewer laid the pages out during this showing
};
