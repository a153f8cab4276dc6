// The first report as a user makes it, under the suite's Russian locale (and, as further test runs,
// under the other locales users have): the real main window with the shipped rate table,
// "Файл → Открыть..." on the shipped sample, both kinds ticked, "Сформировать" with the end date
// 31.12.2025. No message may appear on the way, and neither the sample nor the rate table may change.
#include "testutils.h"
#include "tst_app_modal.h"

#include "CalcFile.h"
#include "Computation.h"
#include "LDateTime.h"
#include "LNumber.h"
#include "LStringList.h"
#include "RateTable.h"
#include "TLumrik.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <clocale>

class TstAppFirstReport : public QObject
{
    Q_OBJECT

    AppWindows m_app;

    static QString Sample() { return TestUtils::InProgramDir(QStringLiteral("Пример.zv.txt")); }
    static QString Rates() { return TestUtils::InProgramDir(QStringLiteral("Zentavo.txt")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The test is only worth something where the C library really follows the locale asked for.
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), qgetenv("LANG"));
        // The program writes numbers as the system's locale says, not as the other tests fix it.
        QLocale::setDefault(QLocale::system());
        QVERIFY(QFile::copy(QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Zentavo.txt"), Rates()));
        QVERIFY(QFile::copy(QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Пример.zv.txt"), Sample()));
    }

    void firstReport()
    {
        const QByteArray sampleBefore = TestUtils::ReadBytes(Sample());
        const QByteArray ratesBefore = TestUtils::ReadBytes(Rates());
        m_app.Create();
        QVERIFY2(m_app.Modal->Seen.isEmpty(), qPrintable(m_app.Modal->Seen.join(QLatin1String(" | "))));

        QString shown;
        int kinds = -1;
        // The file list: choose the sample.
        m_app.Modal->Then([](QWidget *w) {
            auto *list = w->findChild<QListWidget *>(QStringLiteral("FileListBox"));
            QVERIFY(list);
            const QList<QListWidgetItem *> found = list->findItems(QStringLiteral("Пример.zv.txt"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            list->setCurrentItem(found.first());
            ModalDriver::Click(w, QStringLiteral("OK"));
        });
        // The editor: tick every kind and make the report.
        m_app.Modal->Then([&](QWidget *w) {
            TForm2 *f = m_app.Form2.get();
            QCOMPARE(w, static_cast<QWidget *>(f));
            kinds = f->CheckListBox1->count();
            for (int i = 0; i < kinds; ++i)
                f->CheckListBox1->item(i)->setCheckState(Qt::Checked);
            f->Button1->click();
            ModalDriver::Close(w);
        });
        // The parameters: the end date only.
        m_app.Modal->Then([](QWidget *w) {
            auto *f = qobject_cast<TForm3 *>(w);
            QVERIFY(f);
            f->MaskEdit1->setText(QStringLiteral("31.12.2025"));
            f->Button2->click();
        });
        // The viewer.
        m_app.Modal->Then([&shown](QWidget *w) {
            auto *b = w->findChild<QTextBrowser *>();
            QVERIFY(b);
            QVERIFY(QTest::qWaitFor([b]() { return b->toPlainText().contains(QStringLiteral("Общий расчет")); }, 20000));
            shown = b->toPlainText();
            ModalDriver::Close(w);
        });
        m_app.Form1->N3->trigger();
        VerifyDialogsAnswered(*m_app.Modal);
        QCOMPARE(m_app.Modal->Seen.size(), 4);
        QCOMPARE(kinds, 2);

        // What the viewer shows is the document of the computation on the shipped files.
        QStringList rateLines, calcLines;
        QVERIFY(Lumrik->SL->LoadFromFile(rateLines, Rates()));
        QVERIFY(Lumrik->SL->LoadFromFile(calcLines, Sample()));
        const TCalc calc = ParseCalcLines(calcLines);
        TReportParams p;
        QVERIFY(Lumrik->DT->TestDate(QStringLiteral("31.12.2025"), p.EndDay));
        p.Divisor = calc.Divisor;
        p.KindText = QStringLiteral("Пеня");
        const QStringList doc =
            BuildReport(ParseRateLines(rateLines), calc, {true, true}, p, Lumrik->Form0WebAuthorSignature());
        int grand = doc.size() - 1;
        while (grand > 0 && !doc.at(grand).startsWith(QStringLiteral("<b>Общий размер пени составляет")))
            --grand;
        QVERIFY(grand > 0);
        QTextDocument grandLine;
        grandLine.setHtml(doc.at(grand));
        const QString grandText = grandLine.toPlainText().trimmed();
        QVERIFY2(shown.contains(grandText), qPrintable(grandText));
        // The sample's penalty is not nothing: 3500,00 a month read as 0 would give "0 руб.".
        QVERIFY2(!grandText.endsWith(QStringLiteral("составляет 0 руб.")), qPrintable(grandText));

        // Every accrual has its table, with its amount as the file gives it.
        int accruals = 0;
        for (const TList &kind : calc.Kinds) {
            QVERIFY(shown.contains(kind.Title));
            for (const TLine &l : kind.Line)
                if (l.Add > 0) {
                    ++accruals;
                    const QString heading = QStringLiteral("%1 начислено %2 руб.")
                                                .arg(Lumrik->DT->Date(l.Date), Lumrik->N->FixedText(l.Add, 2));
                    QVERIFY2(shown.contains(heading), qPrintable(heading));
                }
        }
        QCOMPARE(accruals, 15);
        QVERIFY(shown.contains(Lumrik->N->FixedText(3500, 2) + QStringLiteral(" руб.")));

        QCOMPARE(TestUtils::ReadBytes(Sample()), sampleBefore);
        QCOMPARE(TestUtils::ReadBytes(Rates()), ratesBefore);
    }
    void cleanupTestCase() { m_app.Destroy(); }
};

ZENTAVO_TEST_MAIN(TstAppFirstReport)
#include "tst_app_firstreport.moc"
