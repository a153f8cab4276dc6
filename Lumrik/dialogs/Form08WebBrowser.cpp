// The report viewer: a modal window holding nothing but an HTML view of the report, from which
// the user can copy, print and save it.
#include "Form08WebBrowser.h"

#include "LDialogKit.h"
#include "LExport.h"
#include "LHtml.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>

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

TWebBrowserForm::TWebBrowserForm(const QString &caption, const QString &html, int formWidth)
    : QDialog(TFormL::ActiveOwner()), html_(html)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    outer_ = QSize(formWidth > 0 ? formWidth : area.width() / 2, area.height() - 16);
    setFixedSize(outer_);

    browser_ = new QTextBrowser(this);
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

void TWebBrowserForm::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    browser_->setHtml(html_);
    QGuiApplication::restoreOverrideCursor();
}

QMenu *TWebBrowserForm::ContextMenu(const QPoint &pos)
{
    QMenu *menu = browser_->createStandardContextMenu(pos);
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

bool TWebBrowserForm::SaveTo(const QString &file, QString *error)
{
    return LExport::Write(html_, file, TextWidth(), windowTitle(), error);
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
    if (!SaveTo(dlg.selectedFiles().first(), &error))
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
    const QString html =
        selection && printer.printRange() == QPrinter::Selection ? browser_->textCursor().selection().toHtml() : html_;
    LHtml::Print(html, &printer, TextWidth());
}

void TWebBrowserForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (loaded_)
        return;
    // The width and height given are the window's outer size; the frame is known only now. The
    // text is laid out after that, once, while the user already sees the window.
    QTimer::singleShot(0, this, [this]() {
        const QSize frame = frameGeometry().size() - size();
        if (frame.width() > 0 || frame.height() > 0) {
            setFixedSize(outer_ - frame);
            browser_->setGeometry(0, 0, width(), height());
            FitTextWidth();
            TFormL::CenterOnScreen(this);
        }
        Load();
    });
}

void TWebBrowserForm::keyPressEvent(QKeyEvent *e)
{
    // Only the close box closes the viewer.
    if (LDialogKit::SwallowEscape(e))
        return;
    QDialog::keyPressEvent(e);
}

void TLumrik::Form08WebBrowser(const QString &Caption, const QString &TextHTML, int FormWidth)
{
    TWebBrowserForm form(Form0Caption(Caption), TextHTML, FormWidth);
    TFormL::CenterOnScreen(&form);
    form.exec();
}
