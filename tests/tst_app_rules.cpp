// The legal rules through the real windows: the editor's choice, the parameters dialog and the
// report of "Сформировать".
#include "testutils.h"
#include "tst_app_modal.h"

#include "Computation.h"
#include "AppState.h"
#include "Controls.h"
#include "Form08WebBrowser.h"
#include "LDateTime.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString Data = QStringLiteral(ZENTAVO_SOURCE_DIR "/data/");

// Path of the calculation file every test writes with Open and the app reads back; it sits in the
// program directory.
QString CalcFile() { return TestUtils::InProgramDir(QStringLiteral("Правила.zv.txt")); }
// The rules file under the title RuleFileTitle() gives: initTestCase copies it in and refused
// moves it away for one row.
QString RulesFile() { return TestUtils::InProgramDir(RuleFileTitle()); }

// The shares and amounts of the report's period rows, in order: "1/300 155,00".
QStringList Shares(const QStringList &lines)
{
    // A period row is a line that starts with six blanks and "<td>1/", and its amount is on the
    // next line. mid(10, size - 15) drops the 10-character "      <td>" prefix and the 5-character
    // "</td>" tail: "      <td>1/300</td>" has size 20, and mid(10, 5) gives "1/300".
    QStringList shares;
    // Stopping at size - 1 keeps lines.at(i + 1) in range, so a share on the last line is not
    // read.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).startsWith(QStringLiteral("      <td>1/")))
            shares << lines.at(i).mid(10, lines.at(i).size() - 15) + QLatin1Char(' ') +
                          lines.at(i + 1).mid(10, lines.at(i + 1).size() - 15);
    return shares;
}
} // namespace

// Drives the main form Form2 and the parameters dialog Form3 through AppWindows, while ModalDriver
// answers each modal window with the next queued action.
class TstAppRules : public QObject
{
    Q_OBJECT

    AppWindows m_app;

    void Open(const QStringList &lines)
    {
        // CalcFileName must be set before FormShow so the form loads this file. Ticking every
        // CheckListBox1 item afterwards puts all rows into the report.
        TestUtils::WriteBytes(CalcFile(), LStringList::Encode(lines));
        AppState.CalcFileName = CalcFile();
        m_app.Form2->FormShow(m_app.Form2.get());
        for (int k = 0; k < m_app.Form2->CheckListBox1->count(); ++k)
            m_app.Form2->CheckListBox1->item(k)->setCheckState(Qt::Checked);
    }
    QString Header() const
    {
        QStringList lines;
        // Reads the file back from disk, so the result shows what the form wrote. An empty file
        // gives an empty string through value(0).
        Lumrik->SL->LoadFromFile(lines, CalcFile());
        return lines.value(0);
    }
    // Answers the parameters dialog: the end date, for housing the rate mode and day; then "OK".
    ModalDriver::Action Params(const QString &end, int mode = -1, const QString &day = QString())
    {
        // Before anything changes, the action records what the dialog shows: the rule label, its
        // size and whether the rate combo is visible. A mode of -1 leaves ComboBox2 alone and a
        // null day leaves MaskEdit2 alone. Button2 is the dialog's "OK". A failing QVERIFY leaves
        // only this lambda.
        return [this, end, mode, day](QWidget *w) {
            auto *f = qobject_cast<TForm3 *>(w);
            QVERIFY(f);
            m_dialogRule = f->Label4->isVisible() ? f->Label4->text() : QString();
            m_dialogSize = f->size();
            m_rateShown = f->ComboBox2->isVisible();
            f->MaskEdit1->setText(end);
            if (mode >= 0)
                f->ComboBox2->setCurrentIndex(mode);
            if (!day.isNull())
                f->MaskEdit2->setText(day);
            f->Button2->click();
        };
    }
    // Presses "Сформировать" with the parameters and closes the viewer.
    void Report(const ModalDriver::Action &params)
    {
        // The answers are used in queue order: first the parameters dialog, then whatever window
        // comes second. That window is cancelled in every case, and m_report is filled only when
        // it is the viewer.
        m_app.Modal->Then(params);
        m_app.Modal->Then([this](QWidget *w) {
            // The viewer holds the document only while it is open.
            if (auto *viewer = qobject_cast<TWebBrowserForm *>(w))
                m_report = viewer->Text();
            ModalDriver::Cancel()(w);
        });
        m_app.Form2->Button1Click(m_app.Form2->Button1);
    }

    // The next three fields are filled by the latest Params action; init clears only m_report.
    QString m_dialogRule;
    QSize m_dialogSize;
    bool m_rateShown = false;
    QString m_report; // the document the viewer was given

private Q_SLOTS:
    void initTestCase()
    {
        // The data files are copied before m_app.Create().
        QFile::copy(Data + QStringLiteral("Zentavo.txt"), TestUtils::InProgramDir(QStringLiteral("Zentavo.txt")));
        QFile::copy(Data + RuleFileTitle(), RulesFile());
        m_app.Create();
    }
    void cleanupTestCase() { m_app.Destroy(); }
    void init()
    {
        m_app.Modal->Reset();
        m_report.clear();
        // A rate day typed by one test would otherwise carry over into the next test's dialog.
        m_app.Form3->MaskEdit2->clear();
    }
    // Checks that the windows each test expected were answered.
    void cleanup() { VerifyDialogsAnswered(*m_app.Modal); }

    void editorChoice()
    {
        Open({"1|руб.|300", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"});
        TForm2 *f = m_app.Form2.get();
        QCOMPARE(f->ComboBox1->count(), 4);
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Как в файле (1/N)"));
        QCOMPARE(f->ComboBox1->itemText(1), QStringLiteral("Квартплата и взносы на капремонт (ч. 14 ст. 155 ЖК РФ)"));
        QVERIFY(f->LabeledEdit6->isEnabled());
        // The choice is written at once, and the ticks stay.
        f->ComboBox1->setCurrentIndex(1);
        f->ComboBox1Change(f->ComboBox1);
        // Index 1 appends "|housing|end" to the three header fields, and going back to index 0
        // restores the plain header.
        QCOMPARE(Header(), QStringLiteral("1|руб.|300|housing|end"));
        QVERIFY(!f->LabeledEdit6->isEnabled());
        QCOMPARE(f->CheckListBox1->item(0)->checkState(), Qt::Checked);
        f->ComboBox1->setCurrentIndex(0);
        f->ComboBox1Change(f->ComboBox1);
        QCOMPARE(Header(), QStringLiteral("1|руб.|300"));
        QVERIFY(f->LabeledEdit6->isEnabled());
        // A file that names a rule opens with it.
        Open({"1|руб.|300|interest", "[Долг]"});
        // Index 3 matches the "interest" id in the header.
        QCOMPARE(f->ComboBox1->currentIndex(), 3);
        QVERIFY(!f->LabeledEdit6->isEnabled());
    }

    // The worked cases from "Сформировать": the rule from the file, the rate as the dialog sets it.
    void workedCases_data()
    {
        // Rows give the file's lines, the dialog's end date, rate mode and rate day, the expected
        // shares and the header the file holds afterwards.
        QTest::addColumn<QStringList>("calc");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("header"); // as the file keeps the choice afterwards: rewritten only when changed
        // Mode 0 (end day) leaves the header as written. The later rows show mode 1 adding
        // "|day|<date>" and mode 2 adding "|periods".
        QTest::newRow("housing, rate of the end day")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"} << "20.04.2019" << 0
            << QString() << QStringList{"1/300 155,00", "1/130 59,62"} << "1|руб.|300|housing";
        QTest::newRow("housing with the cap")
            << QStringList{"2|руб.|300|housing", "[ЖКУ]", "1|10.01.2024|5000,00|0,00|0,00|0",
                           "2|10.06.2024|0,00|5000,00|0,00|1"}
            << "10.06.2024" << 0 << QString() << QStringList{"1/300 95,00", "1/130 226,54"} << "2|руб.|300|housing";
        // 20.06.2019 had 7.5: 150.00 and 57.69
        QTest::newRow("housing, a chosen day")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"} << "20.04.2019" << 1
            << "20.06.2019" << QStringList{"1/300 150,00", "1/130 57,69"} << "1|руб.|300|housing|day|20.06.2019";
        // By periods: 8.5, 9.5, then 20 capped at 9.5 from 28.02.2022
        QTest::newRow("cap starting mid-period, by periods")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.12.2021|10000,00|0,00|0,00|0"} << "31.03.2022" << 2
            << QString() << QStringList{"1/300 99,17", "1/300 44,33", "1/300 34,83", "1/130 153,46"}
            << "1|руб.|300|housing|periods";
        QTest::newRow("thresholds inside a moratorium")
            << QStringList{"1|руб.|300|housing", "[ЖКУ]", "1|10.03.2020|10000,00|0,00|0,00|0"} << "31.01.2021" << 0
            << QString() << QStringList{"1/130 101,35"} << "1|руб.|300|housing";
        // Repaid in full on day 30, 31, 90 and 91 of delay.
        for (const auto &[day, shares] : {std::pair<const char *, QStringList>{"09.02.2019", {}},
                                          {"10.02.2019", {"1/300 2,58"}},
                                          {"10.04.2019", {"1/300 155,00"}},
                                          {"11.04.2019", {"1/300 155,00", "1/130 5,96"}}})
            QTest::newRow(qPrintable(QStringLiteral("repaid on %1").arg(day)))
                << QStringList{"2|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0",
                               QStringLiteral("2|%1|0,00|10000,00|0,00|1").arg(day)}
                << "20.04.2019" << 0 << QString() << shares << "2|руб.|300|housing";
        // Wages and interest pass mode -1 because the rate combo is shown only under housing.
        QTest::newRow("wages")
            << QStringList{"2|руб.|300|wages", "[Зарплата]", "1|15.09.2016|50000,00|0,00|0,00|0",
                           "2|15.11.2016|0,00|50000,00|0,00|1"}
            << "15.11.2016" << -1 << QString()
            << QStringList{"1/300 52,50", "1/300 233,33", "1/150 1466,67", "1/300 50000,00", "1/300 50000,00",
                           "1/150 50000,00"}
            << "2|руб.|300|wages";
        QTest::newRow("interest, from a leap year")
            << QStringList{"2|руб.|300|interest", "[Долг]", "1|20.12.2024|100000,00|0,00|0,00|0",
                           "2|10.01.2025|0,00|100000,00|0,00|1"}
            << "10.01.2025" << -1 << QString()
            << QStringList{"1/366 631,15", "1/365 575,34", "1/366 100000,00", "1/365 100000,00"} << "2|руб.|300|interest";
        QTest::newRow("interest, into a leap year")
            << QStringList{"2|руб.|300|interest", "[Долг]", "1|25.12.2023|100000,00|0,00|0,00|0",
                           "2|10.01.2024|0,00|100000,00|0,00|1"}
            << "10.01.2024" << -1 << QString()
            << QStringList{"1/365 263,01", "1/366 437,16", "1/365 100000,00", "1/366 100000,00"} << "2|руб.|300|interest";
    }
    void workedCases()
    {
        QFETCH(QStringList, calc);
        QFETCH(QString, end);
        QFETCH(int, mode);
        QFETCH(QString, day);
        // The choice is captured right after Open, before the dialog's answers can rewrite the
        // header.
        Open(calc);
        const TRuleChoice chosen = m_app.Form2->Calc.Rule;
        Report(Params(end, mode, day));
        // Two windows were seen: the parameters dialog and the viewer.
        QCOMPARE(m_app.Modal->Seen.size(), 2);
        QCOMPARE(m_dialogRule, RuleName(chosen.Id));
        // Under a rule the dialog is 320 wide, against 145 under the file's own rule
        // (fileRuleDialog).
        QCOMPARE(m_dialogSize, QSize(320, 161));
        QCOMPARE(m_rateShown, chosen.Id == TRuleId::Housing);
        QTEST(Shares(m_report.split(QStringLiteral("\r\n"))), "shares");
        QTEST(Header(), "header");
        // The same document as the computation run directly with the rule the file now names.
        TReportParams params;
        // The expected document is rebuilt from the header now on disk, so a rate mode written by
        // the dialog takes part too.
        Lumrik->DT->TestDate(end, params.EndDay);
        params.KindText = QStringLiteral("Пеня");
        TRuleSet rules;
        QString error;
        QVERIFY(LoadRules(RulesFile(), rules, error));
        // MakeRule resolves the rule the header names against the loaded rule set for the given
        // end day.
        QVERIFY(MakeRule(rules, ParseCalcLines({Header()}).Rule, params.EndDay, params.Rule, error));
        QCOMPARE(m_report, ReportText(BuildReport(AppState.Rates, m_app.Form2->Calc, {true}, params,
                                                  Lumrik->Form0WebAuthorSignature())));
    }

    // Under the file's own rule the dialog is today's, and so is the document.
    void fileRuleDialog()
    {
        // No rule in the header, so the dialog shows no rule label and no rate combo, and the
        // report has no "Доля" column.
        Open({"1|руб.|300", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"});
        Report(Params(QStringLiteral("20.04.2019")));
        QCOMPARE(m_dialogSize, QSize(145, 161));
        QCOMPARE(m_dialogRule, QString());
        QVERIFY(!m_rateShown);
        QCOMPARE(Header(), QStringLiteral("1|руб.|300"));
        QVERIFY(!m_report.contains(QStringLiteral("Доля")));
    }

    void refused_data()
    {
        QTest::addColumn<bool>("rulesFile");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        // The empty day row leaves MaskEdit2 as a blank mask, and the message quotes that blank
        // date.
        QTest::newRow("no rate day") << true << "" << QStringLiteral("Дата \"  .  .    \" записана неправильно!");
        // The message quotes the rules path with native separators.
        QTest::newRow("no rules file") << false << "01.03.2019"
                                       << QStringLiteral("Не найден файл правил расчета \"%1\"!")
                                              .arg(QDir::toNativeSeparators(RulesFile()));
    }
    void refused()
    {
        QFETCH(bool, rulesFile);
        QFETCH(QString, day);
        QFETCH(QString, message);
        // The rules file is hidden before Open and put back before any comparison, so a failing
        // check cannot leave it missing for later tests.
        if (!rulesFile)
            QVERIFY(QFile::rename(RulesFile(), RulesFile() + QStringLiteral(".away")));
        Open({"1|руб.|300|housing", "[ЖКУ]", "1|10.01.2019|10000,00|0,00|0,00|0"});
        // Mode 1 with the row's day, then "OK" on the message box that refuses the report.
        m_app.Modal->Then(Params(QStringLiteral("20.04.2019"), 1, day));
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_app.Form2->Button1Click(m_app.Form2->Button1);
        if (!rulesFile)
            QVERIFY(QFile::rename(RulesFile() + QStringLiteral(".away"), RulesFile()));
        QCOMPARE(m_app.Modal->Seen.size(), 2);
        // The second window is the message, and its text is shown when the check fails.
        QVERIFY2(m_app.Modal->Seen.last().contains(message), qPrintable(m_app.Modal->Seen.last()));
        // Nothing here fills m_report, so it stays as init cleared it.
        QVERIFY(m_report.isEmpty());
    }

    // Under a rule the "1 /" field is not used, so a blank one refuses nothing.
    void divisorNotUsed()
    {
        Open({"1|руб.|300|wages", "[З]", "1|15.09.2016|100,00|0,00|0,00|0"});
        // The "1 /" field is blanked under wages.
        m_app.Form2->LabeledEdit6->setText(QString());
        Report(Params(QStringLiteral("15.11.2016")));
        QCOMPARE(m_app.Modal->Seen.size(), 2);
        QVERIFY(!m_report.isEmpty());
    }

    // Under wages and interest the report names the amount itself; "Расчет:" shows it and comes
    // back as the user left it under another rule.
    void kindFixedByTheRule()
    {
        TForm3 *f = m_app.Form3.get();
        // Works on Form3 directly, with no dialog shown. The default TRuleChoice keeps the kind
        // combo free, so "Неустойка" is the user's own entry.
        f->SetRule(TRuleChoice());
        f->ComboBox1->setCurrentText(QStringLiteral("Неустойка"));
        for (const auto &[id, text] : {std::pair{TRuleId::Wages, "Компенсация"}, {TRuleId::Interest, "Проценты"}}) {
            f->SetRule(TRuleChoice{id, TRateMode::EndDay, 0});
            QCOMPARE(f->ComboBox1->currentText(), QString::fromUtf8(text));
            QVERIFY(!f->ComboBox1->isEnabled());
        }
        // Housing does not fix the kind, and the user's text returns.
        f->SetRule(TRuleChoice{TRuleId::Housing, TRateMode::EndDay, 0});
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Неустойка"));
        QVERIFY(f->ComboBox1->isEnabled());
        // The rule and the kind are reset so later tests start from the defaults.
        f->SetRule(TRuleChoice());
        f->ComboBox1->setCurrentIndex(0);
    }

    void rateDayPicker()
    {
        // MaskEdit2 is disabled in rate mode 0, and index 1 enables it together with the picker
        // button Button3.
        Open({"1|руб.|300|housing", "[ЖКУ]"});
        m_app.Form3->SetRule(m_app.Form2->Calc.Rule);
        QVERIFY(!m_app.Form3->MaskEdit2->isEnabled());
        m_app.Form3->ComboBox2->setCurrentIndex(1);
        QVERIFY(m_app.Form3->MaskEdit2->isEnabled() && m_app.Form3->Button3->isEnabled());
        // Clicks "OK" if the picker has one and closes it otherwise. The check that follows
        // expects the picker to leave today's date in MaskEdit2.
        m_app.Modal->Then([](QWidget *w) {
            if (!ModalDriver::Click(w, QStringLiteral("OK")))
                ModalDriver::Close(w);
        });
        m_app.Form3->Button3Click(m_app.Form3->Button3);
        QVERIFY(m_app.Modal->Seen.first().contains(QStringLiteral("Выберите дату, ставка на которую применяется:")));
        QCOMPARE(DateEditText(m_app.Form3->MaskEdit2), Lumrik->DT->Date(DateTimeNow));
        // Resets Form3's rule for the tests that follow.
        m_app.Form3->SetRule(TRuleChoice());
    }
};

ZENTAVO_TEST_MAIN(TstAppRules)
#include "tst_app_rules.moc"
