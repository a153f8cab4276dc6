// The editor's commands for many lines: paste from a spreadsheet, import from a file and link
// repayments to the oldest debts, each through its preview, driven through the real windows.
#include "testutils.h"
#include "tst_app_modal.h"

#include "AppState.h"
#include "Controls.h"
#include "EditorCommands.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "TFormL.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>

namespace {
// Header of the calc file used by most tests. Its first field is the last line ID handed out:
// under "2|руб.|300" the next added line gets ID 3, and the header is rewritten with the new last
// ID, as ctrlVPastesIntoTheKind and importCsvFile check.
const QString Header = QStringLiteral("2|руб.|300");

// The preview's table as rows of cells.
QVector<QStringList> PreviewRows(QWidget *w)
{
    QVector<QStringList> rows;
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("PreviewGrid"));
    // With no preview grid the result is empty, so a comparison then fails on content instead of
    // dereferencing null.
    if (!grid)
        return rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}

// Returns null when no button has this caption. The caption is compared exactly, with no '&'
// removed and visibility not checked, unlike ModalDriver::Click; it is used to read a button's
// enabled state rather than to press it.
QPushButton *Button(QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}
} // namespace

// One set of windows lives for the whole run. Each test rewrites the calc file and re-shows the
// editor through Show, and init clears what the previous test left in the driver.
class TstAppLines : public QObject
{
    Q_OBJECT

    AppWindows m_app;

    QString CalcFile() const { return TestUtils::InProgramDir(QStringLiteral("Строки.zv.txt")); }
    QStringList FileLines() const { return LStringList::Decode(TestUtils::ReadBytes(CalcFile())); }
    // The editor commands are found as a child of the editor window; menuAboveTheControls checks
    // that one exists.
    TEditorCommands *Commands() const { return m_app.Form2->findChild<TEditorCommands *>(); }

    // The file has to be written and AppState.CalcFileName set before FormShow, which loads the
    // editor from that name. The kind row is chosen afterwards; -1 leaves no kind selected.
    TForm2 *Show(const QStringList &lines, int kind)
    {
        TestUtils::WriteBytes(CalcFile(), LStringList::Encode(lines));
        AppState.CalcFileName = CalcFile();
        m_app.Form2->FormShow(m_app.Form2.get());
        m_app.Form2->CheckListBox1->setCurrentRow(kind);
        return m_app.Form2.get();
    }

private Q_SLOTS:
    void initTestCase() { m_app.Create(); }
    void cleanupTestCase() { m_app.Destroy(); }
    void init()
    {
        // Answers left queued and texts recorded by the previous test would otherwise be consumed
        // or counted here.
        m_app.Modal->Reset();
        QFile::remove(CalcFile());
        m_app.Form2->CheckListBox1->setCurrentRow(-1);
    }
    // Fails the test if a queued answer never found its dialog or a dialog came unasked.
    void cleanup() { VerifyDialogsAnswered(*m_app.Modal); }

    // The menu sits above the client area; the controls keep their places in it.
    void menuAboveTheControls()
    {
        TForm2 *f = m_app.Form2.get();
        QVERIFY(Commands());
        QMenuBar *bar = Commands()->MenuBar;
        // The client area keeps 552x535 and sits directly below the menu bar, so the window grows
        // by exactly the bar's height and the grid keeps its place inside the client area.
        QCOMPARE(f->StringGrid1->parentWidget()->size(), QSize(552, 535));
        QCOMPARE(f->StringGrid1->parentWidget()->pos(), QPoint(0, bar->height()));
        QCOMPARE(f->size(), QSize(552, 535 + bar->height()));
        QCOMPARE(f->StringGrid1->geometry(), QRect(8, 88, 441, 441));
        QStringList titles;
        for (QAction *a : bar->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{QStringLiteral("Файл"), QStringLiteral("Правка")}));
        QCOMPARE(bar->actions().first()->menu()->actions().first()->text(), QStringLiteral("Импорт строк..."));
        QCOMPARE(Commands()->PasteAction->text(), QStringLiteral("Вставить строки из буфера"));
        QCOMPARE(Commands()->LinkAction->text(), QStringLiteral("Привязать оплаты по очереди"));
        // The paste action is attached to the grid itself, which is how Ctrl+V in the grid reaches
        // it.
        QVERIFY(f->StringGrid1->actions().contains(Commands()->PasteAction));
    }

    // Ctrl+V in the grid: the preview lists the rows as they will be added and one save adds them.
    void ctrlVPastesIntoTheKind()
    {
        // Kind 0 is "[Аренда]", with one line of ID 1; the pasted lines must land before
        // "[Другое]".
        TForm2 *f = Show({Header, "[Аренда]", "1|10.01.2024|1000,00|0,00|0,00|0", "[Другое]"}, 0);
        // The first sheet row is a header and is skipped. The amounts come in several shapes ("1
        // 500,00 руб.", "1000", "25,5"), and links are given as a date in two formats. 10.01.2024
        // resolves to line ID 1, and 2024-02-10 resolves to the new line of 10.02.2024, which gets
        // ID 3.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Дата\tНачислено\tОплачено\tПеня\tНачисление\r\n"
                           "10.02.2024\t1 500,00 руб.\t\t\t\r\n"
                           "15.02.2024\t\t1000\t25,5\t10.01.2024\r\n"
                           "20.02.2024\t\t700\t\t2024-02-10\r\n"));
        QVector<QStringList> shown;
        QString summary;
        m_app.Modal->Then([&](QWidget *w) {
            shown = PreviewRows(w);
            summary = ModalDriver::TextOf(w);
            ModalDriver::Click(w, QStringLiteral("Добавить"));
        });
        // The key press only reaches the grid's shortcut while the window is shown, active and the
        // grid has focus.
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->StringGrid1->setFocus();
        QTest::keyClick(f->StringGrid1, Qt::Key_V, Qt::ControlModifier);
        f->hide();
        // The second column is the ID each row will get (3, 4, 5 after the header's 2). The
        // seventh column is the linked accrual's ID.
        QCOMPARE(shown, (QVector<QStringList>{
                            {"2", "3", "10.02.2024", "1500,00 руб.", "", "", "", ""},
                            {"3", "4", "15.02.2024", "", "1000,00 руб.", "25,50 руб.", "1", ""},
                            {"4", "5", "20.02.2024", "", "700,00 руб.", "", "3", ""}}));
        QVERIFY(summary.contains(QStringLiteral("Вид выплаты \"Аренда\": строк к добавлению - 3.")));
        QVERIFY(summary.contains(QStringLiteral("заголовок")));
        QCOMPARE(FileLines(), (QStringList{"5|руб.|300", "[Аренда]", "1|10.01.2024|1000,00|0,00|0,00|0",
                                           "3|10.02.2024|1500,00|0,00|0,00|0", "4|15.02.2024|0,00|1000,00|25,50|1",
                                           "5|20.02.2024|0,00|700,00|0,00|3", "[Другое]"}));
        // The window shows the file it wrote.
        QCOMPARE(GridRowCount(f->StringGrid1), 6);
    }

    void badRows_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("cancel adds nothing") << "Отмена" << QStringList{};
        QTest::newRow("only the good rows") << "Добавить без ошибочных"
                                            << QStringList{"2|01.03.2024|100,00|0,00|0,00|0",
                                                           "3|03.03.2024|0,00|50,00|0,00|2"};
        // "Добавить" cannot be pressed while a row is bad, so the dialog stays until closed.
        QTest::newRow("add refused") << "Добавить" << QStringList{};
    }
    // Of the three pasted rows, the second has "1.234.567", where both separators are the same, so
    // its amount is ambiguous. Skipping it adds the first row as ID 2 and the third as ID 3, whose
    // link date 01.03.2024 resolves to ID 2.
    void badRows()
    {
        QFETCH(QString, press);
        QFETCH(QStringList, added);
        const QStringList lines{"1|руб.|300", "[A]"};
        TForm2 *f = Show(lines, 0);
        const QByteArray before = TestUtils::ReadBytes(CalcFile());
        bool addEnabled = true;
        QString error;
        m_app.Modal->Then([&](QWidget *w) {
            addEnabled = Button(w, QStringLiteral("Добавить"))->isEnabled();
            // Row 1 is the bad pasted row and column 7 its error text; value() returns empty if
            // either is missing.
            error = PreviewRows(w).value(1).value(7);
            // Clicking a disabled "Добавить" does nothing, so the dialog is then closed
            // explicitly, letting PasteLines return.
            if (!ModalDriver::Click(w, press) || Button(w, press)->isEnabled() == false)
                ModalDriver::Close(w);
        });
        // PasteLines takes the text directly, so this test needs no clipboard or focus.
        Commands()->PasteLines(QStringLiteral("01.03.2024;100\n02.03.2024;1.234.567\n03.03.2024;;50;;01.03.2024\n"),
                               QStringLiteral("Вставка строк"));
        QVERIFY(!addEnabled);
        QCOMPARE(error, QStringLiteral("начислено: в сумме \"1.234.567\" неясно, какой знак отделяет копейки: "
                                       "оставьте один"));
        // With nothing added, the file must be byte-for-byte what Show wrote.
        if (added.isEmpty()) {
            QCOMPARE(TestUtils::ReadBytes(CalcFile()), before);
        } else {
            // mid(2) skips the header and the "[A]" line, leaving only the lines that were added.
            QCOMPARE(FileLines().mid(2), added);
            QCOMPARE(f->Calc.LastID, 3);
        }
    }

    void pasteNeedsAKind()
    {
        // Kind -1 means no kind is selected, so the paste must stop at a message and leave the
        // file as written.
        Show({Header, "[A]"}, -1);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        QGuiApplication::clipboard()->setText(QStringLiteral("01.03.2024\t100"));
        Commands()->PasteAction->trigger();
        QVERIFY(m_app.Modal->Seen.value(0).contains(QStringLiteral("Выберите вид выплаты!")));
        QCOMPARE(FileLines(), (QStringList{Header, "[A]"}));
    }

    void pasteWithoutRows()
    {
        Show({Header, "[A]"}, 0);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        // A clipboard holding only a line break yields no rows, which gives its own message rather
        // than an empty preview.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
        Commands()->PasteAction->trigger();
        QVERIFY(m_app.Modal->Seen.value(0).contains(QStringLiteral("Нет строк для добавления.")));
    }

    // "Импорт строк..." reads a semicolon file in the Windows code page, as a Russian Excel saves it.
    void importCsvFile()
    {
        Show({Header, "[A]"}, 0);
        const QString csv = TestUtils::InProgramDir(QStringLiteral("выписка.csv"));
        QStringEncoder cp1251("windows-1251");
        // The quoted cell with a space and "р." still reads as 2000,00, and the empty payment
        // becomes 0,00.
        TestUtils::WriteBytes(csv, cp1251.encode(QStringLiteral("Дата;Начислено;Выплачено\r\n"
                                                                "05.04.2024;\"2 000,00 р.\";\r\n")));
        // Two answers are queued in order: first the file dialog picks the CSV, then the preview
        // confirms.
        m_app.Modal->Then([csv](QWidget *w) { TestUtils::ChooseInFileDialog(qobject_cast<QFileDialog *>(w), csv); });
        QString title;
        m_app.Modal->Then([&title](QWidget *w) {
            title = w->windowTitle();
            ModalDriver::Click(w, QStringLiteral("Добавить"));
        });
        Commands()->ImportAction->trigger();
        QCOMPARE(title, QStringLiteral("Импорт строк"));
        QCOMPARE(FileLines(), (QStringList{"3|руб.|300", "[A]", "3|05.04.2024|2000,00|0,00|0,00|0"}));
    }

    // A file that cannot be read is named with the reason, and nothing is added.
    void importUnreadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "нет.csv" << "файл не найден";
        QTest::newRow("folder") << "папка.csv" << "это папка, а не файл";
    }
    void importUnreadable()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        Show({Header, "[A]"}, 0);
        const QString path = TestUtils::InProgramDir(name);
        // Only the folder case creates its path; the missing case relies on the path not existing.
        // The expected message uses native separators.
        if (name.startsWith(QStringLiteral("папка")))
            QDir().mkpath(path);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        Commands()->ImportFile(path);
        QVERIFY2(m_app.Modal->Seen.value(0).contains(
                     QStringLiteral("Не удается прочитать файл \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason)),
                 qPrintable(m_app.Modal->Seen.value(0)));
        QCOMPARE(FileLines(), (QStringList{Header, "[A]"}));
    }

    // The same 180 monthly lines typed one by one through "Добавить" and pasted in one step give
    // the same file.
    void pasteEqualsTyping()
    {
        QString sheet;
        QVector<QStringList> typed;
        QDate day(2010, 1, 5);
        for (int i = 0; i < 180; ++i, day = day.addMonths(1)) {
            // Amounts rise by 37 a month with kopecks i % 100 in two digits; for example, i = 5
            // gives "10185,05". Payments start from the second month at 9000 + 11 * i.
            const QString add = QStringLiteral("%1,%2").arg(10000 + 37 * i).arg(i % 100, 2, 10, QLatin1Char('0'));
            const QString paid = i == 0 ? QString() : QString::number(9000 + 11 * i);
            // The sheet names the month before by its date, the typing by its ID.
            const QString link = i == 0 ? QString() : day.addMonths(-1).toString("dd.MM.yyyy");
            sheet += QStringLiteral("%1\t%2\t%3\t\t%4\n").arg(day.toString("dd.MM.yyyy"), add, paid, link);
            // Under header 0 the typed line i gets ID i + 1, so the previous month is ID i, the
            // same line the sheet names by date.
            typed.append({day.toString("dd.MM.yyyy"), add, paid, QString(), i == 0 ? QString() : QString::number(i)});
        }
        TForm2 *f = Show({"0|руб.|300", "[Зарплата]"}, 0);
        for (const QStringList &t : typed) {
            f->MaskEdit1->setText(t[0]);
            f->LabeledEdit1->setText(t[1]);
            f->LabeledEdit2->setText(t[2]);
            f->LabeledEdit3->setText(t[3]);
            f->LabeledEdit4->setText(t[4]);
            f->Button3Click(f->Button3);
        }
        const QStringList byHand = FileLines();
        // 182 lines: the header, "[Зарплата]" and 180 data lines.
        QCOMPARE(byHand.size(), 182);

        // Show rewrites the file, so the paste starts from the same header 0 as the typing did.
        Show({"0|руб.|300", "[Зарплата]"}, 0);
        int shown = 0;
        m_app.Modal->Then([&shown](QWidget *w) {
            shown = PreviewRows(w).size();
            ModalDriver::Click(w, QStringLiteral("Добавить"));
        });
        QElapsedTimer timer;
        timer.start();
        Commands()->PasteLines(sheet, QStringLiteral("Вставка строк"));
        // The time is only logged, never asserted.
        qInfo("180 rows pasted, previewed and saved in %lld ms", timer.elapsed());
        QCOMPARE(shown, 180);
        QCOMPARE(FileLines(), byHand);
    }

    void linkRepayments_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("file");
        const QStringList before{"4|руб.|300", "[A]", "1|10.01.2024|1000,00|0,00|0,00|0",
                                 "2|10.02.2024|1000,00|0,00|0,00|0", "3|20.02.2024|0,00|1500,00|0,00|0", "[B]",
                                 "4|01.03.2024|0,00|100,00|0,00|0"};
        QTest::newRow("confirmed") << "Привязать"
                                   << QStringList{"5|руб.|300", "[A]", "1|10.01.2024|1000,00|0,00|0,00|0",
                                                  "2|10.02.2024|1000,00|0,00|0,00|0", "3|20.02.2024|0,00|1000,00|0,00|1",
                                                  "5|20.02.2024|0,00|500,00|0,00|2", "[B]",
                                                  "4|01.03.2024|0,00|100,00|0,00|0"};
        QTest::newRow("cancelled") << "Отмена" << before;
    }
    void linkRepayments()
    {
        QFETCH(QString, press);
        // No kind is selected, and the preview still covers both kinds.
        Show({"4|руб.|300", "[A]", "1|10.01.2024|1000,00|0,00|0,00|0", "2|10.02.2024|1000,00|0,00|0,00|0",
              "3|20.02.2024|0,00|1500,00|0,00|0", "[B]", "4|01.03.2024|0,00|100,00|0,00|0"},
             -1);
        QVector<QStringList> shown;
        m_app.Modal->Then([&](QWidget *w) {
            shown = PreviewRows(w);
            ModalDriver::Click(w, press);
        });
        Commands()->LinkAction->trigger();
        // The last column is the debt left on the linked accrual after the payment: 1000 - 1000
        // gives "0 руб.", and 1000 - 500 gives 500,00.
        QCOMPARE(shown, (QVector<QStringList>{
                            {"A", "3", "20.02.2024", "1000,00 руб.", "1 от 10.01.2024", "0 руб."},
                            {"A", "5 (новая)", "20.02.2024", "500,00 руб.", "2 от 10.02.2024", "500,00 руб."},
                            {"B", "4", "01.03.2024", "100,00 руб.", "не привязана: нет долга на эту дату", ""}}));
        // QTEST compares against the "file" column: the linked file when confirmed, unchanged when
        // cancelled.
        QTEST(FileLines(), "file");
    }

    void nothingToLink()
    {
        // The only payment already carries link 1, so there is nothing to link and the file must
        // stay unchanged.
        Show({"2|руб.|300", "[A]", "1|10.01.2024|1000,00|0,00|0,00|0", "2|20.02.2024|0,00|400,00|0,00|1"}, 0);
        const QByteArray before = TestUtils::ReadBytes(CalcFile());
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        Commands()->LinkAction->trigger();
        QVERIFY(m_app.Modal->Seen.value(0).contains(QStringLiteral("Все оплаты уже привязаны к начислениям.")));
        QCOMPARE(TestUtils::ReadBytes(CalcFile()), before);
    }
};

ZENTAVO_TEST_MAIN(TstAppLines)
#include "tst_app_lines.moc"
