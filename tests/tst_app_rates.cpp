// The main window's rate table, driven through the real window.
#include "testutils.h"
#include "tst_app_modal.h"

#include "AppState.h"
#include "Controls.h"
#include "LDateTime.h"
#include "LFile.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QTableWidget>
#include <memory>
#include <sys/stat.h>

namespace {
// Encodes lines with LStringList::Encode, so the rate file can be compared with the expected lines
// byte for byte.
QByteArray Bytes(const QStringList &lines) { return LStringList::Encode(lines); }

// Parses a dd.mm.yyyy date with TestDate into the day number that RateOnDay takes and that
// TZV::Date holds.
double Day(const QString &s)
{
    TDateTime d = 0;
    Lumrik->DT->TestDate(s, d);
    return d;
}
} // namespace

class TstAppRates : public RateWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_modal = new ModalDriver; }
    void cleanupTestCase() { delete m_modal; }
    void init()
    {
        m_modal->Reset();
        // Each test starts with no rate file, so nothing from the previous test is read.
        QFile::remove(RateFile());
    }
    void cleanup()
    {
        VerifyDialogsAnswered(*m_modal);
        m_form.reset();
    }

    void windowFrame()
    {
        TForm1 *f = Open({});
        QCOMPARE(f->windowTitle(), QStringLiteral("Zentavo"));
        // The layout is fixed in pixels: the client area is 265×376, and equal minimum and maximum
        // sizes keep the window from being resized.
        QCOMPARE(f->centralWidget()->size(), QSize(265, 376));
        QCOMPARE(f->StringGrid1->geometry(), QRect(8, 8, 169, 361));
        QCOMPARE(f->MaskEdit1->geometry(), QRect(184, 24, 73, 22));
        QCOMPARE(f->Button3->geometry(), QRect(184, 344, 73, 25));
        QCOMPARE(f->minimumSize(), f->maximumSize());
        // GridCell takes the column, then the row; row 0 holds the headings.
        QCOMPARE(GridCell(f->StringGrid1, 0, 0), QStringLiteral("Дата"));
        QCOMPARE(GridCell(f->StringGrid1, 1, 0), QStringLiteral("Ставка, %"));
        QCOMPARE(f->StringGrid1->columnWidth(0), 70);
        QStringList menus;
        for (QAction *a : f->menuBar()->actions())
            menus << a->text();
        // The bar must have exactly two top menus, in this order.
        QCOMPARE(menus, (QStringList{QStringLiteral("Файл"), QStringLiteral("Справка")}));
        QCOMPARE(f->N3->text(), QStringLiteral("Открыть..."));
    }

    void lookup_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("day");
        QTest::addColumn<double>("rate");
        const QStringList up{QStringLiteral("01.01.2024 16"), QStringLiteral("01.06.2024 18")};
        // The same two lines in the opposite file order.
        const QStringList down{up.at(1), up.at(0)};
        // Each case runs for both orders, so the lookup must go by date and not by position in the
        // file.
        for (const auto &[name, lines] : {std::pair{"sorted", up}, std::pair{"reversed", down}}) {
            // The change day itself already has the new rate: 31.05.2024 gives 16, and 01.06.2024
            // gives 18.
            QTest::addRow("%s, day before the change", name) << lines << "31.05.2024" << 16.0;
            QTest::addRow("%s, day of the change", name) << lines << "01.06.2024" << 18.0;
            // No rate is in force before the earliest one, and the lookup gives 0.
            QTest::addRow("%s, before any rate", name) << lines << "31.12.2023" << 0.0;
        }
        // Equal dates: the line nearer the start of the file wins.
        QTest::newRow("tie") << QStringList{QStringLiteral("01.03.2024 9,5"), QStringLiteral("01.03.2024 12")}
                             << "15.03.2024" << 9.5;
        // An unparsable date is never in force, even though it comes first.
        QTest::newRow("invalid date ignored")
            << QStringList{QStringLiteral("xx.03.2024 30"), QStringLiteral("01.02.2024 7.25")} << "15.03.2024"
            << 7.25;
    }
    void lookup()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, day);
        QFETCH(double, rate);
        TForm1 *f = Open(lines);
        // There is one TZV per line, even for lines that do not parse.
        QCOMPARE(AppState.Rates.size(), lines.size());
        QCOMPARE(RateOnDay(Day(day)), rate);
        // The grid shows the lines in file order, unsorted. The date and rate cells joined by a
        // blank give the line back.
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(GridCell(f->StringGrid1, 0, i + 1) + QLatin1Char(' ') + GridCell(f->StringGrid1, 1, i + 1),
                     lines.at(i));
    }

    void invalidLinesKept()
    {
        // The lines are not a date, an empty line, a day that does not exist, and a rate followed
        // by a remark.
        const QStringList lines{QStringLiteral("abc"), QString(), QStringLiteral("31.02.2024 5"),
                                QStringLiteral("15.03.2024 7,5  (ключевая)")};
        TForm1 *f = Open(lines);
        // Every line gets a row under the header row, broken ones included.
        QCOMPARE(GridRowCount(f->StringGrid1), 5);
        QCOMPARE(GridCell(f->StringGrid1, 0, 1), QStringLiteral("abc"));
        QCOMPARE(GridCell(f->StringGrid1, 1, 1), QString());
        QCOMPARE(GridCell(f->StringGrid1, 0, 3), QStringLiteral("31.02.2024"));
        // The rate cell keeps everything after the first blank, including the remark and its
        // spacing.
        QCOMPARE(GridCell(f->StringGrid1, 1, 4), QStringLiteral("7,5  (ключевая)"));
        // The parsed rate is 0 for "abc" and the date is 0 for 31.02.2024, while 7.5 is read from
        // the start of "7,5  (ключевая)".
        QCOMPARE(AppState.Rates.at(0).Rate, 0.0);
        QCOMPARE(AppState.Rates.at(2).Date, 0.0);
        QCOMPARE(AppState.Rates.at(3).Rate, 7.5);
        // A change elsewhere writes the broken lines back as they were.
        f->MaskEdit1->setText(QStringLiteral("01.01.2025"));
        f->LabeledEdit1->setText(QStringLiteral("21"));
        f->Button1Click(f->Button1);
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(lines + QStringList{QStringLiteral("01.01.2025 21")}));
    }

    void emptyTable_data()
    {
        QTest::addColumn<int>("button");
        // The number picks the button: 2 changes the selected line, and 3 deletes it.
        QTest::newRow("change") << 2;
        QTest::newRow("delete") << 3;
    }
    void emptyTable()
    {
        QFETCH(int, button);
        // The window is built with no rate file at all, since init removed it.
        m_form = std::make_unique<TForm1>();
        TForm1 *f = m_form.get();
        // The grid keeps one blank row below the header even with no lines.
        QCOMPARE(GridRowCount(f->StringGrid1), 2);
        QCOMPARE(GridCell(f->StringGrid1, 0, 1), QString());
        // The date field starts as the blank mask.
        QCOMPARE(DateEditText(f->MaskEdit1), QStringLiteral("  .  .    "));
        f->MaskEdit1->setText(QStringLiteral("01.01.2024"));
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        if (button == 2)
            f->Button2Click(f->Button2);
        else
            f->Button3Click(f->Button3);
        QCOMPARE(m_modal->Seen.size(), 1);
        QVERIFY(m_modal->Seen.first().contains(QStringLiteral("Выберите строку!")));
        // The refused action creates no rate file.
        QVERIFY(!QFile::exists(RateFile()));
    }

    // An empty table has nothing to select and shows no selected blank row; its first line does.
    void emptyTableShowsNoSelection()
    {
        TForm1 *f = Open({});
        QVERIFY(f->StringGrid1->selectedItems().isEmpty());
        QCOMPARE(f->StringGrid1->currentRow(), -1);
        // Selection is switched off while the table is empty and switched on again as soon as a
        // line exists.
        QCOMPARE(f->StringGrid1->selectionMode(), QAbstractItemView::NoSelection);
        f->MaskEdit1->setText(QStringLiteral("01.01.2024"));
        f->LabeledEdit1->setText(QStringLiteral("16"));
        f->Button1Click(f->Button1);
        QCOMPARE(GridTopRow(f->StringGrid1), 1);
        QCOMPARE(f->StringGrid1->selectionMode(), QAbstractItemView::SingleSelection);
        // Deleting the last line leaves the table empty again, with no selection.
        m_modal->Then(ModalDriver::Press(QStringLiteral("Да")));
        f->Button3Click(f->Button3);
        QCOMPARE(f->StringGrid1->currentRow(), -1);
        QVERIFY(f->StringGrid1->selectedItems().isEmpty());
    }

    // "Добавить" puts the rate at the end: the grid selects it and scrolls to it.
    void addShowsTheNewLine()
    {
        QStringList lines;
        // 28 lines are more than the grid shows at once, so the new line can only be seen after
        // scrolling.
        for (int day = 1; day <= 28; ++day)
            lines << QStringLiteral("%1.01.2024 16").arg(day, 2, 10, QLatin1Char('0'));
        TForm1 *f = Open(lines);
        // The window is shown and exposed so the viewport has real geometry for the check at the
        // end.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Selecting the first line scrolls to the top before the add.
        SelectGridRow(f->StringGrid1, 1);
        f->MaskEdit1->setText(QStringLiteral("01.02.2024"));
        f->LabeledEdit1->setText(QStringLiteral("17"));
        f->Button1Click(f->Button1);
        // The 28 lines fill grid rows 1 to 28, so the appended line is row 29.
        QCOMPARE(GridTopRow(f->StringGrid1), 29);
        QCOMPARE(DateEditText(f->MaskEdit1), QStringLiteral("01.02.2024"));
        const QRect cell = f->StringGrid1->visualItemRect(f->StringGrid1->item(28, 0));
        // The new line's cell must lie wholly inside the visible viewport.
        QVERIFY(f->StringGrid1->viewport()->rect().contains(cell));
    }

    void dateMessageQuotesTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("untouched") << QString() << QStringLiteral("  .  .    ");
        QTest::newRow("half typed") << QStringLiteral("12.0") << QStringLiteral("12.0 .    ");
        QTest::newRow("no such day") << QStringLiteral("30.02.2024") << QStringLiteral("30.02.2024");
    }
    void dateMessageQuotesTheField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        const QStringList lines{QStringLiteral("01.01.2024 16")};
        TForm1 *f = Open(lines);
        f->MaskEdit1->clear();
        // With the field cleared and the cursor at 0, the typed keys fill the mask from its first
        // position. "12.0" yields day 12 and the first month digit 0, so the message quotes "12.0
        // .    ".
        f->MaskEdit1->setCursorPosition(0);
        for (const QChar ch : typed)
            QTest::keyClick(f->MaskEdit1, ch.toLatin1());
        f->LabeledEdit1->setText(QStringLiteral("5"));
        // Both Add (Button1) and Change (Button2) must refuse the date with the same message.
        for (int button : {1, 2}) {
            m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
            if (button == 1)
                f->Button1Click(f->Button1);
            else
                f->Button2Click(f->Button2);
            QVERIFY2(m_modal->Seen.last().contains(QStringLiteral("Дата \"%1\" записана неправильно!").arg(quoted)),
                     qPrintable(m_modal->Seen.last()));
        }
        QCOMPARE(m_modal->Seen.size(), 2);
        // Neither refusal touched the file.
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(lines));
    }

    void addAppendsUnsorted()
    {
        const QStringList lines{QStringLiteral("01.01.2024 16"), QStringLiteral("01.06.2024 18")};
        TForm1 *f = Open(lines);
        // Adds a date before all the others, with an empty rate.
        f->MaskEdit1->setText(QStringLiteral("01.01.2020"));
        f->LabeledEdit1->setText(QString());
        f->Button1Click(f->Button1);
        // An empty rate keeps its blank and reads as 0.
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(lines + QStringList{QStringLiteral("01.01.2020 ")}));
        // The new line goes to the end, below later dates, as grid row 3.
        QCOMPARE(GridRowCount(f->StringGrid1), 4);
        QCOMPARE(GridCell(f->StringGrid1, 0, 3), QStringLiteral("01.01.2020"));
        QCOMPARE(GridCell(f->StringGrid1, 1, 3), QString());
        // The appended rate of 0 is the one in force on 01.02.2020, before the other two start.
        QCOMPARE(RateOnDay(Day(QStringLiteral("01.02.2020"))), 0.0);
        QCOMPARE(AppState.Rates.size(), 3);
    }

    void selectThenChangeKeepsLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1;
        QTest::newRow("point decimal") << 2;
        QTest::newRow("blanks in rate") << 3;
    }
    void selectThenChangeKeepsLine()
    {
        QFETCH(int, row);
        // The lines hold a whole number, a point as the decimal separator, and a rate with text
        // after it.
        const QStringList lines{QStringLiteral("01.01.2024 16"), QStringLiteral("14.09.2012 8.25"),
                                QStringLiteral("01.06.2024 18 % годовых")};
        TForm1 *f = Open(lines);
        SelectGridRow(f->StringGrid1, row);
        // RateIndex counts lines from 0, one less than the grid row.
        QCOMPARE(AppState.RateIndex, row - 1);
        // Selecting fills the date and rate fields; joined by a blank, they give back the whole
        // line.
        QCOMPARE(DateEditText(f->MaskEdit1) + QLatin1Char(' ') + f->LabeledEdit1->text(), lines.at(row - 1));
        // Changing without editing writes the line back unchanged: the point in "8.25" and the
        // text after "18" stay.
        f->Button2Click(f->Button2);
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(lines));
        // And a real change rewrites that line in place.
        f->LabeledEdit1->setText(QStringLiteral("9,75"));
        f->Button2Click(f->Button2);
        QStringList changed = lines;
        // The date up to the first blank stays, and the rest is replaced: "01.06.2024 18 %
        // годовых" becomes "01.06.2024 9,75".
        changed[row - 1] = lines.at(row - 1).section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 9,75");
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(changed));
        QCOMPARE(AppState.Rates.at(row - 1).Rate, 9.75);
    }

    void deleteAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << QStringLiteral("Да") << true;
        QTest::newRow("no") << QStringLiteral("Нет") << false;
        // Closing the question counts the same as "Нет".
        QTest::newRow("closed") << QString() << false;
    }
    void deleteAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        const QStringList lines{QStringLiteral("01.01.2024 16"), QStringLiteral("01.06.2024 18"),
                                QStringLiteral("01.09.2024 19")};
        TForm1 *f = Open(lines);
        // Grid row 2 is the 01.06.2024 line.
        SelectGridRow(f->StringGrid1, 2);
        m_modal->Then(answer.isEmpty() ? ModalDriver::Cancel() : ModalDriver::Press(answer));
        f->Button3Click(f->Button3);
        QVERIFY(m_modal->Seen.last().contains(QStringLiteral("Вы действительно хотите удалить данную строку?")));
        const QStringList expected =
            deleted ? QStringList{lines.at(0), lines.at(2)} : lines;
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(expected));
        // The grid has one row per remaining line plus the header row.
        QCOMPARE(GridRowCount(f->StringGrid1), expected.size() + 1);
    }

    void saveFailureIsReported()
    {
        TForm1 *f = Open({QStringLiteral("01.01.2024 16")});
        // The name lies inside a folder that does not exist, so the save fails.
        AppState.RateFileName = TestUtils::InProgramDir(QStringLiteral("нет такой папки/Zentavo.txt"));
        f->MaskEdit1->setText(QStringLiteral("01.02.2024"));
        f->LabeledEdit1->setText(QStringLiteral("17"));
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->Button1Click(f->Button1);
        QCOMPARE(m_modal->Seen.size(), 1);
        QVERIFY2(m_modal->Seen.first().contains(
                     QStringLiteral("Не удалось сохранить файл \"%1\"!").arg(AppState.RateFileName)),
                 qPrintable(m_modal->Seen.first()));
        // The failed save does not create the folder.
        QVERIFY(!QDir(TestUtils::InProgramDir(QStringLiteral("нет такой папки"))).exists());
        // The reason, in Russian.
        QVERIFY2(m_modal->Seen.first().contains(QStringLiteral("не существует")), qPrintable(m_modal->Seen.first()));
    }

    // A rate table that exists but cannot be read (here a FIFO, which would block a plain read)
    // is named at start, and no change replaces it with the few lines the window holds.
    void unreadableTableIsNotReplaced()
    {
        // POSIX mkfifo puts a FIFO, readable and writable only by its owner, where the rate file
        // should be.
        QVERIFY(mkfifo(QFile::encodeName(RateFile()).constData(), 0600) == 0);
        // The answer is queued before the window is built, since the constructor reports the
        // unreadable table.
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_form = std::make_unique<TForm1>();
        QCOMPARE(m_modal->Seen.size(), 1);
        QVERIFY2(m_modal->Seen.first().contains(
                     QStringLiteral("Не удается прочитать файл \"%1\": это не обычный файл.").arg(RateFile())),
                 qPrintable(m_modal->Seen.first()));
        m_form->MaskEdit1->setText(QStringLiteral("01.02.2024"));
        m_form->LabeledEdit1->setText(QStringLiteral("17"));
        // Answers the save failure that follows the add.
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_form->Button1Click(m_form->Button1);
        QCOMPARE(m_modal->Seen.size(), 2);
        QVERIFY(m_modal->Seen.last().contains(QStringLiteral("Не удалось сохранить файл")));
        // The path must still be the FIFO, so no regular file was written over it.
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(RateFile()).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        // The FIFO is removed here so it does not remain once the test ends.
        QFile::remove(RateFile());
    }

    void rateTableAndAboutNameTheDataFolder()
    {
        TForm1 *f = Open({QStringLiteral("01.01.2024 16")});
        // The rate table's path is built by Lumrik->F->DataFileName inside the data folder.
        QCOMPARE(AppState.RateFileName, Lumrik->F->DataFileName(QStringLiteral("Zentavo.txt")));
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        // N12's message must name the program directory as the data folder.
        f->N12->trigger();
        QCOMPARE(m_modal->Seen.size(), 1);
        QVERIFY2(m_modal->Seen.first().contains(QStringLiteral("Папка данных: ") + TestUtils::ProgramDir()),
                 qPrintable(m_modal->Seen.first()));
    }
};

ZENTAVO_TEST_MAIN(TstAppRates)
#include "tst_app_rates.moc"
