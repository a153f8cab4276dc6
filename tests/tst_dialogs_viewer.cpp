/*
 * Tests the report viewer TWebBrowserForm and the LHtml and LHtmlPieces helpers behind it.
 * LHtmlPieces takes report text line by line and cuts it into pieces of rows. The viewer's pager
 * lays out the pieces near the screen as the user scrolls, and LHtml writes a report as a web
 * page, PDF, workbook or OpenDocument text. Some tests open the viewer through
 * Lumrik->Form08WebBrowser, which blocks in a modal loop, and steer it from an OnNextModal
 * handler. Others build a TWebBrowserForm directly and call show, Load, SaveTo or Pager. The
 * pieces are shared with the viewer through shared_ptr, and one test checks that they are released
 * when the viewer goes.
 */
#include "tst_dialogs_util.h"

#include "Form08WebBrowser.h"
#include "LHtml.h"
#include "LHtmlPieces.h"

#include <QTextDocumentFragment>
#include "LReportPager.h"
#include "reportfiles.h"
#include "TLumrik.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QBuffer>
#include <QScrollBar>
#include <QTimer>
#include <QClipboard>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextTable>
#include <QTextFrame>
#include <QAbstractTextDocumentLayout>

namespace {

// A short report with a style block, a classed paragraph and a four-cell row, using CRLF line
// endings. The texts checked by several tests come from it.
const QString kReport = QStringLiteral(
    "<style>\r\n  .red { color: maroon; }\r\n</style>\r\n<p class=\"red\">Расчет пени по оплате за июнь</p>\r\n"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">\r\n"
    "  <tr><td>01.06.2024 - 30.06.2024</td><td>30</td><td>16%</td><td>123,45 руб.</td></tr>\r\n</table>\r\n");

// The same with a line for each row, as reports are written: cut into pieces of rows.
QString LongReportLines(int rows)
{
    // Row i holds i and i * 1.5; row 3, for example, shows "Строка 3" and 4.5.
    QString html = QStringLiteral("<p>Длинный отчет</p>\r\n<table border=\"1\" width=\"100%\">\r\n");
    for (int i = 0; i < rows; ++i)
        html += QStringLiteral("   <tr><td>Строка %1</td><td>%2</td></tr>\r\n").arg(i).arg(i * 1.5);
    return html + QStringLiteral("</table>\r\n");
}

// The same rows with no line breaks, for tests that only need the content.
QString LongReport(int rows)
{
    QString html = QStringLiteral("<p>Длинный отчет</p><table border=\"1\" width=\"100%\">");
    for (int i = 0; i < rows; ++i)
        html += QStringLiteral("<tr><td>Строка %1</td><td>%2</td></tr>").arg(i).arg(i * 1.5);
    return html + QStringLiteral("</table>");
}

// Captures links the viewer hands to the user's programs.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Links in the order the viewer handed them over.
    QList<QUrl> urls;
public Q_SLOTS:
    // This is a slot, so QDesktopServices::setUrlHandler can call it by its name "open".
    void open(const QUrl &url) { urls << url; }
};

// Saves the report shown in the next viewer through Ctrl+S and its save dialog, then closes it.
void SaveThroughDialog(const QString &file, std::shared_ptr<QStringList> filters)
{
    // The outer handler gets the viewer. The inner one must be in place before Ctrl+S, because the
    // save dialog opens modally inside the key press.
    TestUtils::OnNextModal([file, filters](QWidget *viewer) {
        TestUtils::OnNextModal([file, filters](QWidget *w) {
            if (auto *dlg = qobject_cast<QFileDialog *>(w)) {
                *filters = dlg->nameFilters();
                TestUtils::ChooseInFileDialog(dlg, file);
            } else {
                w->close();
            }
        }, 5000, viewer);
        // Shortcuts reach only the active window.
        if (QTest::qWaitForWindowActive(viewer))
            QTest::keyClick(viewer, Qt::Key_S, Qt::ControlModifier);
        // Closing the viewer ends the blocking Form08WebBrowser call once the save is done.
        viewer->close();
    });
}

} // namespace

class TstDialogsViewer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A width of 0 asks for half the work area's width; on a 1920-pixel-wide area that is 960. The
    // outer height is the work area's height less 16 in both rows.
    void windowSize_data()
    {
        QTest::addColumn<int>("formWidth");
        QTest::addColumn<int>("width");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("given width") << 800 << 800;
        QTest::newRow("half the work area") << 0 << area.width() / 2;
    }
    void windowSize()
    {
        QFETCH(int, formWidth);
        QFETCH(int, width);
        auto seen = std::make_shared<QList<QSize>>();
        auto title = std::make_shared<QString>();
        const QSize expected(width, QGuiApplication::primaryScreen()->availableGeometry().height() - 16);
        TestUtils::OnNextModal([seen, title, expected](QWidget *w) {
            // The outer size is set once the frame is known, just after the window appears.
            for (int i = 0; i < 200 && w->frameGeometry().size() != expected; ++i)
                QTest::qWait(5);
            *seen << w->frameGeometry().size() << (w->minimumSize() == w->maximumSize() ? w->size() : QSize())
                  << w->findChild<QTextBrowser *>(QStringLiteral("WebBrowser"))->size();
            *title = w->windowTitle();
            w->close();
        });
        Lumrik->Form08WebBrowser(QString(), kReport, formWidth);
        // Three sizes: the outer frame, the client size (an invalid QSize unless minimum equals
        // maximum), and the browser's size.
        QCOMPARE(seen->size(), 3);
        QCOMPARE(seen->at(0), expected);
        // Fixed size, and the view fills the client area.
        QVERIFY(seen->at(1).isValid());
        QCOMPARE(seen->at(2), seen->at(1));
        QCOMPARE(*title, QStringLiteral("Zentavo"));
    }

    void showsCyrillicWithoutSideScrolling()
    {
        auto text = std::make_shared<QString>();
        auto scroll = std::make_shared<QPair<int, bool>>();
        TestUtils::OnNextModal([text, scroll](QWidget *w) {
            auto *b = w->findChild<QTextBrowser *>(QStringLiteral("WebBrowser"));
            // The text is put in just after the window appears.
            for (int i = 0; i < 200 && b->toPlainText().isEmpty(); ++i)
                QTest::qWait(5);
            *text = b->toPlainText();
            *scroll = {b->horizontalScrollBar()->maximum(), b->verticalScrollBar()->isVisible()};
            w->close();
        });
        // The report gets the author signature appended, and the test expects its text to be
        // shown. A horizontal maximum of 0 means no side scrolling at 800 pixels, while the
        // vertical bar is expected to be visible.
        Lumrik->Form08WebBrowser(QStringLiteral("+отчет"), kReport + Lumrik->Form0WebAuthorSignature(), 800);
        QVERIFY(text->contains(QStringLiteral("Расчет пени по оплате за июнь")));
        QVERIFY(text->contains(QStringLiteral("123,45 руб.")));
        QVERIFY(text->contains(QStringLiteral("С уважением, автор этой программы")));
        QCOMPARE(scroll->first, 0);
        QVERIFY(scroll->second);
    }

    // Escape must not close the viewer, so the handler closes it itself.
    void escapeKeepsItOpen()
    {
        auto open = std::make_shared<bool>(false);
        TestUtils::OnNextModal([open](QWidget *w) {
            QTest::keyClick(w, Qt::Key_Escape);
            *open = w->isVisible();
            w->close();
        });
        Lumrik->Form08WebBrowser(QString(), kReport, 400);
        QVERIFY(*open);
    }

    void contextMenuOffersPrintAndSave()
    {
        auto entries = std::make_shared<QStringList>();
        TestUtils::OnNextModal([entries](QWidget *w) {
            auto *viewer = qobject_cast<TWebBrowserForm *>(w);
            if (viewer) {
                // The test owns the returned menu and deletes it through unique_ptr. Each entry is
                // recorded as "text|shortcut".
                std::unique_ptr<QMenu> menu(viewer->ContextMenu(QPoint(5, 5)));
                for (QAction *a : menu->actions())
                    if (!a->isSeparator())
                        *entries << a->text() + QLatin1Char('|') + a->shortcut().toString();
            }
            w->close();
        });
        Lumrik->Form08WebBrowser(QString(), kReport, 400);
        QVERIFY2(entries->contains(QStringLiteral("Печать...|Ctrl+P")), qPrintable(entries->join(", ")));
        QVERIFY(entries->contains(QStringLiteral("Сохранить как...|Ctrl+S")));
        // Only the copy entry's shortcut is checked, not its caption.
        QVERIFY(std::any_of(entries->begin(), entries->end(),
                            [](const QString &e) { return e.contains(QLatin1String("Ctrl+C")); }));
    }

    void linksOpenOutside()
    {
        UrlCatcher catcher;
        // While this handler is registered, mailto links go to the catcher instead of the user's
        // mail program.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        TestUtils::OnNextModal([](QWidget *w) {
            auto *b = w->findChild<QTextBrowser *>(QStringLiteral("WebBrowser"));
            // The signal is emitted directly, with no mouse click on a link.
            Q_EMIT b->anchorClicked(QUrl(QStringLiteral("mailto:support@zentavo.example")));
            w->close();
        });
        Lumrik->Form08WebBrowser(QString(), Lumrik->Form0WebAuthorSignature(), 400);
        // Removed as soon as the viewer returns, so the local catcher does not stay registered.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("mailto:support@zentavo.example"))});
    }

    void savesHtml()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Отчет.html"));
        auto filters = std::make_shared<QStringList>();
        SaveThroughDialog(file, filters);
        Lumrik->Form08WebBrowser(QString(), kReport, 800);
        // The four filters in order: web page, PDF, workbook and OpenDocument. The file picked
        // ends in .html.
        QCOMPARE(*filters, (QStringList{"Веб-страница (*.html *.htm)", "Документ PDF (*.pdf)", "Книга Excel (*.xlsx)",
                                        "Документ OpenDocument для Word и LibreOffice (*.odt)"}));
        const QByteArray bytes = TestUtils::ReadBytes(file);
        QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
        QVERIFY(bytes.contains("<meta charset=\"utf-8\">"));
        QVERIFY(bytes.contains(QStringLiteral("Расчет пени по оплате за июнь").toUtf8()));
        // The table's attribute survives the save as written.
        QVERIFY(bytes.contains("width=\"100%\""));
    }

    // A web page is the same bytes whether the report goes out piece by piece or whole.
    void savedPageIsTheDocument_data()
    {
        // The second row is a whole page whose own windows-1251 declaration must give way to
        // UTF-8, as LHtml::Document does.
        QTest::addColumn<QString>("html");
        QTest::newRow("long report") << LongReport(3000);
        QTest::newRow("whole page") << QStringLiteral("<html><head><meta charset=\"windows-1251\"><title>Т</title>"
                                                      "</head><body>") +
                                           LongReport(300) + QStringLiteral("</body></html>");
    }
    void savedPageIsTheDocument()
    {
        QFETCH(QString, html);
        auto pieces = std::make_shared<LHtmlPieces>();
        pieces->AddText(html);
        pieces->Finish();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Отчет.html"));
        // The title holds '<' and '>' so that escaping is exercised. The expected bytes use
        // viewer.windowTitle(), so the test does not depend on how the viewer forms its title.
        TWebBrowserForm viewer(QStringLiteral("Отчет <1>"), pieces, 800);
        QString error;
        QVERIFY2(viewer.SaveTo(file, &error), qPrintable(error));
        // Saving from pieces must give the same bytes as LHtml::Document run on the whole text.
        QCOMPARE(TestUtils::ReadBytes(file), LHtml::Document(html, viewer.windowTitle()));
    }

    // A long report goes into a PDF a part of about a thousand rows at a time, each part from a
    // new page: the same pages as the whole document laid out at once, but for a last page
    // per part that may not be full.
    void longReportPdfInParts()
    {
        // With 2500 rows and parts of about a thousand rows, there are three parts and so two
        // boundaries.
        const QString html = LongReportLines(2500);
        auto pieces = std::make_shared<LHtmlPieces>();
        pieces->AddText(html);
        pieces->Finish();
        QTemporaryDir dir;
        const QString parts = dir.filePath(QStringLiteral("parts.pdf"));
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
        TWebBrowserForm viewer(QString(), pieces, 800);
        QString error;
        QVERIFY2(viewer.SaveTo(parts, &error), qPrintable(error));
        // Not shown, the viewer lays out at the default width, as 0 asks.
        QVERIFY2(LHtml::WritePdf(html, whole, 0, &error), qPrintable(error));
        const auto pages = [](const QString &file) {
            const QByteArray bytes = TestUtils::ReadBytes(file);
            // Counting "/Type /Page" followed by a newline, space or CR leaves out "/Type /Pages",
            // whose next character is 's'.
            return bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page\r");
        };
        QVERIFY(pages(whole) > 20);
        // Each boundary can add at most one part-filled page, which gives the upper bound of
        // pages(whole) + 2.
        QVERIFY2(pages(parts) >= pages(whole) && pages(parts) <= pages(whole) + 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(pages(parts)).arg(pages(whole))));
    }

    // Printing tells how far it has come, row by row to the last, and stops when told to: a
    // stopped PDF is not written and is no failure.
    void pdfInPartsTellsAndStops()
    {
        LHtmlPieces pieces;
        pieces.AddText(LongReportLines(2200));
        pieces.Finish();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Отчет.pdf"));
        QString error;
        std::vector<qint64> told;
        // The callback gets rows done and the total, and returning false stops the write. Here
        // total is always 2200, so it returns true every time and the write runs to the end.
        QVERIFY(LHtml::WritePdf(pieces, file, 800, &error, [&](qint64 done, qint64 total) {
            told.push_back(done);
            return total == 2200;
        }));
        QVERIFY(told.size() > 3);
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QCOMPARE(told.back(), qint64(2200));
        QVERIFY(QFileInfo::exists(file));

        const QString stopped = dir.filePath(QStringLiteral("Остановлен.pdf"));
        error = QStringLiteral("прежний текст");
        int calls = 0;
        // The callback returns true, true, then false, so the third call stops the write. WritePdf
        // returns false, and the error seeded beforehand is cleared, so a stop is not reported as
        // a failure.
        QVERIFY(!LHtml::WritePdf(pieces, stopped, 800, &error, [&](qint64, qint64) { return ++calls < 3; }));
        QCOMPARE(calls, 3);
        QVERIFY(error.isEmpty());
        QVERIFY(!QFileInfo::exists(stopped));
    }

    // A long save shows its progress, and "Отмена" stops it without a message.
    void longSaveCanBeStopped()
    {
        auto pieces = std::make_shared<LHtmlPieces>();
        // 5000 rows keep the save running long enough for the progress dialog to appear.
        pieces->AddText(LongReportLines(5000));
        pieces->Finish();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Отчет.pdf"));
        TWebBrowserForm viewer(QString(), pieces, 800);
        viewer.show();
        bool seen = false;
        QTimer poll;
        // This fires while SaveTo is still running, so SaveTo must be processing events. The seen
        // flag makes sure the dialog's only push button, its cancel, is clicked once.
        connect(&poll, &QTimer::timeout, [&]() {
            auto *progress = viewer.findChild<QProgressDialog *>(QStringLiteral("ProgressDialog"));
            if (progress && progress->isVisible() && !seen) {
                seen = true;
                QVERIFY(progress->labelText().contains(QStringLiteral("Сохранение отчета")));
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            }
        });
        poll.start(20);
        QString error;
        // A stopped save returns false with an empty error and leaves no file.
        QVERIFY(!viewer.SaveTo(file, &error));
        QVERIFY(seen);
        QVERIFY(error.isEmpty());
        QVERIFY(!QFileInfo::exists(file));
    }

    void savesPdf()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Отчет.pdf"));
        SaveThroughDialog(file, std::make_shared<QStringList>());
        // The file picked ends in .pdf.
        Lumrik->Form08WebBrowser(QString(), LongReport(300), 800);
        const QByteArray bytes = TestUtils::ReadBytes(file);
        QVERIFY(bytes.startsWith("%PDF"));
        // 300 rows do not fit on one page.
        QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page\r") > 1);
    }

    // "Сохранить как..." writes the report the viewer shows as a workbook and as an OpenDocument
    // text whose totals are the report's.
    void savesWorkbookAndOdt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << "Отчет.xlsx";
        QTest::newRow("odt") << "Отчет.odt";
    }
    void savesWorkbookAndOdt()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        SaveThroughDialog(file, std::make_shared<QStringList>());
        // The sample report is built from the source tree for a fixed date; the totals in the
        // saved file are checked against it by format.
        const QStringList report = ReportFiles::SampleReport(QStringLiteral(ZENTAVO_SOURCE_DIR), "31.12.2025");
        Lumrik->Form08WebBrowser(QString(), ReportText(report), 800);
        if (name.endsWith(QLatin1String(".xlsx")))
            ReportFiles::VerifyXlsxTotals(file, report);
        else
            ReportFiles::VerifyOdtTotals(TestUtils::ReadBytes(file), report);
    }

    void clientRect_data()
    {
        // Worked examples for ClientRect. Title bar: the outer frame is 800 x 1008 at (240, 8),
        // and margins 1, 22, 1, 1 leave 798 x 985 at (241, 30). Half width: 1280 / 2 = 640 wide at
        // x = 320, y = 30 + 8, height 994 - 16 = 978, less the margins. Narrow screen: 800 is cut
        // to 640 at x = 0.
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("formWidth");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("client");
        // 800 x (1024 - 16) outside, centred: x = (1280 - 800) / 2, y = 8; the frame's title bar
        // (22) and borders (1) come off the inside.
        QTest::newRow("title bar") << QRect(0, 0, 1280, 1024) << 800 << QMargins(1, 22, 1, 1)
                                   << QRect(241, 30, 798, 985);
        QTest::newRow("no frame") << QRect(0, 0, 1280, 1024) << 800 << QMargins() << QRect(240, 8, 800, 1008);
        QTest::newRow("panel above, half width") << QRect(0, 30, 1280, 994) << 0 << QMargins(4, 24, 4, 4)
                                                 << QRect(324, 62, 632, 950);
        QTest::newRow("narrow screen") << QRect(0, 0, 640, 480) << 800 << QMargins(1, 22, 1, 1)
                                       << QRect(1, 30, 638, 441);
    }
    void clientRect()
    {
        QFETCH(QRect, area);
        QFETCH(int, formWidth);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        // A static method, so no window is needed to test the geometry.
        const QRect got = TWebBrowserForm::ClientRect(area, formWidth, frame);
        QCOMPARE(got, client);
        // The whole frame lies in the work area.
        QVERIFY(area.contains(got.marginsAdded(frame)));
    }

    void longReportArrivesWhileTheUserWorks()
    {
        // 50,000 rows of one table, as a long overall table comes.
        auto pieces = std::make_shared<LHtmlPieces>();
        // Each row takes three lines, yet Rows() counts 50,000 rows, one per tr.
        pieces->AddLine(u"<h1>Общий расчет пени</h1>");
        pieces->AddLine(u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
        for (int i = 0; i < 50000; ++i) {
            pieces->AddLine(u"   <tr>");
            pieces->AddLine(QStringLiteral("      <td>Строка %1</td>").arg(i));
            pieces->AddLine(u"   </tr>");
        }
        pieces->AddLine(u"</table>");
        pieces->AddLine(u"<p>Конец отчета</p>");
        pieces->Finish();
        QCOMPARE(pieces->Rows(), 50000);
        // The weak_ptr is used at the end to show the viewer released the pieces.
        const std::weak_ptr<const LHtmlPieces> watch = pieces;

        auto viewer = std::make_unique<TWebBrowserForm>(QString(), std::move(pieces), 800);
        viewer->show();
        viewer->Load();
        // The first screen is there at once; the rest is still to come.
        QTextBrowser *b = viewer->Browser();
        QVERIFY(b->toPlainText().contains(QStringLiteral("Строка 0")));
        // Right after Load, the first rows are in and the pager is not yet complete.
        QVERIFY(!viewer->Pager()->Complete());
        // Timer events get through while it arrives, and only the pieces near the screen are laid out.
        int ticks = 0;
        int loaded = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&]() {
            ++ticks;
            loaded = std::max(loaded, viewer->Pager()->LoadedCount());
        });
        // A zero-interval timer ticks on every turn of the event loop, which shows the loop stayed
        // free. The highest LoadedCount it sees shows how many pieces were ever laid out at once.
        tick.start(0);
        // Waits up to 60 s for all pieces to arrive.
        QVERIFY(QTest::qWaitFor([&viewer]() { return viewer->Pager()->Complete(); }, 60000));
        tick.stop();
        QVERIFY2(ticks >= 1, qPrintable(QString::number(ticks)));
        QVERIFY2(loaded > 0 && loaded < 20, qPrintable(QString::number(loaded)));

        QTest::keyClick(b, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(b->verticalScrollBar()->maximum() > 0);
        QCOMPARE(b->verticalScrollBar()->value(), b->verticalScrollBar()->maximum());
        QVERIFY(b->toPlainText().contains(QStringLiteral("Строка 49999")));
        QVERIFY(b->toPlainText().contains(QStringLiteral("Конец отчета")));
        // Near the end, the first row's cell is no longer laid out.
        QVERIFY(!b->toPlainText().contains(QStringLiteral("Строка 0\n")));
        QTest::keyClick(b, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(b->verticalScrollBar()->value(), 0);
        QVERIFY(b->toPlainText().contains(QStringLiteral("Общий расчет пени")));
        // Destroying the viewer drops its copy of the shared pieces; the test's own copy was moved
        // into it.
        viewer.reset();
        // Closing the viewer let the report go.
        QVERIFY(watch.expired());
    }

    // A long table cut into pieces still reads as one: every part has the same columns, whatever
    // its own cells hold, and the parts follow each other without a gap.
    void longTableCutIntoPiecesLinesUp()
    {
        auto pieces = std::make_shared<LHtmlPieces>();
        pieces->AddLine(u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
        pieces->AddLine(u"   <tr><th>Период</th><th>Дни</th><th>Пеня, руб.</th></tr>");
        for (int i = 0; i < 3000; ++i) {
            // The parts differ in their widest texts, which sets their columns when laid out alone.
            const QString days = (i / 100) % 2 ? QStringLiteral("1234567890") : QStringLiteral("7");
            pieces->AddLine(QStringLiteral("   <tr><td>%1.01.2024 &ndash; 31.01.2024</td><td>%2</td><td>%3,00</td></tr>")
                                .arg(i % 28 + 1)
                                .arg(days)
                                .arg(i));
        }
        pieces->AddLine(u"</table>");
        pieces->Finish();
        TWebBrowserForm viewer(QString(), pieces, 800);
        viewer.show();
        viewer.Load();
        QTextBrowser *b = viewer.Browser();
        // Every piece gets its frame, but a frame's table appears only while that piece is laid
        // out, which the loop below relies on.
        viewer.Pager()->AddAllFrames();
        QTextDocument *doc = b->document();
        const auto layout = doc->documentLayout();
        const QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
        QVERIFY(frames.size() > 3);
        // Scrolled through a screen at a time: every piece laid out on the way has the columns of
        // the first, and lies against its neighbours.
        std::vector<double> firstLefts;
        std::vector<bool> seen(static_cast<size_t>(frames.size()), false);
        QScrollBar *bar = b->verticalScrollBar();
        // Steps one viewport height at a time. setValue clamps to the maximum, so the break below
        // is what ends the loop.
        for (int at = 0;; at += b->viewport()->height()) {
            bar->setValue(at);
            QTest::qWait(20);
            for (int f = 0; f < frames.size(); ++f) {
                const QList<QTextFrame *> tables = frames[f]->childFrames();
                if (tables.isEmpty())
                    continue; // not laid out now
                QCOMPARE(tables.size(), 1);
                auto *table = qobject_cast<QTextTable *>(tables.first());
                QVERIFY(table);
                std::vector<double> lefts;
                for (int c = 0; c < table->columns(); ++c)
                    lefts.push_back(
                        layout->blockBoundingRect(table->cellAt(table->rows() - 1, c).firstCursorPosition().block())
                            .left());
                if (firstLefts.empty())
                    firstLefts = lefts;
                QCOMPARE(lefts, firstLefts);
                seen[static_cast<size_t>(f)] = true;
            }
            for (int f = 1; f < frames.size(); ++f)
                QCOMPARE(layout->frameBoundingRect(frames[f]).top(), layout->frameBoundingRect(frames[f - 1]).bottom());
            if (bar->value() >= bar->maximum())
                break;
        }
        // Every frame must have been laid out at some point during the scroll.
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }));
    }

    // Ctrl+A as the window appears, before its first screen is in, selects the whole report.
    void selectAllBeforeTheFirstScreen()
    {
        auto pieces = std::make_shared<LHtmlPieces>();
        pieces->AddText(LongReportLines(3000));
        pieces->Finish();
        TWebBrowserForm viewer(QString(), pieces, 800);
        viewer.show();
        // Load is not called: Ctrl+A right after show must still end with the pager complete.
        QTest::keyClick(viewer.Browser(), Qt::Key_A, Qt::ControlModifier);
        QTest::qWait(200);
        QVERIFY(viewer.Pager()->Complete());
        // Clearing the clipboard first means only this copy can satisfy the check.
        QApplication::clipboard()->clear();
        QTest::keyClick(viewer.Browser(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->mimeData()->text().contains(QStringLiteral("Строка 2999")));
    }

    // A report of a few hundred rows is shown whole: one piece, no seams in its tables.
    void shortReportShownWhole()
    {
        auto pieces = std::make_shared<LHtmlPieces>();
        pieces->AddLine(u"<table border=\"1\" width=\"100%\">");
        for (int i = 0; i < 600; ++i)
            pieces->AddLine(QStringLiteral("<tr><td>Строка %1</td></tr>").arg(i));
        pieces->AddLine(u"</table>");
        pieces->Finish();
        // Although the report is cut into several pieces, the viewer must lay it out as a single
        // one.
        QVERIFY(pieces->Pieces().size() > 1);
        TWebBrowserForm viewer(QString(), pieces, 800);
        viewer.show();
        viewer.Load();
        QVERIFY(QTest::qWaitFor([&viewer]() { return viewer.Pager()->Complete(); }, 10000));
        QCOMPARE(viewer.Pager()->LoadedCount(), 1);
        // The last row, far below the screen, is laid out with the first: it is all one table.
        QVERIFY(viewer.Browser()->toPlainText().contains(QStringLiteral("Строка 599")));
        // The viewer's text is the text of the pieces.
        QCOMPARE(viewer.Text(), pieces->Text());
        // All of it is in the view: the view's own copy takes it.
        QTest::keyClick(viewer.Browser(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(viewer.Browser(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime->text().contains(QStringLiteral("Строка 0")));
        QVERIFY(mime->text().contains(QStringLiteral("Строка 599")));
        QVERIFY(mime->html().contains(QStringLiteral("Строка 599")));
    }

    // Selecting everything in a long report takes every row, not only those near the screen.
    void selectAllTakesTheWholeLongReport()
    {
        auto pieces = std::make_shared<LHtmlPieces>();
        pieces->AddLine(u"<table border=\"1\" width=\"100%\">");
        for (int i = 0; i < 3000; ++i)
            pieces->AddLine(QStringLiteral("<tr><td>Строка %1</td></tr>").arg(i));
        pieces->AddLine(u"</table>");
        pieces->AddLine(u"<p>Конец отчета</p>");
        pieces->Finish();
        TWebBrowserForm viewer(QString(), pieces, 800);
        viewer.show();
        viewer.Load();
        QTextBrowser *b = viewer.Browser();
        const int loaded = viewer.Pager()->LoadedCount();
        // Only part of the report is laid out, so selecting all must take the rows that are not on
        // screen.
        QVERIFY(loaded < static_cast<int>(pieces->Pieces().size()));
        const auto copied = [b]() {
            QApplication::clipboard()->clear();
            QTest::keyClick(b, Qt::Key_C, Qt::ControlModifier);
            return QApplication::clipboard()->mimeData();
        };
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        // Nothing more was laid out for it.
        QCOMPARE(viewer.Pager()->LoadedCount(), loaded);
        const QMimeData *mime = copied();
        QVERIFY(mime->text().contains(QStringLiteral("Строка 0")));
        QVERIFY(mime->text().contains(QStringLiteral("Строка 1500")));
        QVERIFY(mime->text().contains(QStringLiteral("Конец отчета")));
        // Copying everything gives HTML equal to the pieces' text, byte for byte.
        QCOMPARE(mime->html(), pieces->Text());
        // Scrolling afterwards keeps the selection whole.
        b->verticalScrollBar()->setValue(b->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(copied()->text().contains(QStringLiteral("Строка 1500")));
        // A selection of a part copies that part only.
        QTextCursor c = b->textCursor();
        // Selecting just the first word must copy that word, not the whole report.
        c.setPosition(0);
        c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        b->setTextCursor(c);
        QVERIFY(!copied()->text().contains(QStringLiteral("Конец отчета")));
    }

    void piecesKeepTheBytes()
    {
        // Cut inside a table every two rows; the document's bytes stay as given.
        LHtmlPieces pieces(2);
        const QString text = QStringLiteral("<style>\r\nh1{\r\n   color: blue;\r\n}\r\n</style>\r\n<h1>Пеня</h1>\r\n"
                                            "<table border=\"1\">\r\n   <tr><td>1</td></tr>\r\n   <tr><td>2</td></tr>\r\n"
                                            "   <tr><td>3</td></tr>\r\n</table>\r\n<p>конец</p>");
        pieces.AddText(text);
        pieces.Finish();
        QCOMPARE(pieces.Text(), text);
        QCOMPARE(pieces.Rows(), 3);
        QCOMPARE(pieces.Pieces().size(), size_t(2));
        QVERIFY(pieces.StyleSheet().contains(QStringLiteral("color: blue;")));
        // The first piece ends inside the table, the second starts inside it: each stands alone.
        QVERIFY(pieces.Fragment(0).endsWith(QStringLiteral("</table>\r\n")));
        // Each piece stands alone: the first closes the table, and the second opens it again with
        // the same tag.
        QVERIFY(pieces.Fragment(1).startsWith(QStringLiteral("<table border=\"1\">\r\n   <tr><td>3</td>")));
        // Together they are the document itself.
        QCOMPARE(pieces.Fragment(0, 2), text);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // WriteTo writes the text as UTF-8.
        QVERIFY(pieces.WriteTo(buffer));
        QCOMPARE(bytes, text.toUtf8());
    }

    void document_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QStringList>("absent");
        // The title is escaped, so '<' becomes "&lt;", and a fragment gets a doctype, a UTF-8 meta
        // and a body.
        QTest::newRow("fragment wrapped")
            << "<p>Пеня</p>" << "Отчет <1>"
            << QStringList{"<!DOCTYPE html>", "<meta charset=\"utf-8\">", "<title>Отчет &lt;1&gt;</title>",
                           "<body>\r\n<p>Пеня</p>"}
            << QStringList{};
        // A page keeps its own structure and gets the meta at the start of its head, with no
        // doctype added.
        QTest::newRow("page gets declaration in head")
            << "<html><head><title>t</title></head><body>Пеня</body></html>" << ""
            << QStringList{"<head>\r\n<meta charset=\"utf-8\"><title>t</title>"} << QStringList{"<!DOCTYPE"};
        QTest::newRow("old declaration replaced")
            << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
               "<body>Пеня</body></html>"
            << "" << QStringList{"<meta charset=\"utf-8\">"} << QStringList{"windows-1251"};
        // A page without a head gets one right after the html tag, and the tag keeps its case.
        QTest::newRow("page without head")
            << "<HTML><body>Пеня</body></HTML>" << ""
            << QStringList{"<HTML>\r\n<head><meta charset=\"utf-8\"></head><body>"} << QStringList{};
    }
    void document()
    {
        QFETCH(QString, input);
        QFETCH(QString, title);
        QFETCH(QStringList, contains);
        QFETCH(QStringList, absent);
        const QByteArray bytes = LHtml::Document(input, title);
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(bytes.contains(QStringLiteral("Пеня").toUtf8()));
        for (const QString &c : contains)
            QVERIFY2(text.contains(c), qPrintable(c + QStringLiteral(" in ") + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
        // Exactly one "charset" is left: an old declaration is replaced, not joined by a second.
        QCOMPARE(text.count(QStringLiteral("charset")), 1);
    }

    void unwritableFileReported()
    {
        QTemporaryDir dir;
        // The folder "нет" is never created, so neither write can open its file.
        const QString missing = dir.filePath(QStringLiteral("нет/отчет"));
        QString error;
        QVERIFY(!LHtml::WriteDocument(kReport, missing + QStringLiteral(".html"), QString(), &error));
        // The error names the file that could not be written.
        QVERIFY(error.contains(QStringLiteral("отчет.html")));
        error.clear();
        QVERIFY(!LHtml::WritePdf(kReport, missing + QStringLiteral(".pdf"), 800, &error));
        QVERIFY(!error.isEmpty());
    }
};

ZENTAVO_TEST_MAIN(TstDialogsViewer)
#include "tst_dialogs_viewer.moc"
