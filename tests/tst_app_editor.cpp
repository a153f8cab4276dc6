// The calculation editor and the menu commands that open it, driven through the real windows.
#include "testutils.h"
#include "tst_app_modal.h"

#include <QClipboard>

#include "AppState.h"
#include "Controls.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTableWidget>
#include <memory>
#include <sys/stat.h>

namespace {
// Expected file contents go through the same LStringList::Encode the program writes with, so each
// comparison is byte for byte, line endings included.
QByteArray Bytes(const QStringList &lines) { return LStringList::Encode(lines); }

// Header line of a calculation, in three bar-separated fields. The tests show the first as the
// last issued ID (two adds to a file starting at 0 give 2 and Calc.LastID 2), the second as the
// unit shown in LabeledEdit5, and the third as the divisor shown in LabeledEdit6.
const QString Header = QStringLiteral("2|руб.|300");
// An accrual line: ID 1, date, 1000 accrued, nothing repaid as sum or penalty, and 0 in the last
// field, which is the link to an accrual.
const QString Accrual = QStringLiteral("1|10.01.2024|1000,00|0,00|0,00|0");
// A repayment line: ID 2 repays 400 as sum and links to accrual 1 through its last field, which
// LabeledEdit4 shows when the line is picked.
const QString Repayment = QStringLiteral("2|20.02.2024|0,00|400,00|0,00|1");
} // namespace

// Every test shares one set of windows built in initTestCase, so init has to put back the file,
// the kind selection and the modal driver before each test.
class TstAppEditor : public QObject
{
    Q_OBJECT

    AppWindows m_app;

    // One fixed file in the temporary program folder: every Show writes here and init deletes it,
    // so no test reads what an earlier one left.
    QString CalcFile() const { return TestUtils::InProgramDir(QStringLiteral("Тест.zv.txt")); }
    // Raw bytes rather than parsed lines, so separators, rounding and trailing fields are all
    // checked.
    QByteArray FileBytes() const { return TestUtils::ReadBytes(CalcFile()); }

    // The editor shown on a file of these lines (none: no file at all).
    TForm2 *Show(const QStringList &lines)
    {
        // An empty list writes nothing; init has already removed the file, so the editor starts a
        // new calculation, and newCalculationDefaults relies on the file still being absent.
        if (!lines.isEmpty())
            TestUtils::WriteBytes(CalcFile(), Bytes(lines));
        // The editor takes its file from AppState.CalcFileName, so the name must be set before
        // FormShow runs the load.
        AppState.CalcFileName = CalcFile();
        // Calls the show handler directly, so the file is loaded without the window appearing;
        // tests that need real focus or key input call show() themselves afterwards.
        m_app.Form2->FormShow(m_app.Form2.get());
        return m_app.Form2.get();
    }
    // Makes the kind current in the list, which fills the grid with that kind's lines; -1 leaves
    // no kind chosen.
    void SelectKind(int k) { m_app.Form2->CheckListBox1->setCurrentRow(k); }
    // Fields in the order the line is stored: date, accrued, repaid sum, repaid penalty and the
    // linked ID.
    void SetFields(const QString &date, const QString &add, const QString &delS, const QString &delF,
                   const QString &fid)
    {
        m_app.Form2->MaskEdit1->setText(date);
        m_app.Form2->LabeledEdit1->setText(add);
        m_app.Form2->LabeledEdit2->setText(delS);
        m_app.Form2->LabeledEdit3->setText(delF);
        m_app.Form2->LabeledEdit4->setText(fid);
    }
    // Five cells for the five columns; row 0 is the header row, so GridRow(0) yields the column
    // titles.
    QStringList GridRow(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << GridCell(m_app.Form2->StringGrid1, c, row);
        return cells;
    }
    // A partly checked item counts as ticked too, since any state other than Unchecked returns
    // true.
    bool AnyTicked() const
    {
        for (int k = 0; k < m_app.Form2->CheckListBox1->count(); ++k)
            if (m_app.Form2->CheckListBox1->item(k)->checkState() != Qt::Unchecked)
                return true;
        return false;
    }

private Q_SLOTS:
    // The windows are built once and destroyed once for the whole run, not for each test.
    void initTestCase() { m_app.Create(); }
    void cleanupTestCase() { m_app.Destroy(); }
    // Reset comes first so Seen holds only the dialogs of the coming test; the counts of Seen
    // checked later depend on it.
    void init()
    {
        m_app.Modal->Reset();
        QFile::remove(CalcFile());
        // No kind is current, so commandsNeedAKind sees the state a fresh file gives.
        m_app.Form2->CheckListBox1->setCurrentRow(-1);
        // A cleared name keeps a test that never calls Show from opening an earlier test's file.
        AppState.CalcFileName.clear();
    }
    // Dialog bookkeeping is checked after every test, before init resets it for the next one.
    void cleanup() { VerifyDialogsAnswered(*m_app.Modal); }

    // The editor has a fixed size: a 552×535 client area below the menu bar, the grid as a
    // 441-pixel square, and the file path as the window title.
    void layout()
    {
        TForm2 *f = Show({});
        // The client area under the menu bar.
        const QWidget *bar = f->findChild<QMenuBar *>();
        QVERIFY(bar);
        // The grid's parent is the client area, so the full height is 535 plus the menu bar, e.g.
        // 565 for a 30-pixel bar.
        QCOMPARE(f->StringGrid1->parentWidget()->size(), QSize(552, 535));
        QCOMPARE(f->size(), QSize(552, 535 + bar->height()));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QCOMPARE(f->StringGrid1->geometry(), QRect(8, 88, 441, 441));
        QCOMPARE(f->LabeledEdit6->geometry(), QRect(472, 408, 73, 22));
        QCOMPARE(f->Button1->text(), QStringLiteral("Сформировать"));
        QVERIFY(f->Button1->isDefault());
        const QStringList headers{QStringLiteral("ID"), QStringLiteral("Дата"), QStringLiteral("Начислено"),
                                  QStringLiteral("Выплачено (сумма)"), QStringLiteral("Выплачено (пеня)")};
        QCOMPARE(GridRow(0), headers);
        // The repaid-sum column is widened to 110 so its longer title fits.
        QCOMPARE(f->StringGrid1->columnWidth(3), 110);
        QCOMPARE(f->windowTitle(), CalcFile());
    }

    void newCalculationDefaults()
    {
        // With no file there are no kinds, the grid holds only the header and one empty row, the
        // unit and divisor take their defaults, and showing the window writes no file.
        TForm2 *f = Show({});
        QCOMPARE(f->CheckListBox1->count(), 0);
        QCOMPARE(GridRowCount(f->StringGrid1), 2);
        QCOMPARE(GridRow(1), QStringList(5, QString()));
        QCOMPARE(f->LabeledEdit5->text(), QStringLiteral("руб."));
        QCOMPARE(f->LabeledEdit6->text(), QStringLiteral("300"));
        QVERIFY(!QFile::exists(CalcFile()));
    }

    // Load and save through the editor, byte for byte.
    void roundTrip_data()
    {
        // Each row gives the file as written by hand and the file the editor writes after one load
        // and save.
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        const QStringList example{Header, QStringLiteral("[A]"), Accrual, Repayment};
        QTest::newRow("unchanged") << example << example;
        // An empty unit and a zero divisor come back as "руб." and 300; the ID 0 is kept.
        QTest::newRow("header defaults") << QStringList{QStringLiteral("0||0"), QStringLiteral("[A]")}
                                         << QStringList{QStringLiteral("0|руб.|300"), QStringLiteral("[A]")};
        QTest::newRow("own unit and divisor")
            << QStringList{QStringLiteral("7|USD|150"), QStringLiteral("[Б]")}
            << QStringList{QStringLiteral("7|USD|150"), QStringLiteral("[Б]")};
        // 100,555 is 100.55499999... in binary, but the writer rounds the decimal half away from zero.
        QTest::newRow("three decimals")
            << QStringList{Header, QStringLiteral("[A]"), QStringLiteral("1|10.01.2024|100,555|0.5|2|0")}
            << QStringList{Header, QStringLiteral("[A]"), QStringLiteral("1|10.01.2024|100,56|0,50|2,00|0")};
        // Spaces around a heading are trimmed and a missing closing bracket is added, while an
        // inner "[" stays as typed.
        QTest::newRow("heading without bracket")
            << QStringList{Header, QStringLiteral("  [Квартплата [дом  ")}
            << QStringList{Header, QStringLiteral("[Квартплата [дом]")};
        // A lone "[" becomes a heading with an empty title.
        QTest::newRow("bare bracket") << QStringList{Header, QStringLiteral("[")}
                                      << QStringList{Header, QStringLiteral("[]")};
        QTest::newRow("lines before the first heading")
            << QStringList{QStringLiteral("[A]"), Accrual, QString(), QStringLiteral("[B]"), Repayment}
            << QStringList{QStringLiteral("0|руб.|300"), QStringLiteral("[B]"), Repayment};
        // A date that does not exist becomes 30.12.1899, and fields missing from a short line are
        // written as 0,00 or 0; a line holding only "6" keeps its ID.
        QTest::newRow("invalid date and short line")
            << QStringList{Header, QStringLiteral("[A]"), QStringLiteral("5|31.02.2024|10"), QStringLiteral("6")}
            << QStringList{Header, QStringLiteral("[A]"), QStringLiteral("5|30.12.1899|10,00|0,00|0,00|0"),
                           QStringLiteral("6|30.12.1899|0,00|0,00|0,00|0")};
    }
    // Saving twice shows that what the writer produces reads back to exactly the same bytes.
    void roundTrip()
    {
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        TForm2 *f = Show(in);
        f->Save(false);
        QCOMPARE(FileBytes(), Bytes(out));
        // Reading what was written gives the same file again.
        Show(out);
        f->Save(false);
        QCOMPARE(FileBytes(), Bytes(out));
    }

    // The decimal separator written is the locale's: under US English the amounts get points, and
    // read back under the Russian locale they are written with commas again.
    void separatorFollowsTheLocale()
    {
        TForm2 *f = Show({Header, QStringLiteral("[A]"), Accrual, Repayment});
        // A default-built QLocale holds the current default, the Russian one the test setup chose,
        // so it can be put back.
        const QLocale russian;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        f->Save(false);
        // Restored straight after the save, before any check can fail, so later tests keep the
        // comma locale.
        QLocale::setDefault(russian);
        const QStringList pointed{Header, QStringLiteral("[A]"), QStringLiteral("1|10.01.2024|1000.00|0.00|0.00|0"),
                                  QStringLiteral("2|20.02.2024|0.00|400.00|0.00|1")};
        QCOMPARE(FileBytes(), Bytes(pointed));
        // Read back under the comma locale, the amounts are the same and are written with commas.
        Show(pointed);
        f->Save(false);
        QCOMPARE(FileBytes(), Bytes({Header, QStringLiteral("[A]"), Accrual, Repayment}));
    }

    // A loaded file lists its kinds without brackets; choosing a kind fills the grid with its
    // lines and a totals row, and picking a row fills the fields.
    void exampleLoadsIntoTheWindow()
    {
        TForm2 *f = Show({Header, QStringLiteral("[A]"), Accrual, Repayment});
        QCOMPARE(f->CheckListBox1->count(), 1);
        QCOMPARE(f->CheckListBox1->item(0)->text(), QStringLiteral("A"));
        SelectKind(0);
        // Four rows: the header, two lines and the totals row.
        QCOMPARE(GridRowCount(f->StringGrid1), 4);
        // Zero amounts show as empty cells, and non-zero ones carry the unit from the header.
        QCOMPARE(GridRow(1), (QStringList{"1", "10.01.2024", "1000,00 руб.", "", ""}));
        QCOMPARE(GridRow(2), (QStringList{"2", "20.02.2024", "", "400,00 руб.", ""}));
        // The totals row has no ID and adds up each column; the penalty column totals 0 and so
        // stays empty.
        QCOMPARE(GridRow(3), (QStringList{"", "Итого:", "1000,00 руб.", "400,00 руб.", ""}));
        SelectGridRow(f->StringGrid1, 2);
        QCOMPARE(DateEditText(f->MaskEdit1), QStringLiteral("20.02.2024"));
        // Field amounts appear in their shortest form, e.g. 0,00 as "0" and 400,00 as "400",
        // without the unit.
        QCOMPARE(f->LabeledEdit1->text(), QStringLiteral("0"));
        QCOMPARE(f->LabeledEdit2->text(), QStringLiteral("400"));
        QCOMPARE(f->LabeledEdit4->text(), QStringLiteral("1"));
        // The totals row is no line: the fields empty.
        SelectGridRow(f->StringGrid1, 3);
        // The date field shows the empty mask, dots in place and spaces for digits.
        QCOMPARE(DateEditText(f->MaskEdit1), QStringLiteral("  .  .    "));
        QCOMPARE(f->LabeledEdit2->text(), QString());
        QCOMPARE(f->LabeledEdit4->text(), QString());
    }

    // A mouse pick of a row runs the window's click handler once, as does a click on the picked
    // row and a pick by the keys; filling the view runs nothing.
    void clickRunsOnce()
    {
        // A bare list rather than the editor, to check ConnectClick alone: the first lambda counts
        // each run of the handler, the second tells it when the list is being filled.
        QListWidget list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        list.resize(200, 100);
        int clicks = 0;
        bool filling = false;
        ConnectClick(&list, [&clicks]() { ++clicks; }, [&filling]() { return filling; });
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        // Gaining the focus may have made the first row current.
        clicks = 0;
        const auto at = [&list](int row) { return list.visualItemRect(list.item(row)).center(); };
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at(1));
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(clicks, 1);
        // A click on the row that is already current changes no current row, yet the handler still
        // runs, so it cannot rest on a change of row alone.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at(1));
        QCOMPARE(clicks, 2);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at(2));
        QCOMPARE(clicks, 3);
        // Key Up moves from row 2 to row 1 and counts as one more pick.
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(clicks, 4);
        // While the filling predicate returns true, a row set from code does not run the handler,
        // which is how filling the view stays silent.
        filling = true;
        list.setCurrentRow(0);
        QCOMPARE(clicks, 4);
    }

    // The editor is reused for every file: each showing stands at the same place, its client
    // area centred.
    void centredAtEveryShowing()
    {
        // One file with a kind and a line; the check of position over repeated showings is left to
        // VerifyCentredAtEveryShowing.
        Show({Header, QStringLiteral("[A]"), Accrual});
        VerifyCentredAtEveryShowing(*m_app.Modal, *m_app.Form2);
    }

    // "Добавить" puts the line at the end of the kind: the grid selects it and scrolls to it.
    void addShowsTheNewLine()
    {
        // Forty lines, more than the grid shows at once, and a header ID of 40, so the added line
        // gets ID 41 and lands below the visible rows.
        QStringList lines{QStringLiteral("40|руб.|300"), QStringLiteral("[A]")};
        for (int id = 1; id <= 40; ++id)
            lines << QStringLiteral("%1|10.01.2024|100,00|0,00|0,00|0").arg(id);
        TForm2 *f = Show(lines);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // The guard hides the window on every exit from the test, so a failed check does not leave
        // it shown for the next one.
        auto hide = qScopeGuard([f]() { f->hide(); });
        SelectKind(0);
        SelectGridRow(f->StringGrid1, 1);
        SetFields(QStringLiteral("01.03.2024"), QStringLiteral("5"), QString(), QString(), QString());
        // The "Добавить" command from the comment above; the fields still hold the date and amount
        // just set.
        f->Button3Click(f->Button3);
        // Rows 1 to 40 hold the old lines, so the new line is grid row 41, and the grid scrolls
        // until it is the top visible row.
        QCOMPARE(GridTopRow(f->StringGrid1), 41);
        QCOMPARE(GridCell(f->StringGrid1, 0, 41), QStringLiteral("41"));
        // The fields keep what was typed after the add.
        QCOMPARE(f->LabeledEdit1->text(), QStringLiteral("5"));
        // The table's own row 40 is grid row 41, since GridCell counts the header as row 0.
        const QRect cell = f->StringGrid1->visualItemRect(f->StringGrid1->item(40, 0));
        QVERIFY(f->StringGrid1->viewport()->rect().contains(cell));
    }

    // Enter presses the button that has the focus; in a field it presses "Сформировать".
    void enterPressesTheFocusedButton()
    {
        // In a real shown window, Return on the focused Button3 adds a line (3 rows become 4)
        // without any message.
        TForm2 *f = Show({Header, QStringLiteral("[A]"), Accrual});
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        auto hide = qScopeGuard([f]() { f->hide(); });
        SelectKind(0);
        SetFields(QStringLiteral("01.03.2024"), QStringLiteral("7"), QString(), QString(), QString());
        f->Button3->setFocus();
        QTest::keyClick(f->Button3, Qt::Key_Return);
        QCOMPARE(GridRowCount(f->StringGrid1), 4);
        QVERIFY(m_app.Modal->Seen.isEmpty());
        // Return in a field goes to the default button instead, which with no kind ticked shows a
        // message and changes no row.
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->LabeledEdit1->setFocus();
        QTest::keyClick(f->LabeledEdit1, Qt::Key_Return);
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        QVERIFY(m_app.Modal->Seen.first().contains(QStringLiteral("Отметьте виды выплат")));
        QCOMPARE(GridRowCount(f->StringGrid1), 4);
    }

    // The line fields show the amounts in the shortest form with the locale's separator.
    void lineFieldsShortestForm_data()
    {
        // The stored amount is read with either separator; the field shows it without trailing
        // zeros in the current locale.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("zero") << "0,00" << "0" << "0";
        // "-0" is shown as "0", with no minus sign.
        QTest::newRow("negative zero") << "-0" << "0" << "0";
        QTest::newRow("whole") << "1500,00" << "1500" << "1500";
        QTest::newRow("one decimal") << "12,50" << "12,5" << "12.5";
        // A seven-digit amount is shown without group separators in either locale.
        QTest::newRow("two decimals") << "1234567.89" << "1234567,89" << "1234567.89";
        QTest::newRow("negative") << "-0,05" << "-0,05" << "-0.05";
    }
    void lineFieldsShortestForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        TForm2 *f = Show({Header, QStringLiteral("[A]"), QStringLiteral("1|10.01.2024|%1|0|0|0").arg(stored)});
        SelectKind(0);
        SelectGridRow(f->StringGrid1, 1);
        QCOMPARE(f->LabeledEdit1->text(), russian);
        // The Russian default is kept so it can be put back after the English run.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Running the grid's click handler again fills the fields once more, now under the English
        // locale.
        f->StringGrid1Click(f->StringGrid1);
        const QString shown = f->LabeledEdit1->text();
        // Restored before the check, so a mismatch does not leave the English locale to later
        // tests.
        QLocale::setDefault(saved);
        QCOMPARE(shown, english);
    }

    // Nothing chooses a kind but the user: the list taking the focus leaves the grid empty, and a
    // click on the kind already chosen reloads its line into the fields.
    void kindChosenOnlyByTheUser()
    {
        // Tab focus on the kind list makes no row current, so KindIndex stays -1 and the grid
        // keeps one empty row.
        TForm2 *f = Show({Header, QStringLiteral("[A]"), Accrual, QStringLiteral("[B]")});
        f->show();
        const auto hide = qScopeGuard([f]() { f->hide(); });
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->activateWindow();
        f->CheckListBox1->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([f]() { return f->CheckListBox1->hasFocus(); }));
        QCOMPARE(f->CheckListBox1->currentRow(), -1);
        QCOMPARE(f->KindIndex, -1);
        QCOMPARE(GridRow(1), QStringList(5, QString()));

        const QPoint first = f->CheckListBox1->visualItemRect(f->CheckListBox1->item(0)).center();
        // A mouse click on the first kind chooses it and fills the fields from its line, 1000
        // accrued.
        QTest::mouseClick(f->CheckListBox1->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(f->KindIndex, 0);
        QCOMPARE(f->LabeledEdit1->text(), QStringLiteral("1000"));
        // After the field is changed by hand, a click on the same kind puts the line's value back.
        f->LabeledEdit1->setText(QStringLiteral("5"));
        QTest::mouseClick(f->CheckListBox1->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(f->LabeledEdit1->text(), QStringLiteral("1000"));
    }

    void newKindAndRename()
    {
        TForm2 *f = Show({});
        // Then queues the answer for the next modal dialog, here typing a title; the new kind is
        // saved at once inside brackets.
        m_app.Modal->Then(ModalDriver::Type(QStringLiteral("Квартплата")));
        f->BitBtn1Click(f->BitBtn1);
        QVERIFY(m_app.Modal->Seen.last().contains(QStringLiteral("Введите новый вид выплаты:")));
        QCOMPARE(FileBytes(), Bytes({QStringLiteral("0|руб.|300"), QStringLiteral("[Квартплата]")}));
        QCOMPARE(f->CheckListBox1->count(), 1);
        // A cancelled question changes nothing.
        m_app.Modal->Then(ModalDriver::Cancel());
        f->BitBtn1Click(f->BitBtn1);
        QCOMPARE(f->CheckListBox1->count(), 1);
        // Rename offers the current title.
        SelectKind(0);
        QString offered;
        // The answer reads the text the question offers before typing the new title over it.
        m_app.Modal->Then([&offered](QWidget *w) {
            offered = w->findChild<QLineEdit *>()->text();
            ModalDriver::Type(QStringLiteral("Отопление"))(w);
        });
        f->BitBtn2Click(f->BitBtn2);
        QCOMPARE(offered, QStringLiteral("Квартплата"));
        QCOMPARE(FileBytes(), Bytes({QStringLiteral("0|руб.|300"), QStringLiteral("[Отопление]")}));
        // The renamed kind stays current.
        QCOMPARE(f->CheckListBox1->currentRow(), 0);
    }

    void commandsNeedAKind_data()
    {
        // The number only picks which handler the switch below calls.
        QTest::addColumn<int>("command");
        QTest::newRow("rename") << 2;
        QTest::newRow("delete kind") << 3;
        QTest::newRow("add line") << 13;
        QTest::newRow("change line") << 14;
        QTest::newRow("delete line") << 15;
        QTest::newRow("link") << 12;
    }
    void commandsNeedAKind()
    {
        QFETCH(int, command);
        const QStringList lines{Header, QStringLiteral("[A]"), Accrual};
        TForm2 *f = Show(lines);
        // No kind is current, which init's reset brings about.
        QCOMPARE(f->CheckListBox1->currentRow(), -1);
        SetFields(QStringLiteral("01.01.2024"), "1", "", "", "");
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        // Handlers are called with a null sender; each still has to show its message and change
        // nothing in the file.
        switch (command) {
        case 2: f->BitBtn2Click(nullptr); break;
        case 3: f->BitBtn3Click(nullptr); break;
        case 12: f->Button2Click(nullptr); break;
        case 13: f->Button3Click(nullptr); break;
        case 14: f->Button4Click(nullptr); break;
        case 15: f->Button5Click(nullptr); break;
        }
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        QVERIFY(m_app.Modal->Seen.first().contains(QStringLiteral("Выберите вид выплаты!")));
        // The refused command leaves the file as it was.
        QCOMPARE(FileBytes(), Bytes(lines));
    }

    void addChangeDeleteLine()
    {
        // The file starts with ID 0 and two empty kinds; lines go to kind B, the second in the
        // list.
        TForm2 *f = Show({QStringLiteral("0|руб.|300"), QStringLiteral("[A]"), QStringLiteral("[B]")});
        SelectKind(1);
        // "1000,5" is stored as 1000,50 and gets ID 1.
        SetFields(QStringLiteral("10.01.2024"), QStringLiteral("1000,5"), "", "", "");
        f->Button3Click(f->Button3);
        // A kind's first line: the header, the line and the totals row.
        QCOMPARE(GridRowCount(f->StringGrid1), 3);
        QCOMPARE(GridRow(2), (QStringList{"", "Итого:", "1000,50 руб.", "", ""}));
        // A point is taken as the separator as well as a comma: "300.25" is stored as 300,25.
        SetFields(QStringLiteral("01.01.2024"), "", QStringLiteral("300.25"), QStringLiteral("12"),
                  QStringLiteral("1"));
        f->Button3Click(f->Button3);
        // Appended at the end although its date is earlier.
        QCOMPARE(FileBytes(), Bytes({QStringLiteral("2|руб.|300"), QStringLiteral("[A]"), QStringLiteral("[B]"),
                                     QStringLiteral("1|10.01.2024|1000,50|0,00|0,00|0"),
                                     QStringLiteral("2|01.01.2024|0,00|300,25|12,00|1")}));
        // The totals row now sums both lines, three columns filled.
        QCOMPARE(GridRow(3), (QStringList{"", "Итого:", "1000,50 руб.", "300,25 руб.", "12,00 руб."}));
        QCOMPARE(f->CheckListBox1->currentRow(), 1);

        // Change keeps the ID.
        SelectGridRow(f->StringGrid1, 1);
        f->LabeledEdit1->setText(QStringLiteral("900"));
        // Changing rewrites the picked line in place, keeping ID 1; with LastID still 2, no new ID
        // was issued.
        f->Button4Click(f->Button4);
        QCOMPARE(GridRow(1), (QStringList{"1", "10.01.2024", "900,00 руб.", "", ""}));
        QCOMPARE(f->Calc.LastID, 2);

        // An invalid date refuses the line and issues no ID.
        SetFields(QStringLiteral("32.01.2024"), "5", "", "", "");
        // The file bytes before the refused commands, so each refusal below can be checked against
        // them.
        const QByteArray before = FileBytes();
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->Button3Click(f->Button3);
        // The message quotes the date as typed.
        QVERIFY(m_app.Modal->Seen.last().contains(QStringLiteral("Дата \"32.01.2024\" записана неправильно!")));
        QCOMPARE(FileBytes(), before);
        QCOMPARE(f->Calc.LastID, 2);

        // The totals row is no line to change or delete.
        SelectGridRow(f->StringGrid1, 3);
        SetFields(QStringLiteral("01.01.2024"), "5", "", "", "");
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->Button4Click(f->Button4);
        QVERIFY(m_app.Modal->Seen.last().contains(QStringLiteral("Выберите строку из таблицы!")));
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->Button5Click(f->Button5);
        QVERIFY(m_app.Modal->Seen.last().contains(QStringLiteral("Выберите строку из таблицы!")));
        QCOMPARE(FileBytes(), before);

        // Delete asks; "Нет" keeps the line, "Да" removes it and the link that named it stays.
        SelectGridRow(f->StringGrid1, 1);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("Нет")));
        f->Button5Click(f->Button5);
        QCOMPARE(FileBytes(), before);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("Да")));
        f->Button5Click(f->Button5);
        QVERIFY(m_app.Modal->Seen.last().contains(QStringLiteral("Вы действительно хотите удалить данную строку?")));
        // After the delete the repayment still links to 1, and the header keeps 2 as the last ID.
        QCOMPARE(FileBytes(), Bytes({QStringLiteral("2|руб.|300"), QStringLiteral("[A]"), QStringLiteral("[B]"),
                                     QStringLiteral("2|01.01.2024|0,00|300,25|12,00|1")}));
        // A kind of repayments only: empty accrued total.
        QCOMPARE(GridRow(2), (QStringList{"", "Итого:", "", "300,25 руб.", "12,00 руб."}));
    }

    void deleteKind()
    {
        // Deleting kind A asks with its title in quotes; after it B becomes row 0, and deleting
        // that one too leaves only the header line.
        TForm2 *f = Show({Header, QStringLiteral("[A]"), Accrual, QStringLiteral("[B]")});
        SelectKind(0);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("Да")));
        f->BitBtn3Click(f->BitBtn3);
        QVERIFY(m_app.Modal->Seen.last().contains(QStringLiteral("Вы действительно хотите удалить выплату \"A\"?")));
        QCOMPARE(FileBytes(), Bytes({Header, QStringLiteral("[B]")}));
        SelectKind(0);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("Да")));
        f->BitBtn3Click(f->BitBtn3);
        QCOMPARE(FileBytes(), Bytes({Header}));
        QCOMPARE(f->CheckListBox1->count(), 0);
    }

    // Both kinds are ticked, then a line is added to the second; afterwards no kind is ticked, and
    // the changed kind stays current.
    void changeClearsTicks()
    {
        TForm2 *f = Show({Header, QStringLiteral("[A]"), Accrual, QStringLiteral("[B]")});
        f->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        f->CheckListBox1->item(1)->setCheckState(Qt::Checked);
        SelectKind(1);
        SetFields(QStringLiteral("01.03.2024"), "10", "", "", "");
        f->Button3Click(f->Button3);
        QCOMPARE(f->CheckListBox1->count(), 2);
        QVERIFY(!AnyTicked());
        QCOMPARE(f->CheckListBox1->currentRow(), 1);
    }

    // The link command offers the kind's accruals: with none it leaves the field as typed, with
    // one it takes that ID without asking, and with several it asks in a list.
    void linkList_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("id");
        // The link typed into LabeledEdit4 before the command, expected back unchanged when
        // nothing is chosen.
        const QString start = QStringLiteral("7");
        // 0,004 rounds to 0,00, and the test expects it, like the repayment, not to count as an
        // accrual.
        QTest::newRow("no accrual") << QStringList{QStringLiteral("3|01.02.2024|0|100|0|0"),
                                                   QStringLiteral("4|01.03.2024|0,004|0|0|0")}
                                    << QStringList() << QString() << start;
        QTest::newRow("one accrual") << QStringList{QStringLiteral("3|01.02.2024|0|100|0|0"),
                                                    QStringLiteral("5|10.02.2024|250|0|0|0")}
                                     << QStringList() << QString() << QStringLiteral("5");
        // A negative accrual is offered, while 0,003 and the repayment are not; each entry reads
        // "<ID> date начислено amount unit".
        QTest::newRow("several accruals")
            << QStringList{QStringLiteral("9|10.01.2024|100|0|0|0"), QStringLiteral("3|01.02.2024|0|100|0|0"),
                           QStringLiteral("12|10.03.2024|-50|0|0|0"), QStringLiteral("14|10.04.2024|0,003|0|0|0")}
            << QStringList{QStringLiteral("<9> 10.01.2024 начислено 100,00 руб."),
                           QStringLiteral("<12> 10.03.2024 начислено -50,00 руб.")}
            << QStringLiteral("<12>") << QStringLiteral("12");
        QTest::newRow("several, cancelled")
            << QStringList{QStringLiteral("9|10.01.2024|100|0|0|0"), QStringLiteral("12|10.03.2024|200|0|0|0")}
            << QStringList{QStringLiteral("<9> 10.01.2024 начислено 100,00 руб."),
                           QStringLiteral("<12> 10.03.2024 начислено 200,00 руб.")}
            << QString() << start;
    }
    void linkList()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, offered);
        QFETCH(QString, pick);
        QFETCH(QString, id);
        // A header ID of 20 stays above every ID the rows use.
        TForm2 *f = Show(QStringList{QStringLiteral("20|руб.|300"), QStringLiteral("[A]")} + lines);
        SelectKind(0);
        // Rows 1 to n hold the lines, so n + 1 is the totals row; picking it empties the fields
        // before 7 is typed as the link.
        SelectGridRow(f->StringGrid1, lines.size() + 1);
        f->LabeledEdit4->setText(QStringLiteral("7"));
        QStringList shown;
        // An answer is queued only when a list is expected, so an unexpected dialog would fail the
        // test.
        if (!offered.isEmpty())
            m_app.Modal->Then([&shown, pick](QWidget *w) {
                auto *list = w->findChild<QListWidget *>(QStringLiteral("ListBox"));
                QVERIFY(list);
                for (int i = 0; i < list->count(); ++i)
                    shown << list->item(i)->text();
                if (pick.isEmpty()) {
                    ModalDriver::Click(w, QStringLiteral("Отмена"));
                    return;
                }
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text().startsWith(pick))
                        list->setCurrentRow(i);
                ModalDriver::Click(w, QStringLiteral("OK"));
            });
        f->Button2Click(f->Button2);
        // No dialog when there are fewer than two accruals, one otherwise.
        QCOMPARE(m_app.Modal->Seen.size(), offered.isEmpty() ? 0 : 1);
        if (!offered.isEmpty())
            QVERIFY(m_app.Modal->Seen.first().contains(
                QStringLiteral("Выберите дату начисления для погашения задолженности:")));
        QCOMPARE(shown, offered);
        QCOMPARE(f->LabeledEdit4->text(), id);
    }

    // The second row uses 249 letters plus the 7 characters of ".zv.txt", 256 in all.
    void saveFailureIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("нет такой папки/Тест.zv.txt");
        // One character past the longest name a folder entry may have.
        QTest::newRow("name too long") << QString(256 - 7, QLatin1Char('a')) + QStringLiteral(".zv.txt");
    }
    void saveFailureIsReported()
    {
        QFETCH(QString, name);
        // Set directly rather than through Show, so no file is written beforehand.
        AppState.CalcFileName = TestUtils::InProgramDir(name);
        m_app.Form2->FormShow(m_app.Form2.get());
        // Two answers in order: the new kind's title, then OK on the failure message.
        m_app.Modal->Then(ModalDriver::Type(QStringLiteral("Квартплата")));
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_app.Form2->BitBtn1Click(m_app.Form2->BitBtn1);
        // Exactly two dialogs: the title question and the failure, which names the full path.
        QCOMPARE(m_app.Modal->Seen.size(), 2);
        QVERIFY2(m_app.Modal->Seen.last().contains(
                     QStringLiteral("Не удалось сохранить файл \"%1\"!").arg(AppState.CalcFileName)),
                 qPrintable(m_app.Modal->Seen.last()));
        // The window shows what the file holds.
        QCOMPARE(m_app.Form2->CheckListBox1->count(), 0);
    }

    // A number the file holds but that cannot be read stands as 0 in the window; a save that
    // would write that 0 over the user's text asks first, and "Нет" leaves the file as it was.
    void unreadableNumberIsNotOverwritten_data()
    {
        // agree answers the question about unreadable numbers; byClosing saves by closing after a
        // unit change instead of by adding a kind.
        QTest::addColumn<bool>("agree");
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("new kind, no") << false << false;
        QTest::newRow("new kind, yes") << true << false;
        QTest::newRow("currency typed, closed, no") << false << true;
        QTest::newRow("currency typed, closed, yes") << true << true;
    }
    void unreadableNumberIsNotOverwritten()
    {
        QFETCH(bool, agree);
        QFETCH(bool, byClosing);
        // 1E400 is beyond the range of a double, so loading the line reports the number and keeps
        // 0 in its place.
        const QStringList lines{Header, QStringLiteral("[A]"), QStringLiteral("1|10.01.2024|1E400|0,00|0,00|0")};
        // The number message of the load, as it has always been shown.
        m_app.Modal->Then(ModalDriver::Cancel());
        TForm2 *f = Show(lines);
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        QVERIFY(m_app.Modal->Seen.first().contains(QStringLiteral("'1E400' is not a valid floating point value")));

        QString asked;
        const auto answer = [&asked, agree](QWidget *w) {
            asked = ModalDriver::TextOf(w);
            ModalDriver::Press(agree ? QStringLiteral("Да") : QStringLiteral("Нет"))(w);
        };
        if (byClosing) {
            m_app.Modal->Then(answer);
            // Changing the unit and closing with Rejected saves on close, which asks the question
            // first.
            f->LabeledEdit5->setText(QStringLiteral("EUR"));
            f->done(QDialog::Rejected);
        } else {
            // First the title of the new kind, then the answer to the question its save asks.
            m_app.Modal->Then(ModalDriver::Type(QStringLiteral("Новый")));
            m_app.Modal->Then(answer);
            f->BitBtn1Click(f->BitBtn1);
        }
        QVERIFY2(asked.contains(QStringLiteral("В файле \"%1\" есть числа, которые не удалось прочитать. Если "
                                               "сохранить, они будут записаны как 0. Сохранить?")
                                    .arg(CalcFile())),
                 qPrintable(asked));
        // On "Нет" the file keeps the unreadable text, and a new kind is not added to the list
        // either.
        if (!agree) {
            QCOMPARE(FileBytes(), Bytes(lines));
            if (!byClosing)
                QCOMPARE(f->CheckListBox1->count(), 1);
            return;
        }
        // On "Да" the amount is written as 0,00; closing saves the new unit, while adding a kind
        // appends it after the old lines.
        const QStringList saved{byClosing ? QStringLiteral("2|EUR|300") : Header, QStringLiteral("[A]"),
                                QStringLiteral("1|10.01.2024|0,00|0,00|0,00|0")};
        QCOMPARE(FileBytes(), Bytes(byClosing ? saved : saved + QStringList{QStringLiteral("[Новый]")}));
    }

    // The currency and "1 /" fields have no command of their own: closing the editor keeps them.
    void headerFieldsKeptOnClosing_data()
    {
        // The typed unit and divisor, and the header expected in the file afterwards; an empty
        // header means the file must come back exactly as written.
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<QString>("header");
        QTest::newRow("untouched: nothing written") << "руб." << "300" << QString();
        QTest::newRow("currency") << "USD" << "300" << "2|USD|300";
        QTest::newRow("divisor") << "руб." << "150" << "2|руб.|150";
    }
    void headerFieldsKeptOnClosing()
    {
        QFETCH(QString, currency);
        QFETCH(QString, divisor);
        QFETCH(QString, header);
        const QStringList lines{Header, QStringLiteral("[A]"), Accrual};
        TForm2 *f = Show(lines);
        // The header fields are set, then the window is closed with Rejected, which must keep them
        // all the same.
        f->LabeledEdit5->setText(currency);
        f->LabeledEdit6->setText(divisor);
        f->done(QDialog::Rejected);
        QCOMPARE(FileBytes(), Bytes(header.isEmpty() ? lines : QStringList{header, QStringLiteral("[A]"), Accrual}));
    }

    // A "|" typed or pasted into the header's fields would part them in the file: it never gets in.
    void headerFieldsTakeNoBar()
    {
        // Typed keys that are bars are dropped one by one, while a pasted text holding a bar is
        // refused whole, so the divisor keeps 300.
        const QStringList lines{Header, QStringLiteral("[A]"), Accrual};
        TForm2 *f = Show(lines);
        f->LabeledEdit5->clear();
        QTest::keyClicks(f->LabeledEdit5, QStringLiteral("EUR|ct"));
        QCOMPARE(f->LabeledEdit5->text(), QStringLiteral("EURct"));
        f->LabeledEdit6->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("150|housing"));
        f->LabeledEdit6->paste();
        QCOMPARE(f->LabeledEdit6->text(), QStringLiteral("300"));
        f->done(QDialog::Rejected);
        // Closing saves the filtered unit only.
        QCOMPARE(FileBytes(), Bytes({QStringLiteral("2|EURct|300"), QStringLiteral("[A]"), Accrual}));
    }

    // "Создать" with a folder that does not exist: the first change says the file was not saved.
    void createInMissingFolderReportsTheFailure()
    {
        // The typed name points into a folder that does not exist, and the next answer runs while
        // the editor is open.
        m_app.Modal->Then(ModalDriver::Type(QStringLiteral("2025/test")));
        // Queues answers for the kind title and two failure messages, adds a kind and changes the
        // unit, then closes the editor, which saves again.
        m_app.Modal->Then([this](QWidget *w) {
            m_app.Modal->Then(ModalDriver::Type(QStringLiteral("Квартплата")));
            m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
            m_app.Form2->BitBtn1Click(m_app.Form2->BitBtn1);
            m_app.Form2->LabeledEdit5->setText(QStringLiteral("EUR"));
            m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
            ModalDriver::Close(w);
        });
        m_app.Form1->N2Click(m_app.Form1->N2);
        const QString failed =
            QStringLiteral("Не удалось сохранить файл \"%1\"!").arg(TestUtils::InProgramDir(QStringLiteral("2025/test.zv.txt")));
        // Five dialogs in order: the name question, the editor, the kind title and the two
        // failures, each naming the path with ".zv.txt" added.
        QCOMPARE(m_app.Modal->Seen.size(), 5);
        QVERIFY2(m_app.Modal->Seen.at(3).contains(failed), qPrintable(m_app.Modal->Seen.at(3)));
        QVERIFY2(m_app.Modal->Seen.at(4).contains(failed), qPrintable(m_app.Modal->Seen.at(4)));
    }

    // A calculation that is a FIFO would block the window for ever; a link to an endless device
    // would eat the memory. Neither opens: the reason is shown instead.
    void specialFileIsNotOpened_data()
    {
        // true makes the file a FIFO; false makes it a symbolic link to /dev/zero.
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void specialFileIsNotOpened()
    {
        QFETCH(bool, fifo);
        const QString name = CalcFile();
        // Created with owner-only read and write.
        QVERIFY(fifo ? mkfifo(QFile::encodeName(name).constData(), 0600) == 0
                     : QFile::link(QStringLiteral("/dev/zero"), name));
        AppState.CalcFileName = name;
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        // The command must refuse before reading: one message giving the reason, no editor shown
        // and the name cleared.
        m_app.Form1->N3Click(m_app.Form1->N3);
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        QVERIFY2(m_app.Modal->Seen.first().contains(
                     QStringLiteral("Не удается прочитать файл \"%1\": это не обычный файл.").arg(name)),
                 qPrintable(m_app.Modal->Seen.first()));
        QVERIFY(!m_app.Form2->isVisible());
        QCOMPARE(AppState.CalcFileName, QString());
        // Removed here so the special file is gone before the next test.
        QFile::remove(name);
    }

    // The typed title becomes the file name in the program folder; a title that already ends as
    // the suffix does, even in capitals, is kept as typed.
    void createNamesTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("title") << QStringLiteral("Долг") << QStringLiteral("Долг.zv.txt");
        QTest::newRow("own suffix") << QStringLiteral("Долг.zv.txt") << QStringLiteral("Долг.zv.txt");
        QTest::newRow("suffix in capitals") << QStringLiteral("ДолгZV.TXT") << QStringLiteral("ДолгZV.TXT");
    }
    void createNamesTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QString opened, caption;
        m_app.Modal->Then(ModalDriver::Type(typed));
        // Read while the editor is open, since the name is cleared once it closes.
        m_app.Modal->Then([&](QWidget *w) {
            opened = AppState.CalcFileName;
            caption = w->windowTitle();
            ModalDriver::Close(w);
        });
        m_app.Form1->N2Click(m_app.Form1->N2);
        QVERIFY(m_app.Modal->Seen.first().contains(QStringLiteral("Введите название для расчета задолженности:")));
        QCOMPARE(opened, TestUtils::InProgramDir(file));
        QCOMPARE(caption, opened);
        // Opening writes nothing, and the main window forgets the name afterwards.
        QVERIFY(!QFile::exists(opened));
        QCOMPARE(AppState.CalcFileName, QString());
    }

    // Cancelling the name question shows nothing more and no editor.
    void createCancelled()
    {
        m_app.Modal->Then(ModalDriver::Cancel());
        m_app.Form1->N2Click(m_app.Form1->N2);
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        QVERIFY(!m_app.Form2->isVisible());
    }

    // Only "Тест.zv.txt" may be offered, not "другое.txt", which lacks the suffix.
    void openAsksForAFileAgain()
    {
        TestUtils::WriteBytes(CalcFile(), Bytes({Header, QStringLiteral("[A]"), Accrual}));
        TestUtils::WriteBytes(TestUtils::InProgramDir(QStringLiteral("другое.txt")), QByteArray("x\r\n"));
        QStringList offered;
        QString opened;
        int kinds = -1;
        // Picks the calculation by its name in the file list and accepts it.
        m_app.Modal->Then([&offered](QWidget *w) {
            auto *list = w->findChild<QListWidget *>(QStringLiteral("FileListBox"));
            QVERIFY(list);
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            list->setCurrentRow(offered.indexOf(QStringLiteral("Тест.zv.txt")));
            ModalDriver::Click(w, QStringLiteral("OK"));
        });
        // Notes the editor's title and kind count while it is open, then closes it.
        m_app.Modal->Then([&](QWidget *w) {
            opened = w->windowTitle();
            kinds = m_app.Form2->CheckListBox1->count();
            ModalDriver::Close(w);
        });
        m_app.Form1->N3Click(m_app.Form1->N3);
        QCOMPARE(offered, QStringList{QStringLiteral("Тест.zv.txt")});
        // Paths are compared cleaned and with "/" separators, since the title may use native ones.
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(opened)), QDir::cleanPath(CalcFile()));
        QCOMPARE(kinds, 1);
        QCOMPARE(AppState.CalcFileName, QString());
        // The name is forgotten: the next "Открыть..." asks again, and cancelling opens nothing.
        m_app.Modal->Then(ModalDriver::Cancel());
        m_app.Form1->N3Click(m_app.Form1->N3);
        // Three dialogs: the file list, the editor and the second file list, which was cancelled.
        QCOMPARE(m_app.Modal->Seen.size(), 3);
        QVERIFY(!m_app.Form2->isVisible());
    }
};

// Builds the test object on the stack and hands it to TestUtils::Run, which sets up the shared
// test environment.
ZENTAVO_TEST_MAIN(TstAppEditor)
#include "tst_app_editor.moc"
