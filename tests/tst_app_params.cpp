// The parameters dialog and the report command of the editor, through the real windows.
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

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <memory>

// Drives the parameters dialog (TForm3) and Form2's report button through the windows held by
// m_app. Each dialog that opens modally is answered by the next action queued with
// m_app.Modal->Then, and the tests then check the dialogs recorded in Modal->Seen.
class TstAppParams : public QObject
{
    Q_OBJECT

    AppWindows m_app;

    // The sample calculation lives next to the program. initTestCase copies it there, and init
    // points AppState.CalcFileName at it before each test.
    QString CalcFile() const { return TestUtils::InProgramDir(QStringLiteral("Пример.zv.txt")); }

    // Answers the parameters dialog with an end date and presses "OK".
    static ModalDriver::Action Params(const QString &end, const QString &kind = QStringLiteral("Пеня"))
    {
        // The action runs later, when the dialog opens inside the call that shows it, so end and
        // kind are captured by value instead of referring to Params' arguments.
        return [end, kind](QWidget *w) {
            auto *f = qobject_cast<TForm3 *>(w);
            // A failed QVERIFY returns from this lambda, so no field is written on a window that
            // is not the parameters dialog.
            QVERIFY(f);
            f->MaskEdit1->setText(end);
            // The combo box is editable (see defaults), so setEditText can put in a kind that is
            // not among its two items.
            f->ComboBox1->setEditText(kind);
            // Button2 is the dialog's default button, the "OK" that accepts the typed values.
            f->Button2->click();
        };
    }

private Q_SLOTS:
    // QFile::copy does not overwrite an existing file, so copies left by an earlier run stay as
    // they are. Both files are in place before the windows are created.
    void initTestCase()
    {
        // The shipped rate table and sample calculation.
        QFile::copy(QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Zentavo.txt"),
                    TestUtils::InProgramDir(QStringLiteral("Zentavo.txt")));
        QFile::copy(QStringLiteral(ZENTAVO_SOURCE_DIR "/data/Пример.zv.txt"), CalcFile());
        m_app.Create();
    }
    void cleanupTestCase() { m_app.Destroy(); }
    void init()
    {
        // Drops the previous test's answers and records, then reloads the sample into Form2 by
        // calling its show handler. noKindTickedAsksForOne relies on this reload to find every
        // kind unticked after reportRefused ticked one.
        m_app.Modal->Reset();
        AppState.CalcFileName = CalcFile();
        m_app.Form2->FormShow(m_app.Form2.get());
    }
    // After every test, checks through the modal driver that the queued answers match the dialogs
    // that opened.
    void cleanup() { VerifyDialogsAnswered(*m_app.Modal); }

    void defaults()
    {
        TForm3 *f = m_app.Form3.get();
        QCOMPARE(f->windowTitle(), QStringLiteral("Параметры"));
        // The dialog has a fixed 145×161 size: equal minimum and maximum sizes keep the user from
        // resizing it.
        QCOMPARE(f->size(), QSize(145, 161));
        QCOMPARE(f->minimumSize(), f->maximumSize());
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("Пеня"));
        QCOMPARE(f->ComboBox1->count(), 2);
        QVERIFY(f->ComboBox1->isEditable());
        // The end date defaults to today. The expected text is built through Lumrik->DT->Date, so
        // the comparison follows the day the test runs.
        QCOMPARE(DateEditText(f->MaskEdit1), Lumrik->DT->Date(DateTimeNow));
        QVERIFY(f->CheckBox1->isChecked());
        QVERIFY(f->Button2->isDefault());
        QCOMPARE(f->Button1->geometry(), QRect(112, 64, 25, 25));
    }

    // The dialog is reused for every report: each showing stands at the same place, its client
    // area centred.
    void centredAtEveryShowing()
    {
        VerifyCentredAtEveryShowing(*m_app.Modal, *m_app.Form3);
    }

    void roundingExample()
    {
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        // BitBtn1 shows one message, answered by the queued "OK", so Seen then holds exactly its
        // text.
        m_app.Form3->BitBtn1Click(m_app.Form3->BitBtn1);
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        const QString text = m_app.Modal->Seen.first();
        QVERIFY2(text.startsWith(QStringLiteral("Округление")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("С округлением")));
        // Both the rounded amount and the unrounded 194,7546263 it came from must be shown,
        // written with a decimal comma.
        QVERIFY(text.contains(QStringLiteral("194,75 (194,7546263)")));
    }

    void pickerSetsTheEndDate()
    {
        // A date other than today goes in first, so the final check proves the picker wrote today
        // and the field did not just keep its old text.
        m_app.Form3->MaskEdit1->setText(QStringLiteral("01.01.2001"));
        m_app.Modal->Then([](QWidget *w) {
            // Click returns false when the window has no "OK" button; closing the window then
            // still ends the picker.
            if (!ModalDriver::Click(w, QStringLiteral("OK")))
                ModalDriver::Close(w);
        });
        m_app.Form3->Button1Click(m_app.Form3->Button1);
        QVERIFY(m_app.Modal->Seen.first().contains(QStringLiteral("Выберите конечную дату для вычисления:")));
        // The picker opens on today; confirming it without a click keeps today.
        QCOMPARE(DateEditText(m_app.Form3->MaskEdit1), Lumrik->DT->Date(DateTimeNow));
    }

    // Each row must stop the report before the viewer opens. Either the parameters dialog is
    // cancelled and no message follows, or the stated message is shown and answered.
    void reportRefused_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("parameters closed") << "31.12.2025" << "300" << true << QString();
        // An empty end date leaves the mask blank, and the message quotes it as "  .  .    ".
        QTest::newRow("untouched end date") << "" << "300" << false
                                            << QStringLiteral("Дата \"  .  .    \" записана неправильно!");
        QTest::newRow("divisor zero") << "31.12.2025" << "0" << false
                                      << QStringLiteral("Делитель коэффициента \"1 /\" не может быть равен нулю!");
        // A blank divisor is refused with the same message as 0.
        QTest::newRow("divisor blank") << "31.12.2025" << "" << false
                                       << QStringLiteral("Делитель коэффициента \"1 /\" не может быть равен нулю!");
    }
    void reportRefused()
    {
        QFETCH(QString, end);
        QFETCH(QString, divisor);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        // Ticking the first kind gets past the check for an empty selection, so the refusal comes
        // from the end date or the divisor.
        m_app.Form2->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        m_app.Form2->LabeledEdit6->setText(divisor);
        m_app.Modal->Then(cancel ? ModalDriver::Cancel() : Params(end));
        // The OK answer is queued only when a message is expected; otherwise cleanup would find an
        // answer left unused.
        if (!message.isEmpty())
            m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_app.Form2->Button1Click(m_app.Form2->Button1);
        // No viewer follows.
        QCOMPARE(m_app.Modal->Seen.size(), message.isEmpty() ? 1 : 2);
        // The message is the last dialog seen, after the parameters dialog.
        if (!message.isEmpty())
            QVERIFY2(m_app.Modal->Seen.last().contains(message), qPrintable(m_app.Modal->Seen.last()));
    }

    // With no kind ticked the user is told before the parameters dialog, and nothing more opens.
    void noKindTickedAsksForOne()
    {
        // The reload in init leaves every kind unticked, so the message must appear without any
        // change made here.
        for (int k = 0; k < m_app.Form2->CheckListBox1->count(); ++k)
            QCOMPARE(m_app.Form2->CheckListBox1->item(k)->checkState(), Qt::Unchecked);
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_app.Form2->Button1Click(m_app.Form2->Button1);
        QCOMPARE(m_app.Modal->Seen.size(), 1);
        QVERIFY2(m_app.Modal->Seen.first().contains(
                     QStringLiteral("Отметьте виды выплат, которые нужно включить в расчет!")),
                 qPrintable(m_app.Modal->Seen.first()));
        // Had the parameters dialog opened first, its text would be the first one seen.
        QVERIFY(!m_app.Modal->Seen.first().contains(QStringLiteral("Параметры")));
    }

    // Legal but huge numbers are refused with a message naming them, before any report.
    void overflowingNumbersRefused()
    {
        const QVector<TZV> saved = AppState.Rates;
        // 1e308 is a legal double, so it passes parsing and must be caught as too large before any
        // report is built.
        AppState.Rates = ParseRateLines({QStringLiteral("01.01.2024 16"), QStringLiteral("01.06.2025 1e308")});
        m_app.Form2->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        m_app.Form2->LabeledEdit6->setText(QStringLiteral("300"));
        m_app.Modal->Then(Params(QStringLiteral("31.12.2025")));
        m_app.Modal->Then(ModalDriver::Press(QStringLiteral("OK")));
        m_app.Form2->Button1Click(m_app.Form2->Button1);
        // The saved table is put back before any check, since a failing QCOMPARE returns at once
        // and would leave the huge rate in place for later tests.
        AppState.Rates = saved;
        // Two dialogs are expected: the parameters dialog and then the refusal, with no viewer.
        QCOMPARE(m_app.Modal->Seen.size(), 2);
        QVERIFY2(m_app.Modal->Seen.last().contains(QStringLiteral("Ставка \"1e308\" от 01.06.2025 слишком велика")),
                 qPrintable(m_app.Modal->Seen.last()));
    }

    void reportShownInTheViewer()
    {
        m_app.Form2->CheckListBox1->item(0)->setCheckState(Qt::Checked);
        m_app.Form2->LabeledEdit6->setText(QStringLiteral("150"));
        m_app.Form3->CheckBox1->setChecked(true);
        QString shown;
        QString document;
        m_app.Modal->Then(Params(QStringLiteral("31.12.2025"), QStringLiteral("Компенсация")));
        // The lambda runs inside Button1Click while shown and document are still in scope, so it
        // can fill them by reference.
        m_app.Modal->Then([&shown, &document](QWidget *w) {
            // The viewer lays its text out just after it appears.
            if (auto *b = w->findChild<QTextBrowser *>()) {
                // Waits up to 5 seconds for the laid-out text to appear before reading it.
                QVERIFY(QTest::qWaitFor([b]() { return !b->toPlainText().isEmpty(); }, 5000));
                shown = b->toPlainText();
            }
            // Text() gives the viewer's whole document, whereas shown holds only the text the
            // browser displays.
            if (auto *viewer = qobject_cast<TWebBrowserForm *>(w))
                document = viewer->Text();
            ModalDriver::Close(w);
        });
        m_app.Form2->Button1Click(m_app.Form2->Button1);
        QCOMPARE(m_app.Modal->Seen.size(), 2);
        QVERIFY(m_app.Modal->Seen.last().startsWith(QStringLiteral("Zentavo")));
        // The viewer had the whole document: only the ticked kind, with the typed wording, and the
        // signature last.
        QVERIFY(document.contains(QStringLiteral("Квартплата")));
        QVERIFY(!document.contains(QStringLiteral("Капремонт")));
        // The substring without its first letter matches the typed kind whether or not it begins
        // with a capital, and whatever its ending.
        QVERIFY(document.contains(QStringLiteral("омпенсац")));
        QVERIFY(document.endsWith(QStringLiteral("</div>\r\n")));
        QVERIFY(shown.contains(QStringLiteral("Квартплата")));
        // The same report again equals the computation run directly on the file and the editor's fields.
        TReportParams params;
        // Uses the same end date, kind and divisor 150 as were typed into the parameters dialog
        // and LabeledEdit6.
        Lumrik->DT->TestDate(QStringLiteral("31.12.2025"), params.EndDay);
        params.KindText = QStringLiteral("Компенсация");
        params.Divisor = 150;
        // Built from the same rates, Form2's calculation and the signature, the report must equal
        // the viewer's document exactly, so the window path adds nothing of its own.
        QCOMPARE(document, ReportText(BuildReport(AppState.Rates, m_app.Form2->Calc, {true, false}, params,
                                                  Lumrik->Form0WebAuthorSignature())));
    }
};

ZENTAVO_TEST_MAIN(TstAppParams)
#include "tst_app_params.moc"
