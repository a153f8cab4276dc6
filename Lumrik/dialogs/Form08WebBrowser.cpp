// The report viewer: a modal window holding nothing but an HTML view of the report, from which
// the user can copy, print and save it.
#include "Form08WebBrowser.h"

#include "LDialogKit.h"
#include "LExport.h"
#include "LHtml.h"
#include "LHtmlPieces.h"
#include "LReportBrowser.h"
#include "LReportPager.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
const QString kHtmlFilter = QStringLiteral("Веб-страница (*.html *.htm)");
const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)");
const QString kXlsxFilter = QStringLiteral("Книга Excel (*.xlsx)");
const QString kOdtFilter = QStringLiteral("Документ OpenDocument для Word и LibreOffice (*.odt)");

// The ending a name gets when the user types none, by the chosen filter.
QString SuffixOf(const QString &filter)
{
    if (filter == kPdfFilter)
        return QStringLiteral("pdf");
    if (filter == kXlsxFilter)
        return QStringLiteral("xlsx");
    if (filter == kOdtFilter)
        return QStringLiteral("odt");
    return QStringLiteral("html");
}
} // namespace

namespace {
std::shared_ptr<const LHtmlPieces> PiecesOf(const QString &html)
{
    auto pieces = std::make_shared<LHtmlPieces>();
    pieces->AddText(html);
    pieces->Finish();
    return pieces;
}

// Reports up to this many table rows lay out faster than a user notices; shown whole they have no
// seams where a long table is cut into pieces.
constexpr int WholeReportRows = 1000;

std::shared_ptr<const LHtmlPieces> Whole(const LHtmlPieces &report)
{
    auto whole = std::make_shared<LHtmlPieces>(std::numeric_limits<int>::max());
    whole->AddText(report.Text());
    whole->Finish();
    return whole;
}

QRect WorkArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

TWebBrowserForm::TWebBrowserForm(const QString &caption, const QString &html, int formWidth)
    : TWebBrowserForm(caption, PiecesOf(html), formWidth)
{
}

TWebBrowserForm::TWebBrowserForm(const QString &caption, std::shared_ptr<const LHtmlPieces> report, int formWidth)
    : QDialog(TFormL::ActiveOwner()), report_(std::move(report)), formWidth_(formWidth)
{
    if (report_->Rows() <= WholeReportRows && report_->Pieces().size() > 1)
        report_ = Whole(*report_);
    TFormL::SetDialogBorder(this);
    setWindowTitle(caption);
    const QRect client = ClientRect(WorkArea(), formWidth_, QMargins());
    setFixedSize(client.size());
    move(client.topLeft());

    browser_ = new LReportBrowser(this);
    browser_->SetReport(report_);
    browser_->setObjectName(QStringLiteral("WebBrowser"));
    browser_->setGeometry(0, 0, width(), height());
    // A scroll bar that comes and goes would lay a long report out twice.
    browser_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment())
            browser_->scrollToAnchor(url.fragment());
        else
            QDesktopServices::openUrl(url);
    });
    FitTextWidth();
    pager_ = new LReportPager(browser_, report_);
    // Selecting everything takes the whole report, not only the pieces on the screen.
    browser_->installEventFilter(this);

    printAction_ = new QAction(QStringLiteral("Печать..."), this);
    printAction_->setObjectName(QStringLiteral("ActionPrint"));
    printAction_->setShortcut(QKeySequence::Print);
    connect(printAction_, &QAction::triggered, this, &TWebBrowserForm::PrintReport);
    saveAction_ = new QAction(QStringLiteral("Сохранить как..."), this);
    saveAction_->setObjectName(QStringLiteral("ActionSave"));
    saveAction_->setShortcut(QKeySequence::Save);
    connect(saveAction_, &QAction::triggered, this, &TWebBrowserForm::SaveReport);
    for (QAction *a : {printAction_, saveAction_}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    browser_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(browser_, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu *menu = ContextMenu(browser_->viewport()->mapTo(browser_, pos));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(browser_->viewport()->mapToGlobal(pos));
    });
}

QTextBrowser *TWebBrowserForm::Browser() const { return browser_; }

LReportPager *TWebBrowserForm::Pager() const { return pager_; }

QString TWebBrowserForm::Text() const { return report_->Text(); }

QRect TWebBrowserForm::ClientRect(const QRect &area, int formWidth, const QMargins &frame)
{
    const QSize outer(std::min(formWidth > 0 ? formWidth : area.width() / 2, area.width()),
                      std::max(1, area.height() - 16));
    const QPoint topLeft(area.x() + (area.width() - outer.width()) / 2,
                         area.y() + (area.height() - outer.height()) / 2);
    return QRect(topLeft, outer).marginsRemoved(frame);
}

void TWebBrowserForm::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    pager_->Start();
}

QMenu *TWebBrowserForm::ContextMenu(const QPoint &pos)
{
    QMenu *menu = browser_->createStandardContextMenu(pos);
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("select-all"))
            connect(a, &QAction::triggered, this, &TWebBrowserForm::SelectWholeReport);
    menu->addSeparator();
    menu->addAction(printAction_);
    menu->addAction(saveAction_);
    return menu;
}

void TWebBrowserForm::FitTextWidth()
{
    // A table 100% wide comes out one pixel wider than the text area; lay the text out one pixel
    // narrower so that no horizontal scroll bar appears for it.
    // Worked out from the parts, as the view is not laid out before it is shown.
    const int viewport = browser_->width() - 2 * browser_->frameWidth() -
                         browser_->verticalScrollBar()->sizeHint().width();
    const int textWidth = viewport - 1;
    if (browser_->lineWrapMode() == QTextEdit::FixedPixelWidth && browser_->lineWrapColumnOrWidth() == textWidth)
        return;
    browser_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    browser_->setLineWrapColumnOrWidth(std::max(1, textWidth));
}

int TWebBrowserForm::TextWidth() const { return browser_->lineWrapColumnOrWidth(); }

namespace
{
// Shows how far a long print or save has come and lets the user stop it; it appears only when
// the work takes more than half a second.
class TLongWork
{
  public:
    TLongWork(QWidget *parent, const QString &label)
        : m_dialog(label, QStringLiteral("Отмена"), 0, Steps, parent)
    {
        m_dialog.setObjectName(QStringLiteral("ProgressDialog"));
        m_dialog.setWindowTitle(parent->windowTitle());
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setMinimumWidth(320);
        m_dialog.setValue(0);
    }
    LHtml::TProgress Progress()
    {
        return [this](qint64 done, qint64 total) {
            m_dialog.setValue(total > 0 ? static_cast<int>(done * Steps / total) : Steps);
            return !m_dialog.wasCanceled();
        };
    }

  private:
    static constexpr int Steps = 1000;
    QProgressDialog m_dialog;
};
} // namespace

bool TWebBrowserForm::SaveTo(const QString &file, QString *error)
{
    // A PDF of a long report takes a while and shows how far it has come.
    if (LExport::FormatOf(file) == LExport::TFormat::Pdf) {
        TLongWork work(this, QStringLiteral("Сохранение отчета..."));
        return LExport::Write(*report_, file, TextWidth(), windowTitle(), error, work.Progress());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = LExport::Write(*report_, file, TextWidth(), windowTitle(), error);
    QApplication::restoreOverrideCursor();
    return saved;
}

void TWebBrowserForm::SaveReport()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::homePath();
    QFileDialog dlg(this, QStringLiteral("Сохранить отчет"), dir + QStringLiteral("/Отчет.html"));
    dlg.setObjectName(QStringLiteral("SaveDialog"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilters({kHtmlFilter, kPdfFilter, kXlsxFilter, kOdtFilter});
    dlg.setDefaultSuffix(QStringLiteral("html"));
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString &f) { dlg.setDefaultSuffix(SuffixOf(f)); });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QString error;
    // Stopped by the user, it says nothing.
    if (!SaveTo(dlg.selectedFiles().first(), &error) && !error.isEmpty())
        Lumrik->Form01MessageError(QString(), QStringLiteral("Не удалось сохранить отчет:\r\n") + error);
}

void TWebBrowserForm::PrintReport()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, this);
    dlg.setObjectName(QStringLiteral("PrintDialog"));
    const bool selection = browser_->textCursor().hasSelection();
    dlg.setOption(QAbstractPrintDialog::PrintSelection, selection);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (selection && printer.printRange() == QPrinter::Selection && !browser_->WholeReportSelected()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LHtml::Print(browser_->textCursor().selection().toHtml(), &printer, TextWidth());
        QApplication::restoreOverrideCursor();
        return;
    }
    TLongWork work(this, QStringLiteral("Печать отчета..."));
    const LHtml::TProgress progress = work.Progress();
    // Stopped, the job is withdrawn before the pages printed so far go out.
    LHtml::Print(*report_, &printer, TextWidth(), [&](qint64 done, qint64 total) {
        if (progress(done, total))
            return true;
        printer.abort();
        return false;
    });
}

void TWebBrowserForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (loaded_)
        return;
    // The text is laid out after the window appears, so that the user sees it at once.
    QTimer::singleShot(0, this, [this]() {
        FitFrame();
        Load();
    });
}

void TWebBrowserForm::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    // A window manager gives the frame after the window is shown, and moves it then.
    FitFrame();
}

void TWebBrowserForm::FitFrame()
{
    if (frameFitted_ || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    if (margins.isNull())
        return;
    frameFitted_ = true;
    const QRect client = ClientRect(WorkArea(), formWidth_, margins);
    setFixedSize(client.size());
    browser_->setGeometry(0, 0, width(), height());
    FitTextWidth();
    // move() places the frame's corner.
    move(client.topLeft() - QPoint(margins.left(), margins.top()));
}

void TWebBrowserForm::SelectWholeReport()
{
    // Before the first screen is in, there is nothing to select yet.
    Load();
    // Frames still to come would stand after the selection; with them all there, pieces laid out
    // later fall inside it.
    pager_->AddAllFrames();
    browser_->SelectWholeReport();
}

bool TWebBrowserForm::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == browser_ && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->matches(QKeySequence::SelectAll)) {
        SelectWholeReport();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TWebBrowserForm::keyPressEvent(QKeyEvent *e)
{
    // Only the close box closes the viewer.
    if (LDialogKit::SwallowEscape(e))
        return;
    // The view leaves Ctrl+Home and Ctrl+End to its window.
    if (e->modifiers() == Qt::ControlModifier && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        if (e->key() == Qt::Key_Home)
            pager_->ScrollToStart();
        else
            pager_->ScrollToEnd();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TLumrik::Form08WebBrowser(const QString &Caption, const QString &TextHTML, int FormWidth)
{
    Form08WebBrowser(Caption, PiecesOf(TextHTML), FormWidth);
}

void TLumrik::Form08WebBrowser(const QString &Caption, std::shared_ptr<const LHtmlPieces> Report, int FormWidth)
{
    {
        TWebBrowserForm form(Form0Caption(Caption), std::move(Report), FormWidth);
        form.exec();
    }
#ifdef __GLIBC__
    // A long report leaves many small blocks behind; give the freed memory back at once.
    malloc_trim(0);
#endif
}
