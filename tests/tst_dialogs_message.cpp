/*
 * Tests the message dialog Form01Message and its Conf, Error and Info wrappers, the caption rule,
 * the remembered-answer setting and several other boxes. PeekAndPress arms a one-shot hook that
 * records the next dialog's title, its button captions sorted left to right, label geometry and
 * text, icon presence and size. It then presses a named button, or closes the window when the name
 * is empty. Each test reads the snapshot after the call returns. Results follow the position of
 * the pressed button among the shown buttons, with 0 for the close box.
 */
#include "tst_dialogs_util.h"

#include "LDateTime.h"
#include "LDialogKit.h"
#include "LNumber.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Filled inside the hook. buttonTop keeps the y of the last sorted button, which is enough because
// the buttons share one row.
struct Seen {
    QString title;
    QStringList buttons; // captions left to right
    QRect label;
    QSize client;
    int buttonTop = -1;
    bool icon = false;
    QString text;
};

// Records what the next dialog shows, then presses the button with `press` (or the close box when empty).
std::shared_ptr<Seen> PeekAndPress(const QString &press)
{
    auto seen = std::make_shared<Seen>();
    TestUtils::OnNextModal([seen, press](QWidget *w) {
        seen->title = w->windowTitle();
        seen->client = w->size();
        QList<QPushButton *> buttons = w->findChildren<QPushButton *>();
        // findChildren does not return the buttons by position, so they are sorted by x before
        // their captions are recorded.
        std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        for (QPushButton *b : buttons) {
            seen->buttons << b->text();
            seen->buttonTop = b->y();
        }
        if (auto *l = w->findChild<TWrapLabel *>(QStringLiteral("Label"))) {
            seen->label = l->geometry();
            seen->text = l->Text();
        }
        // Icon presence is judged only by whether a QLabel named Image exists.
        seen->icon = w->findChild<QLabel *>(QStringLiteral("Image")) != nullptr;
        if (press.isEmpty())
            w->close();
        else if (QAbstractButton *b = DlgTest::Button(w, press))
            b->click();
    });
    return seen;
}

} // namespace

class TstDialogsMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Calls Form01Button(0) before every test, so each one starts from the same stored button
    // state.
    void init() { Lumrik->Form01Button(0); }

    void buttonsAndResults_data()
    {
        QTest::addColumn<QString>("b1");
        QTest::addColumn<QString>("b2");
        QTest::addColumn<QString>("b3");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("result");
        // Empty captions are dropped and the remaining buttons close ranks, so the result is a
        // position among the shown buttons. In "gap closed", В is second and pressing it returns
        // 2. With no captions at all, a single OK appears.
        QTest::newRow("only third becomes first") << "" << "" << "Дальше" << "Дальше" << QStringList{"Дальше"} << 1;
        QTest::newRow("all empty gives OK") << "" << "" << "" << "OK" << QStringList{"OK"} << 1;
        QTest::newRow("second button") << "OK" << "Ошибки" << "" << "Ошибки" << QStringList{"OK", "Ошибки"} << 2;
        // Closing the window rather than pressing a button returns 0.
        QTest::newRow("close box") << "OK" << "Ошибки" << "" << "" << QStringList{"OK", "Ошибки"} << 0;
        QTest::newRow("gap closed") << "А" << "" << "В" << "В" << QStringList{"А", "В"} << 2;
        QTest::newRow("third button") << "А" << "Б" << "В" << "В" << QStringList{"А", "Б", "В"} << 3;
        QTest::newRow("first of three") << "А" << "Б" << "В" << "А" << QStringList{"А", "Б", "В"} << 1;
    }
    void buttonsAndResults()
    {
        QFETCH(QString, b1);
        QFETCH(QString, b2);
        QFETCH(QString, b3);
        QFETCH(QString, press);
        QFETCH(QStringList, shown);
        QFETCH(int, result);
        auto seen = PeekAndPress(press);
        QCOMPARE(int(Lumrik->Form01Message(QString(), QStringLiteral("Текст"), b1, b2, b3, mtWarning, QString())),
                 result);
        QCOMPARE(seen->buttons, shown);
        QCOMPARE(seen->title, QStringLiteral("Zentavo"));
    }

    void wrappers_data()
    {
        QTest::addColumn<int>("kind"); // 0 conf, 1 error, 2 info
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        // Conf shows Да and Нет, returning 1 and 2. Error and Info show a single OK.
        QTest::newRow("conf yes") << 0 << "Да" << 1;
        QTest::newRow("conf no") << 0 << "Нет" << 2;
        QTest::newRow("conf closed") << 0 << "" << 0;
        QTest::newRow("error ok") << 1 << "OK" << 1;
        QTest::newRow("error closed") << 1 << "" << 0;
        QTest::newRow("info ok") << 2 << "OK" << 1;
    }
    void wrappers()
    {
        QFETCH(int, kind);
        QFETCH(QString, press);
        QFETCH(int, result);
        auto seen = PeekAndPress(press);
        const QString cap = QStringLiteral("+проверка");
        const QString sms = QStringLiteral("Вы действительно хотите удалить данную строку?");
        // All three wrappers must turn the "+" caption into the prefixed title, put the message on
        // the Label and show an icon.
        const int got = kind == 0   ? Lumrik->Form01MessageConf(cap, sms)
                        : kind == 1 ? Lumrik->Form01MessageError(cap, sms)
                                    : Lumrik->Form01MessageInfo(cap, sms);
        QCOMPARE(got, result);
        QCOMPARE(seen->title, QStringLiteral("Zentavo: проверка"));
        QCOMPARE(seen->text, sms);
        QVERIFY(seen->icon);
    }

    void escapeDoesNothing()
    {
        auto stillOpen = std::make_shared<bool>(false);
        TestUtils::OnNextModal([stillOpen](QWidget *w) {
            // Escape must not close a message dialog. processEvents lets any queued close take
            // effect before isVisible is read.
            QTest::keyClick(w, Qt::Key_Escape);
            QApplication::processEvents();
            *stillOpen = w->isVisible();
            DlgTest::Button(w, QStringLiteral("Нет"))->click();
        });
        QCOMPARE(int(Lumrik->Form01MessageConf(QString(), QStringLiteral("Удалить?"))), 2);
        QVERIFY(*stillOpen);
    }

    void enterPressesFirst()
    {
        // Return activates the first button, Да, which gives 1.
        TestUtils::OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); });
        QCOMPARE(int(Lumrik->Form01MessageConf(QString(), QStringLiteral("Удалить?"))), 1);
    }

    void caption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        // Only a leading "+" is replaced. An empty caption gives the bare program name, and any
        // other text, including a "+" inside it, is used as it is.
        QTest::newRow("empty") << "" << "Zentavo";
        QTest::newRow("plus") << "+ввод числа" << "Zentavo: ввод числа";
        QTest::newRow("plain") << "Ввод даты" << "Ввод даты";
        QTest::newRow("plus inside") << "а+б" << "а+б";
    }
    void caption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QCOMPARE(Lumrik->Form0Caption(caption), title);
    }

    void layout_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sms");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("labelLeft");
        const QString longText = QStringLiteral("Длинное сообщение, которое не помещается в одну строку. ").repeated(6);
        // 48 + 600 + 8 = 656 at most; a wrapped line falls short of 600 by less than one word.
        QTest::newRow("one word") << int(mtError) << "Ошибка" << 256 << 256 << 48;
        QTest::newRow("long wraps") << int(mtError) << longText << 600 << 656 << 48;
        // Without an icon the label starts at 8 instead of 48, so both bounds drop by 40: 8 + 600
        // + 8 = 616.
        QTest::newRow("long custom") << int(mtCustom) << longText << 560 << 616 << 8;
        QTest::newRow("one word custom") << int(mtCustom) << "Да" << 256 << 256 << 8;
    }
    void layout()
    {
        QFETCH(int, type);
        QFETCH(QString, sms);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        QFETCH(int, labelLeft);
        auto seen = PeekAndPress(QStringLiteral("OK"));
        Lumrik->Form01Message(QString(), sms, QStringLiteral("OK"), QString(), QString(), TMsgDlgType(type), QString());
        QVERIFY2(seen->client.width() >= minWidth && seen->client.width() <= maxWidth,
                 qPrintable(QString::number(seen->client.width())));
        QCOMPARE(seen->label.x(), labelLeft);
        QVERIFY(seen->label.width() <= 600);
        QCOMPARE(seen->icon, type != mtCustom);
        // A text over 100 characters must wrap to more than two lines of the application font.
        if (sms.size() > 100)
            QVERIFY(seen->label.height() > 2 * QFontMetrics(QApplication::font()).height());
    }

    void buttonsClearTheIcon()
    {
        auto seen = PeekAndPress(QStringLiteral("OK"));
        Lumrik->Form01MessageInfo(QString(), QStringLiteral("Одна строка"));
        // With an icon, the button row starts at 48 even for one line of text.
        QCOMPARE(seen->buttonTop, 48);
        // Without an icon the buttons follow the text directly.
        seen = PeekAndPress(QStringLiteral("OK"));
        Lumrik->Form01Message(QString(), QStringLiteral("Одна строка"), "OK", "", "", mtCustom, "");
        // A label spanning y 8 to 27, for example, puts the buttons at 27 + 1 + 8 = 36.
        QCOMPARE(seen->buttonTop, seen->label.bottom() + 1 + 8);
        QVERIFY(seen->buttonTop < 48);
    }

    // Three buttons must stand 8 apart on one row, centred to within 2 pixels to allow for an odd
    // leftover width, with 8 pixels below them.
    void rowOfButtonsCentred()
    {
        auto geo = std::make_shared<QList<QRect>>();
        auto width = std::make_shared<int>(0), height = std::make_shared<int>(0);
        TestUtils::OnNextModal([geo, width, height](QWidget *w) {
            *width = w->width();
            *height = w->height();
            for (const char *n : {"Button1", "Button2", "Button3"})
                *geo << w->findChild<QPushButton *>(QLatin1String(n))->geometry();
            w->close();
        });
        Lumrik->Form01Message(QString(), QStringLiteral("Три"), "А", "Б", "В", mtWarning, QString());
        QCOMPARE(geo->size(), 3);
        QCOMPARE(geo->at(1).x(), geo->at(0).right() + 1 + 8);
        QCOMPARE(geo->at(2).x(), geo->at(1).right() + 1 + 8);
        QCOMPARE(geo->at(0).y(), geo->at(2).y());
        const int leftGap = geo->at(0).x(), rightGap = *width - geo->at(2).right() - 1;
        QVERIFY2(qAbs(leftGap - rightGap) <= 2, qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
        QCOMPARE(*height - geo->at(0).bottom() - 1, 8);
    }

    // Tab stops line up columns whatever the text before the tab.
    void tabsExpanded()
    {
        TWrapLabel a, b;
        a.SetText(QStringLiteral("1\tX"));
        b.SetText(QStringLiteral("1234\tX"));
        a.AutoSize(600);
        b.AutoSize(600);
        // "1" and "1234" both end before the same tab stop, so both labels come out equally wide.
        QCOMPARE(a.width(), b.width());
        TWrapLabel plain;
        plain.SetText(QStringLiteral("1234 X"));
        plain.AutoSize(600);
        // A tab expands to more than the width of a single space.
        QVERIFY(a.width() > plain.width());
        TWrapLabel two;
        two.SetText(QStringLiteral("С округлением\tБез округления\r\n47,15\t\t47,1476204"));
        two.AutoSize(600);
        // The \r\n makes exactly two lines, and the double tab on the second line does not add a
        // third, so the height doubles.
        QCOMPARE(two.height(), 2 * a.height());
    }

    void rememberedAnswer()
    {
        const QString box = QStringLiteral("Больше не спрашивать");
        TestUtils::OnNextModal([](QWidget *w) {
            // Ticking the check box and pressing Нет stores 2 as the remembered answer.
            w->findChild<QCheckBox *>(QStringLiteral("CheckBox"))->setChecked(true);
            DlgTest::Button(w, QStringLiteral("Нет"))->click();
        });
        QCOMPARE(int(Lumrik->Form01MessageConf(QString(), QStringLiteral("Удалить?"), box)), 2);
        QCOMPARE(int(Lumrik->Form01ButtonValue()), 2);
        {
            DlgTest::ModalWatcher watcher;
            // While 2 is stored, any call that passes a check-box text returns 2 at once, even an
            // Error call with other text, and ModalWatcher sees no window open.
            QCOMPARE(int(Lumrik->Form01MessageError(QString(), QStringLiteral("Другой текст"), QStringLiteral("x"))), 2);
            QCOMPARE(watcher.shown, 0);
            // Without a check box the dialog is shown as usual.
            QCOMPARE(int(Lumrik->Form01MessageConf(QString(), QStringLiteral("Удалить?"))), 0);
            QCOMPARE(watcher.shown, 1);
        }
    }

    void untickedRemembersNothing()
    {
        auto seen = PeekAndPress(QStringLiteral("Да"));
        // Pressing Да with the box unticked returns 1 but leaves the stored value at 0. The 48
        // below is the button row's top when there is no check box.
        QCOMPARE(int(Lumrik->Form01MessageConf(QString(), QStringLiteral("?"), QStringLiteral("Запомнить"))), 1);
        QCOMPARE(int(Lumrik->Form01ButtonValue()), 0);
        // The check box sits between text and buttons.
        QVERIFY(seen->buttonTop > 48);
    }

    void outOfRangeStoredValueIgnored()
    {
        // Stored values outside the accepted range read back as 0, and both 300 and -1 are
        // rejected.
        Lumrik->RegistryProgWrite(QStringLiteral("Form01ButtonValue"), 300);
        QCOMPARE(int(Lumrik->Form01ButtonValue()), 0);
        Lumrik->RegistryProgWrite(QStringLiteral("Form01ButtonValue"), -1);
        QCOMPARE(int(Lumrik->Form01ButtonValue()), 0);
    }

    void messageBoxS_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty caption") << "" << "Zentavo";
        QTest::newRow("own caption") << "Заголовок" << "Заголовок";
    }
    void messageBoxS()
    {
        QFETCH(QString, caption);
        QFETCH(QString, title);
        auto got = std::make_shared<QStringList>();
        // MessageBoxS must open a QMessageBox with exactly one button, and an empty caption falls
        // back to the default title.
        TestUtils::OnNextModal([got](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box)
                *got << box->windowTitle() << box->text() << QString::number(box->buttons().size());
            w->close();
        });
        Lumrik->MessageBoxS(caption, QStringLiteral("Сообщение"));
        QCOMPARE(*got, (QStringList{title, QStringLiteral("Сообщение"), QStringLiteral("1")}));
    }

    void dateErrorGoesThroughMessageDialog()
    {
        auto seen = PeekAndPress(QStringLiteral("OK"));
        // An impossible date makes TestDateMsg return false and report through the message dialog.
        // The message quotes the date and the title is "Ввод даты".
        QVERIFY(!Lumrik->DT->TestDateMsg(QStringLiteral("32.13.2020")));
        QCOMPARE(seen->title, QStringLiteral("Ввод даты"));
        QVERIFY(seen->text.contains(QStringLiteral("32.13.2020")));
        QVERIFY(seen->icon);
    }

    // The platform's own dialogs (open file, print) speak Russian.
    void qtTranslationsLoaded()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Открыть"));
    }

    void convertErrorIsPlainCriticalBox()
    {
        // ConvertError must show a QMessageBox with the Critical icon. The -1 start value shows
        // when no such box appeared.
        auto icon = std::make_shared<int>(-1);
        TestUtils::OnNextModal([icon](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                *icon = box->icon();
            w->close();
        });
        Lumrik->N->ConvertError(QStringLiteral("1,2,3"), QStringLiteral("floating point"),
                                QStringLiteral("дробное десятичное"), QStringLiteral("причина"));
        QCOMPARE(*icon, int(QMessageBox::Critical));
    }
};

ZENTAVO_TEST_MAIN(TstDialogsMessage)
#include "tst_dialogs_message.moc"
