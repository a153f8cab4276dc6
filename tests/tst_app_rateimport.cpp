// "Файл → Обновить ставки...": the bank's table from the clipboard, a .csv or an .xlsx, the
// preview, and the one save.
#include "testutils.h"
#include "tst_app_modal.h"

#include "keyratefixture.h"
#include "xlsxfixture.h"

#include "AppState.h"
#include "Controls.h"
#include "LStringList.h"
#include "RateImportDialog.h"
#include "TLumrik.h"
#include "Unit1.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

namespace {
// Encodes lines with LStringList::Encode. The rate file is compared against these bytes, so any
// change in layout or encoding fails the comparison.
QByteArray Bytes(const QStringList &lines) { return LStringList::Encode(lines); }

// Reads the shipped rate table from the source tree rather than the program directory, so each
// test starts from the same lines.
QStringList ShippedLines()
{
    QStringList lines;
    Lumrik->SL->LoadFromFile(lines, QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Zentavo.txt"));
    return lines;
}

QStringList ListTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// How the preview looked when it opened.
struct TSeenPreview {
    // The struct is filled by AnswerPreview's action while the preview is open and read after
    // N4Click has returned, when the dialog is gone. Edits holds the lines the preview says will
    // be written.
    QStringList Edits;
    // Each entry joins the grid's first three columns, for example "29.07.2024 – 15.09.2024 18
    // 18,5": the period, the table's rate and the imported rate.
    QStringList Conflicts; // "period table file"
    bool OkEnabled = false;
};
} // namespace

// Uses m_modal, m_form, Open and RateFile from RateWindowTest. Each import is started with N4Click
// after all its answers are queued.
class TstAppRateImport : public RateWindowTest
{
    Q_OBJECT

    // Answers the source question with `source`, then the file dialog with `file` when one is given.
    void ChooseSource(const QString &source, const QString &file = QString())
    {
        // The source question is answered with the text of the button to press.
        m_modal->Then(ModalDriver::Press(source));
        // Only a file source opens a file dialog; the clipboard source goes straight on to the
        // preview.
        if (!file.isEmpty())
            m_modal->Then([file](QWidget *w) {
                auto *dlg = qobject_cast<QFileDialog *>(w);
                // If no file dialog opens, the QVERIFY2 returns from the action and the failure
                // names the missing dialog.
                QVERIFY2(dlg, "the file dialog did not open");
                TestUtils::ChooseInFileDialog(dlg, file);
            });
    }
    // Records the conflicts the preview shows, ticks those listed in `take`, records what will be
    // written, and presses `button`.
    void AnswerPreview(TSeenPreview &seen, const QString &button, const QVector<int> &take = {})
    {
        // seen is captured by reference and must outlive N4Click, which holds because every caller
        // keeps it as a local of the test. button and take are copied, since the action runs after
        // AnswerPreview has returned.
        m_modal->Then([&seen, button, take](QWidget *w) {
            auto *dlg = qobject_cast<TRateImportDialog *>(w);
            QVERIFY2(dlg, "the preview did not open");
            for (int r = 0; r < dlg->ConflictGrid->rowCount(); ++r)
                seen.Conflicts << QStringLiteral("%1 %2 %3").arg(dlg->ConflictGrid->item(r, 0)->text(),
                                                                 dlg->ConflictGrid->item(r, 1)->text(),
                                                                 dlg->ConflictGrid->item(r, 2)->text());
            // Each index in take is a row of ConflictGrid, whose check box sits in the first
            // column.
            for (int r : take)
                dlg->ConflictGrid->item(r, 0)->setCheckState(Qt::Checked);
            // Read after the ticks, so Edits holds what will be written with the user's choice
            // applied.
            seen.Edits = ListTexts(dlg->EditList);
            seen.OkEnabled = dlg->OkButton->isEnabled();
            ModalDriver::Click(w, button);
        });
    }

private Q_SLOTS:
    // One driver serves all tests of the case, and init resets it.
    void initTestCase() { m_modal = new ModalDriver; }
    void cleanupTestCase() { delete m_modal; }
    void init()
    {
        m_modal->Reset();
        // Ensures no rate file left by the previous test is read and no text left on the clipboard
        // is imported.
        QFile::remove(RateFile());
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        VerifyDialogsAnswered(*m_modal);
        // The window is destroyed only after the answers have been checked.
        m_form.reset();
    }

    void menuItem()
    {
        TForm1 *f = Open({});
        // The first menu of the bar is taken as the file menu that must hold N4.
        QMenu *file = f->menuBar()->actions().first()->menu();
        QVERIFY(file->actions().contains(f->N4));
        QCOMPARE(f->N4->text(), QStringLiteral("Обновить ставки..."));
    }

    // The bank's daily table for 2024 to mid-2026 adds exactly the (synthetic) changes after the
    // shipped table's last day, from each source; a second import finds nothing to add.
    void dailyTableIntoShippedTable_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("clipboard") << "clipboard";
        QTest::newRow("csv") << "csv";
        QTest::newRow("xlsx") << "xlsx";
    }
    void dailyTableIntoShippedTable()
    {
        QFETCH(QString, source);
        const QStringList shipped = ShippedLines();
        // Guards the expected additions, which start after this last day of the shipped table; a
        // changed table would need new expectations.
        QCOMPARE(shipped.last(), QStringLiteral("16.02.2026 15,5"));
        TForm1 *f = Open(shipped);

        QString file;
        if (source == QLatin1String("clipboard")) {
            // The clipboard gets the fixture's table with tab-separated columns; the .csv file
            // gets it with semicolons, one line per row.
            QGuiApplication::clipboard()->setText(KeyRateFixture::DailyText(QLatin1Char('\t')));
        } else if (source == QLatin1String("csv")) {
            file = TestUtils::InProgramDir(QStringLiteral("KeyRate.csv"));
            TestUtils::WriteBytes(file, LStringList::Encode(KeyRateFixture::DailyText(QLatin1Char(';'))
                                                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)));
        } else {
            file = TestUtils::InProgramDir(QStringLiteral("KeyRate.xlsx"));
            QVector<QStringList> rows{{QStringLiteral("Дата"), QStringLiteral("Ставка")}};
            // row is a copy, so the fixture's rows keep their decimal commas while the workbook
            // gets points under a header row.
            for (QStringList row : KeyRateFixture::DailyRows()) {
                row[1].replace(QLatin1Char(','), QLatin1Char('.'));
                rows << row;
            }
            QVERIFY(XlsxFixture::Write(file, rows));
        }
        // The button pressed depends on whether a file was written.
        const QString button = file.isEmpty() ? QStringLiteral("Из буфера обмена") : QStringLiteral("Из файла...");

        TSeenPreview seen;
        ChooseSource(button, file);
        AnswerPreview(seen, QStringLiteral("OK"));
        // N4Click runs the whole import, and all queued answers are used by the time it returns.
        f->N4Click(f->N4);

        QStringList expectedEdits;
        // Each preview line is the date, two spaces and the rate, for example "16.09.2024  19".
        for (const KeyRateFixture::TChange &c : KeyRateFixture::Synthetic())
            expectedEdits << c.first + QStringLiteral("  ") + c.second;
        QCOMPARE(seen.Edits, expectedEdits);
        QVERIFY(seen.Conflicts.isEmpty());
        QVERIFY(seen.OkEnabled);
        // The new lines are appended after the shipped ones, not merged among them.
        const QStringList after = shipped + KeyRateFixture::SyntheticLines();
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(after));
        QCOMPARE(AppState.RateLines, after);
        // The grid has one row per line plus the header row.
        QCOMPARE(GridRowCount(f->StringGrid1), after.size() + 1);
        QCOMPARE(RateOnDay(AppState.Rates.last().Date), 14.25);

        // Again: nothing to add, the user is told so, and the file is not touched.
        ChooseSource(button, file);
        // The second import stops after the source with a message instead of a preview, so only an
        // OK is queued for it.
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->N4Click(f->N4);
        QVERIFY2(m_modal->Seen.last().contains(QStringLiteral("Все ставки этой таблицы уже есть в таблице ставок.")),
                 qPrintable(m_modal->Seen.last()));
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(after));
    }

    // A disagreeing period is shown; the table keeps its rate unless the user ticks the period.
    void conflictChoice_data()
    {
        QTest::addColumn<bool>("take");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("result");
        // With the table at 16 from 01.01.2024 and 18 from 29.07.2024, the import repeats 16, sets
        // 18,50 for 29.07.2024 and adds 19 on 16.09.2024, so only 29.07.2024 disagrees. If kept,
        // the file gains just the 16.09.2024 line; if taken, the 29.07.2024 line is also rewritten
        // in place as 18,5.
        const QStringList table{QStringLiteral("01.01.2024 16"), QStringLiteral("29.07.2024 18")};
        QTest::newRow("kept") << false << QStringList{QStringLiteral("16.09.2024  19")}
                              << table + QStringList{QStringLiteral("16.09.2024 19")};
        QTest::newRow("taken") << true
                               << QStringList{QStringLiteral("29.07.2024  18,5 (вместо 18)"),
                                              QStringLiteral("16.09.2024  19")}
                               << QStringList{QStringLiteral("01.01.2024 16"), QStringLiteral("29.07.2024 18,5"),
                                              QStringLiteral("16.09.2024 19")};
    }
    void conflictChoice()
    {
        QFETCH(bool, take);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, result);
        TForm1 *f = Open({QStringLiteral("01.01.2024 16"), QStringLiteral("29.07.2024 18")});
        // The rows come in falling date order and with two decimals, yet the result is written as
        // "18,5" and "19".
        QGuiApplication::clipboard()->setText(
            QStringLiteral("16.09.2024\t19,00\n29.07.2024\t18,50\n01.01.2024\t16,00\n"));
        TSeenPreview seen;
        ChooseSource(QStringLiteral("Из буфера обмена"));
        AnswerPreview(seen, QStringLiteral("OK"), take ? QVector<int>{0} : QVector<int>{});
        f->N4Click(f->N4);
        // The disputed period ends on 15.09.2024, the day before the next imported change.
        QCOMPARE(seen.Conflicts, QStringList{QStringLiteral("29.07.2024 – 15.09.2024 18 18,5")});
        QCOMPARE(seen.Edits, edits);
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(result));
        QCOMPARE(AppState.RateLines, result);
    }

    // Ticking a period shows at once what will be written.
    void tickingUpdatesThePreview()
    {
        TForm1 *f = Open({QStringLiteral("01.01.2024 16"), QStringLiteral("29.07.2024 18")});
        // The import puts 17 in force from 01.07.2024, where the table still has 16 until
        // 29.07.2024. That period is the only conflict, and nothing else is new.
        QGuiApplication::clipboard()->setText(QStringLiteral("01.01.2024;16\n01.07.2024;17\n29.07.2024;18\n"));
        ChooseSource(QStringLiteral("Из буфера обмена"));
        QStringList before, after;
        bool okBefore = true, okAfter = false;
        m_modal->Then([&](QWidget *w) {
            auto *dlg = qobject_cast<TRateImportDialog *>(w);
            QVERIFY(dlg);
            before = ListTexts(dlg->EditList);
            okBefore = dlg->OkButton->isEnabled();
            dlg->ConflictGrid->item(0, 0)->setCheckState(Qt::Checked);
            after = ListTexts(dlg->EditList);
            okAfter = dlg->OkButton->isEnabled();
            // Cancelling leaves the file as it was; only the preview's state is checked.
            ModalDriver::Click(w, QStringLiteral("Отмена"));
        });
        f->N4Click(f->N4);
        // Nothing to write until the period is ticked: OK stays off.
        QVERIFY(before.isEmpty());
        QVERIFY(!okBefore);
        // Ticking adds the one line for the taken period.
        QCOMPARE(after, QStringList{QStringLiteral("01.07.2024  17")});
        QVERIFY(okAfter);
    }

    // Each row stops the import at a different step: a button on the source question, closing that
    // question, cancelling the file dialog, or "Отмена" in the preview.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("source question") << "source";
        QTest::newRow("source question closed") << "closed";
        QTest::newRow("file dialog") << "file";
        QTest::newRow("preview") << "preview";
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, where);
        const QStringList shipped = ShippedLines();
        TForm1 *f = Open(shipped);
        QGuiApplication::clipboard()->setText(KeyRateFixture::DailyText(QLatin1Char('\t')));
        TSeenPreview seen;
        if (where == QLatin1String("source")) {
            m_modal->Then(ModalDriver::Press(QStringLiteral("Отмена")));
        } else if (where == QLatin1String("closed")) {
            m_modal->Then(ModalDriver::Cancel());
        } else if (where == QLatin1String("file")) {
            m_modal->Then(ModalDriver::Press(QStringLiteral("Из файла...")));
            m_modal->Then(ModalDriver::Cancel());
        } else {
            ChooseSource(QStringLiteral("Из буфера обмена"));
            AnswerPreview(seen, QStringLiteral("Отмена"));
        }
        f->N4Click(f->N4);
        // Proves the preview really opened with all the additions before it was cancelled.
        if (where == QLatin1String("preview"))
            QCOMPARE(seen.Edits.size(), KeyRateFixture::Synthetic().size());
        // Open wrote the shipped lines, and they must come back byte for byte.
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(shipped));
        QCOMPARE(AppState.RateLines, shipped);
        QCOMPARE(AppState.Rates.size(), shipped.size());
    }

    void nothingReadable_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty clipboard") << "" << "" << "Не найдено ни одной строки с датой и ставкой.";
        QTest::newRow("no dates") << "Ключевая ставка\n15,50\n" << "" << "Не найдено ни одной строки с датой и ставкой.";
        QTest::newRow("broken workbook") << "" << "ставки.xlsx" << "Не удалось прочитать файл";
    }
    void nothingReadable()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QStringList lines{QStringLiteral("01.01.2024 16")};
        TForm1 *f = Open(lines);
        QGuiApplication::clipboard()->setText(clipboard);
        // An empty file name means the clipboard is the source.
        if (file.isEmpty()) {
            ChooseSource(QStringLiteral("Из буфера обмена"));
        } else {
            file = TestUtils::InProgramDir(file);
            // The file is named as a workbook but its bytes do not make one, so reading it fails.
            TestUtils::WriteBytes(file, "PK\x03\x04 no zip");
            ChooseSource(QStringLiteral("Из файла..."), file);
        }
        // One OK answers the message that nothing could be read.
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->N4Click(f->N4);
        QVERIFY2(m_modal->Seen.last().contains(message), qPrintable(m_modal->Seen.last()));
        // The rate file keeps its single line.
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(lines));
    }

    // A failed save leaves the file and the table as they were, and says so.
    void saveFailureKeepsTheTable()
    {
        const QStringList lines{QStringLiteral("01.01.2024 16")};
        TForm1 *f = Open(lines);
        // The file name now points into a folder that does not exist, so the save fails.
        AppState.RateFileName = TestUtils::InProgramDir(QStringLiteral("нет такой папки/Zentavo.txt"));
        QGuiApplication::clipboard()->setText(QStringLiteral("01.01.2024\t16\n01.02.2024\t17\n"));
        TSeenPreview seen;
        ChooseSource(QStringLiteral("Из буфера обмена"));
        AnswerPreview(seen, QStringLiteral("OK"));
        // This OK answers the failure message shown after the preview's OK.
        m_modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        f->N4Click(f->N4);
        QVERIFY2(m_modal->Seen.last().contains(QStringLiteral("Не удалось сохранить файл")),
                 qPrintable(m_modal->Seen.last()));
        QCOMPARE(AppState.RateLines, lines);
        // The grid holds the header row and the one old line; the 01.02.2024 line from the preview
        // was not added.
        QCOMPARE(GridRowCount(f->StringGrid1), 2);
        QCOMPARE(TestUtils::ReadBytes(RateFile()), Bytes(lines));
    }
};

ZENTAVO_TEST_MAIN(TstAppRateImport)
#include "tst_app_rateimport.moc"
