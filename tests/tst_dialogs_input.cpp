/*
 * Tests the text-input dialogs Form02InputText and Form02Input. Before each call a one-shot modal
 * hook is armed; inside it the test types into the numbered FormMaskEdit fields, presses a button,
 * and the returned text or output list is then compared. Field finds field k by object name, so
 * numbering starts at 1, and loops that count fields stop at the first missing number. The layout
 * tests record geometry inside the hook and then close the window, because the sizes can only be
 * read while it is shown. The mask tests call LDialogKit::QtInputMask directly and then check a
 * masked field end to end.
 */
#include "tst_dialogs_util.h"

#include "LDialogKit.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Returns null when there is no field k, which callers use to count the fields.
QLineEdit *Field(QWidget *dlg, int k) { return dlg->findChild<QLineEdit *>(QStringLiteral("FormMaskEdit%1").arg(k)); }

// Types into the fields of the next dialog, then presses a button.
void FillAndPress(const QStringList &texts, const QString &press)
{
    // Field k+1 receives texts[k], and an empty QString leaves that field empty.
    TestUtils::OnNextModal([texts, press](QWidget *w) {
        for (int k = 0; k < texts.size(); ++k)
            Field(w, k + 1)->setText(texts[k]);
        DlgTest::Button(w, press)->click();
    });
}

} // namespace

class TstDialogsInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void trimmedAnswer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        // Trimming touches only the ends, so inner runs of blanks survive.
        QTest::newRow("blanks around") << "  abc  " << "abc";
        QTest::newRow("inner blanks kept") << " a  b " << "a  b";
        // The tab, the control character \x01 and the trailing space are all trimmed together.
        QTest::newRow("tabs and controls") << QStringLiteral("\tРасчет\x01 ") << "Расчет";
        // Only characters up to the blank count as blanks; a no-break space stays.
        QTest::newRow("no-break space") << QStringLiteral("\u00A0x") << QStringLiteral("\u00A0x");
    }
    void trimmedAnswer()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        FillAndPress({typed}, QStringLiteral("OK"));
        // A prompt is given so the default prompt is not used. Title, initial text and mask stay
        // empty.
        QCOMPARE(Lumrik->Form02InputText(QString(), QStringLiteral("Введите новый вид выплаты:"), QString(), QString()),
                 answer);
    }

    void initialTextAndDefaultPrompt()
    {
        auto seen = std::make_shared<QStringList>();
        // hasFocus is stored through QString::number of a bool, so focus shows as "1" in the
        // expected list.
        TestUtils::OnNextModal([seen](QWidget *w) {
            *seen << w->windowTitle() << w->findChild<TWrapLabel *>(QStringLiteral("FormLabel1"))->Text()
                  << Field(w, 1)->text() << QString::number(Field(w, 1)->hasFocus());
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QCOMPARE(Lumrik->Form02InputText(QStringLiteral("+ввод числа"), QString(), QStringLiteral("Пример"), QString()),
                 QStringLiteral("Пример"));
        // An empty prompt falls back to the default label text. A caption starting with "+" gets
        // the program name and a colon in place of the "+". The initial text fills the field, the
        // field holds focus, and OK returns that text unchanged.
        QCOMPARE(*seen, (QStringList{"Zentavo: ввод числа", "Введите текст:", "Пример", "1"}));
    }

    // A field of blanks counts as empty. OK then shows a message box instead of closing, the typed
    // blanks stay in the field, and Отмена ends the dialog with an empty answer.
    void blankRefusedThenCancelled()
    {
        auto message = std::make_shared<QString>();
        auto stayedOpen = std::make_shared<bool>(false);
        auto kept = std::make_shared<QString>();
        TestUtils::OnNextModal([message, stayedOpen, kept](QWidget *w) {
            Field(w, 1)->setText(QStringLiteral("   "));
            // Armed before OK is clicked, so it catches the box that OK opens. Closing the box
            // hands control back to the outer hook, which then finds the input dialog still open.
            TestUtils::OnNextModal([message](QWidget *box) {
                if (auto *mb = qobject_cast<QMessageBox *>(box))
                    *message = mb->text();
                box->close();
            });
            DlgTest::Button(w, QStringLiteral("OK"))->click();
            *stayedOpen = w->isVisible();
            *kept = Field(w, 1)->text();
            DlgTest::Button(w, QStringLiteral("Отмена"))->click();
        });
        QCOMPARE(Lumrik->Form02InputText(QString(), QString(), QString(), QString()), QString());
        QCOMPARE(*message, QStringLiteral("Пожалуйста, введите требуемые данные!"));
        QVERIFY(*stayedOpen);
        QCOMPARE(*kept, QStringLiteral("   "));
    }

    // Closing through the window's close box must empty the output list, dropping both its old
    // content and the typed text.
    void closeBoxAnswersNothing()
    {
        TestUtils::OnNextModal([](QWidget *w) {
            Field(w, 1)->setText(QStringLiteral("текст"));
            w->close();
        });
        QStringList out{QStringLiteral("старое")};
        Lumrik->Form02Input(QString(), {QStringLiteral("А:")}, {}, {}, {}, out);
        QVERIFY(out.isEmpty());
    }

    void oneFilledRowIsEnough()
    {
        // One filled row passes the non-empty check. The empty first row comes back as an empty
        // string in its place, and the second is trimmed.
        FillAndPress({QString(), QStringLiteral(" второе ")}, QStringLiteral("OK"));
        QStringList out;
        Lumrik->Form02Input(QString(), {QStringLiteral("Первое:"), QStringLiteral("Второе:")}, {}, {}, {}, out);
        QCOMPARE(out, (QStringList{QString(), QStringLiteral("второе")}));
    }

    // Rows: the longest of the label, text and mask arrays; the third field starts empty.
    void rowsFromLongestArray()
    {
        auto fields = std::make_shared<QStringList>();
        TestUtils::OnNextModal([fields](QWidget *w) {
            // Counts fields by probing FormMaskEdit1, 2 and so on until one is missing.
            for (int k = 1; Field(w, k); ++k)
                *fields << Field(w, k)->text();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QStringList out;
        // Three labels and two texts: the row count follows the labels, and the third field starts
        // empty, so it returns "".
        Lumrik->Form02Input(QString(), {"А:", "Б:", "В:"}, {"1", "2"}, {}, {}, out);
        QCOMPARE(*fields, (QStringList{"1", "2", ""}));
        QCOMPARE(out, (QStringList{"1", "2", ""}));
    }

    void passwordField()
    {
        auto mode = std::make_shared<int>(-1);
        TestUtils::OnNextModal([mode](QWidget *w) {
            *mode = Field(w, 1)->echoMode();
            Field(w, 1)->setText(QStringLiteral("тайна"));
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QCOMPARE(Lumrik->Form02InputText(QString(), QString(), QString(), QString(), QLatin1Char('*')),
                 QStringLiteral("тайна"));
        QCOMPARE(*mode, int(QLineEdit::Password));
    }

    void layout()
    {
        struct Geo {
            QSize client;
            QRect field1, ok, cancel;
            int label1 = 0;
        };
        // Runs the dialog once per call and returns its geometry, so the same layout can be
        // measured with and without a row-button array.
        auto run = [](const QVector<TNotifyEvent> &clicks) {
            auto g = std::make_shared<Geo>();
            TestUtils::OnNextModal([g](QWidget *w) {
                g->client = w->size();
                g->field1 = Field(w, 1)->geometry();
                g->label1 = w->findChild<TWrapLabel *>(QStringLiteral("FormLabel1"))->width();
                g->ok = w->findChild<QPushButton *>(QStringLiteral("ButtonOK"))->geometry();
                g->cancel = w->findChild<QPushButton *>(QStringLiteral("ButtonCancel"))->geometry();
                w->close();
            });
            QStringList out;
            Lumrik->Form02Input(QString(), {QStringLiteral("Коротко:")}, {}, {}, {}, {}, clicks, out, 1);
            return g;
        };
        auto plain = run({});
        // A short prompt keeps the field at the minimum width of 200.
        QVERIFY(plain->label1 < 200);
        // The field starts at x 8 and is 200 wide. With 8 on each side, the window is 8 + 200 + 8
        // = 216.
        QCOMPARE(plain->field1, QRect(8, plain->field1.y(), 200, plain->field1.height()));
        QCOMPARE(plain->client.width(), 216);
        // The buttons sit 4 pixels either side of the centre 108: Cancel starts at 112, and an
        // 80-wide OK starts at 108 - 80 - 4 = 24.
        QCOMPARE(plain->ok.x(), 216 / 2 - plain->ok.width() - 4);
        QCOMPARE(plain->cancel.x(), 216 / 2 + 4);
        // Row 1: label at 8, field at 8 + label height + 8; the buttons 33 below the field's top.
        QCOMPARE(plain->ok.y(), plain->field1.y() + 33);
        // Cancel's bottom plus 8 pixels of margin sets the window height.
        QCOMPARE(plain->client.height(), plain->cancel.bottom() + 1 + 8);

        // A row-button array widens the window by 83 even when its handler is absent.
        auto withButtons = run({TNotifyEvent()});
        QCOMPARE(withButtons->client.width() - plain->client.width(), 83);
    }

    void longPromptWidens()
    {
        auto width = std::make_shared<QPair<int, int>>();
        TestUtils::OnNextModal([width](QWidget *w) {
            *width = {w->findChild<TWrapLabel *>(QStringLiteral("FormLabel1"))->width(), Field(w, 1)->width()};
            w->close();
        });
        Lumrik->Form02InputText(QString(), QStringLiteral("Очень длинная подсказка к полю ").repeated(8), QString(),
                                QString());
        QVERIFY(width->first > 600 && width->first <= 700);
        QCOMPARE(width->second, width->first);
    }

    // A row button runs its handler, which finds the field through the dialog's i1.
    void rowButtonHandler()
    {
        auto visible = std::make_shared<QList<bool>>();
        TestUtils::OnNextModal([visible](QWidget *w) {
            for (int k = 1; k <= 2; ++k)
                *visible << w->findChild<QPushButton *>(QStringLiteral("FormButton%1").arg(k))->isVisible();
            // Clicking FormButton2 runs fill inside the dialog. The output then shows that it
            // wrote into the second field.
            w->findChild<QPushButton *>(QStringLiteral("FormButton2"))->click();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        TNotifyEvent fill = [](QObject *sender) {
            TFormL *form = TFormL::OwnerOf(sender);
            Field(form, form->i1)->setText(QStringLiteral("из кнопки"));
        };
        QStringList out;
        Lumrik->Form02Input(QString(), {"А:", "Б:"}, {}, {}, {}, {"", "Обзор..."}, {TNotifyEvent(), fill}, out, 2);
        QCOMPARE(*visible, (QList<bool>{false, true}));
        QCOMPARE(out, (QStringList{"", "из кнопки"}));
    }

    void editMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qt");
        QTest::newRow("none") << "" << "";
        // The library's 0 is a required digit and 9 an optional one: the other way round in Qt.
        QTest::newRow("date") << "!00.00.0000;1;_" << "99.99.9999;_";
        // Here 9 turns into 0, and the mask's own blank character, a space, is carried over.
        QTest::newRow("optional digits") << "999;0; " << "000; ";
        // L and l become A and a with the case markers kept, and a mask without its own blank
        // character gets ";_" appended.
        QTest::newRow("letters, case") << ">LL<ll" << ">AA<aa;_";
        // N has a meaning in Qt masks, so it is escaped with a backslash to stay literal.
        QTest::newRow("qt meta as literal") << "0-N" << "9-\\N;_";
        QTest::newRow("escaped literal") << "\\0 0" << "\\0 9;_";
        // "<>" switches case conversion off and becomes Qt's "!", while c and C become x and X.
        QTest::newRow("case off") << "<>cC" << "!xX;_";
    }
    void editMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qt);
        QCOMPARE(LDialogKit::QtInputMask(mask), qt);
    }

    void maskedFieldKeepsPositions()
    {
        // Typing 0501 from position 0 fills the day and the month. The dots stay in place and the
        // unfilled year returns empty, giving "05.01.".
        TestUtils::OnNextModal([](QWidget *w) {
            QLineEdit *e = Field(w, 1);
            e->setCursorPosition(0);
            QTest::keyClicks(e, QStringLiteral("0501"));
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QCOMPARE(Lumrik->Form02InputText(QString(), QString(), QString(), QStringLiteral("00.00.0000;1;_")),
                 QStringLiteral("05.01."));
    }
};

ZENTAVO_TEST_MAIN(TstDialogsInput)
#include "tst_dialogs_input.moc"
