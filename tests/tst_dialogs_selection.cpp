/*
 * Drives the list-selection and file-list dialogs through the Lumrik object and checks what each
 * call returns and what its window showed. Every test registers a handler with
 * TestUtils::OnNextModal before making the call that opens a modal dialog. The handler runs inside
 * that dialog's loop: it finds controls by object name or caption, records what it sees, and
 * confirms, cancels or closes the window so the blocking call can return. Results leave the
 * handler through shared_ptr captures and are compared after the call. Data-driven tests get their
 * rows from the matching _data method through QFETCH.
 */
#include "tst_dialogs_util.h"

#include "LDialogKit.h"
#include "TFormL.h"
#include "TLumrik.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// Looks the list up by object name and returns null if no child has it. The default is the
// selection dialog's list; file and folder lists pass "FileListBox".
QListWidget *List(QWidget *w, const char *name = "ListBox") { return w->findChild<QListWidget *>(QLatin1String(name)); }

// Keeps the rows in display order, so comparing against an expected list also checks sorting.
QStringList Items(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Presses "OK" and records the refusal message that follows, if any; the dialog is then cancelled.
void ExpectRefusal(QWidget *w, std::shared_ptr<QString> message)
{
    // This handler serves the refusal box that opens inside the OK click. It records the text only
    // when the window is a QMessageBox, and it closes whatever opened so that the click returns.
    TestUtils::OnNextModal([message](QWidget *box) {
        if (auto *mb = qobject_cast<QMessageBox *>(box))
            *message = mb->text();
        box->close();
    });
    // If the choice is refused, the message box appears here and the dialog stays open behind it.
    DlgTest::Button(w, QStringLiteral("OK"))->click();
    // A dialog still visible after OK was refused, so cancelling it makes the outer call return
    // with nothing chosen. The caption must match exactly, because Button compares texts.
    if (w->isVisible())
        DlgTest::Button(w, QStringLiteral("Отмена"))->click();
}

// The content is three bytes with a CRLF ending; the listing tests only need the file to exist.
void MakeFile(const QString &path) { TestUtils::WriteBytes(path, QByteArray("x\r\n")); }

} // namespace

// Each private slot is one test case; a slot ending in _data supplies rows for the slot of the
// same name.
class TstDialogsSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows for LDialogKit::SplitList, which stops at the first empty piece. Worked example:
    // "a|b||c" yields a, b and drops c, and a leading separator yields nothing at all.
    void splitting_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("stops at empty piece") << "a|b||c" << "|" << QStringList{"a", "b"};
        QTest::newRow("trailing separator") << "a|b|" << "|" << QStringList{"a", "b"};
        QTest::newRow("leading separator") << "|a" << "|" << QStringList{};
        QTest::newRow("empty") << "" << "|" << QStringList{};
        // With ';' as the separator, '|' is ordinary text inside a piece.
        QTest::newRow("other separator") << "01.01.2024;a|b" << ";" << QStringList{"01.01.2024", "a|b"};
        // A blank piece is not empty, so " " is kept and splitting goes on.
        QTest::newRow("blank piece counts") << "a| |b" << "|" << QStringList{"a", " ", "b"};
    }
    void splitting()
    {
        QFETCH(QString, list);
        QFETCH(QString, sep);
        QFETCH(QStringList, items);
        // Only the first character of sep is used, so every row must give a non-empty separator.
        QCOMPARE(LDialogKit::SplitList(list, sep.at(0)), items);
        // The dialog offers the same items.
        auto offered = std::make_shared<QStringList>();
        // The handler only reads the rows; closing the window cancels it, and the call's result is
        // ignored.
        TestUtils::OnNextModal([offered](QWidget *w) {
            *offered = Items(List(w));
            w->close();
        });
        // Kind 1 shows the "ListBox" list. Index -1 and empty text preselect nothing, and the last
        // false turns the single-item shortcut off, so the window always appears here.
        Lumrik->Form03SelectionIndex(1, QString(), QString(), list, -1, QString(), sep.at(0), false);
        QCOMPARE(*offered, items);
    }

    // The count1 flag skips the window when the list has no item or exactly one. With one item the
    // call answers index 0 and that item's text; with none it answers -1 and empty text. With the
    // flag off, or with two items, the window is shown and counted.
    void count1_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("count1");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("one item, no window") << "01.02.2024" << true << 0 << 0 << "01.02.2024";
        QTest::newRow("no item, no window") << "" << true << 0 << -1 << "";
        QTest::newRow("one item, asked") << "01.02.2024" << false << 1 << -1 << "";
        QTest::newRow("two items, asked") << "a|b" << true << 1 << -1 << "";
    }
    void count1()
    {
        QFETCH(QString, list);
        QFETCH(bool, count1);
        QFETCH(int, shown);
        QFETCH(int, index);
        QFETCH(QString, text);
        // The watcher polls every 10 ms and closes any modal window it finds, which cancels a
        // shown dialog.
        DlgTest::ModalWatcher watcher;
        // Both outputs are seeded with non-default values, so every row proves that the call
        // overwrites them. A cancelled dialog also resets them to -1 and "".
        int idx = 5;
        QString txt = QStringLiteral("прежний");
        Lumrik->Form03Selection(1, QString(), QString(), list, idx, txt, QLatin1Char('|'), count1);
        QCOMPARE(watcher.shown, shown);
        QCOMPARE(idx, index);
        QCOMPARE(txt, text);
    }

    // Row 1 of three is the second date, and its text is returned. The handler also records the
    // fixed window title and the label, which shows the prompt given by the caller.
    void listBoxChoice()
    {
        auto seen = std::make_shared<QStringList>();
        TestUtils::OnNextModal([seen](QWidget *w) {
            *seen << w->windowTitle() << w->findChild<TWrapLabel *>(QStringLiteral("Label"))->Text();
            List(w)->setCurrentRow(1);
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        // count1 is true, but three items still open the window.
        QCOMPARE(Lumrik->Form03SelectionString(1, QString(), QStringLiteral("Выберите дату начисления:"),
                                               QStringLiteral("01.01.2024|15.01.2024|01.02.2024"), -1, QString(),
                                               QLatin1Char('|'), true),
                 QStringLiteral("15.01.2024"));
        QCOMPARE(*seen, (QStringList{"Zentavo: выбор элемента из списка", "Выберите дату начисления:"}));
    }

    // An empty prompt gets the default label text. Index 2 makes "c" the current row, and OK with
    // no change returns 2.
    void preselectedAndDefaults()
    {
        auto seen = std::make_shared<QStringList>();
        TestUtils::OnNextModal([seen](QWidget *w) {
            *seen << w->findChild<TWrapLabel *>(QStringLiteral("Label"))->Text() << List(w)->currentItem()->text();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QCOMPARE(Lumrik->Form03SelectionIndex(1, QStringLiteral("Выбор"), QString(), QStringLiteral("a|b|c"), 2,
                                              QString(), QLatin1Char('|'), false),
                 2);
        QCOMPARE(*seen, (QStringList{"Выберите элемент из списка:", "c"}));
    }

    // With index -1 nothing is current, so OK is refused. The cancel that follows leaves -1 and
    // empty text.
    void listBoxRefusesNoChoice()
    {
        auto message = std::make_shared<QString>();
        TestUtils::OnNextModal([message](QWidget *w) { ExpectRefusal(w, message); });
        int idx = -1;
        QString text;
        Lumrik->Form03Selection(1, QString(), QString(), QStringLiteral("a|b"), idx, text, QLatin1Char('|'), false);
        QCOMPARE(*message, QStringLiteral("Пожалуйста, выберите значение!"));
        QCOMPARE(idx, -1);
        QCOMPARE(text, QString());
    }

    // Nothing is chosen when a list opens, and nothing may look chosen: no item is current until
    // the user picks one; the first arrow key picks the first item.
    void unchosenListLooksUnchosen_data()
    {
        // The same checks run on the selection list and on the file list.
        QTest::addColumn<bool>("fileList");
        QTest::newRow("selection list box") << false;
        QTest::newRow("file list") << true;
    }
    void unchosenListLooksUnchosen()
    {
        QFETCH(bool, fileList);
        QTemporaryDir dir;
        // The name matches the "*zv.txt" mask and is also the first list item, so both variants
        // expect the same name.
        MakeFile(dir.filePath(QStringLiteral("Один zv.txt")));
        auto seen = std::make_shared<QStringList>();
        TestUtils::OnNextModal([seen, fileList](QWidget *w) {
            QListWidget *list = List(w, fileList ? "FileListBox" : "ListBox");
            // QTRY_VERIFY retries, because focus may arrive only after the window is shown.
            QTRY_VERIFY(list->hasFocus());
            *seen << (list->currentItem() ? list->currentItem()->text() : QStringLiteral("none"));
            // With no current item, the first Down press makes row 0 current.
            QTest::keyClick(list, Qt::Key_Down);
            *seen << (list->currentItem() ? list->currentItem()->text() : QStringLiteral("none"));
            // Without a choice "OK" would open the refusal and wait there.
            if (list->selectedItems().isEmpty())
                w->close();
            else
                DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        // false asks for files rather than folders. The empty third argument from the end means no
        // empty-listing message.
        const QString got =
            fileList ? Lumrik->Form05FileListBox(QString(), QString(), false, dir.path(), QStringLiteral("*zv.txt"),
                                                 QString(), true)
                     : Lumrik->Form03SelectionString(1, QString(), QString(), QStringLiteral("Один zv.txt|b"), -1,
                                                     QString(), QLatin1Char('|'), false);
        QCOMPARE(*seen, (QStringList{"none", "Один zv.txt"}));
        // The file list returns a full path and the list box a bare item, so only the file name
        // part is compared.
        QCOMPARE(QFileInfo(got).fileName(), QStringLiteral("Один zv.txt"));
    }

    // OK is never pressed: the single click selects row 1, and the double click on the same point
    // must accept the dialog with "b".
    void doubleClickConfirms()
    {
        TestUtils::OnNextModal([](QWidget *w) {
            QListWidget *list = List(w);
            const QPoint at = list->visualItemRect(list->item(1)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(Lumrik->Form03SelectionString(1, QString(), QString(), QStringLiteral("a|b|c"), -1, QString(),
                                               QLatin1Char('|'), false),
                 QStringLiteral("b"));
    }

    // 400 rows overflow any screen, which brings the height cap into play. Row count-1 = 399 holds
    // "Пункт 400".
    void manyItemsLastChosen()
    {
        QStringList items;
        for (int i = 1; i <= 400; ++i)
            items << QStringLiteral("Пункт %1").arg(i);
        auto height = std::make_shared<int>(0);
        TestUtils::OnNextModal([height](QWidget *w) {
            QListWidget *list = List(w);
            *height = list->height();
            list->setCurrentRow(list->count() - 1);
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QCOMPARE(Lumrik->Form03SelectionString(1, QString(), QString(), items.join(QLatin1Char('|')), -1, QString(),
                                               QLatin1Char('|'), true),
                 QStringLiteral("Пункт 400"));
        // Capped at half the screen's work area.
        QCOMPARE(*height, QGuiApplication::primaryScreen()->availableGeometry().height() / 2);
    }

    // The list's height is 5 pixels plus room for at least three rows. Worked example with rows of
    // 20 pixels: one item gives 5 + 3 * 20 = 65, and five items give 5 + 5 * 20 = 105.
    void listHeightBounds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows"); // rows of height the list is sized for
        QTest::newRow("one item gets three rows") << 1 << 3;
        QTest::newRow("three items") << 3 << 3;
        QTest::newRow("five items") << 5 << 5;
    }
    void listHeightBounds()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QString::number(i);
        auto got = std::make_shared<QPair<int, int>>();
        TestUtils::OnNextModal([got](QWidget *w) {
            QListWidget *list = List(w);
            *got = {list->height(), list->sizeHintForRow(0)};
            w->close();
        });
        Lumrik->Form03SelectionIndex(1, QString(), QString(), items.join(QLatin1Char('|')), -1, QString(),
                                     QLatin1Char('|'), false);
        // A zero row height would make the check below pass trivially.
        QVERIFY(got->second > 0);
        QCOMPARE(got->first, 5 + rows * got->second);
    }

    // Kind 0 is the editable "ComboBox". Typed text that is not an item gives index -1, yet the
    // text output still holds what was typed. The string form returns "" for such text and returns
    // the item itself when the text matches one.
    void comboTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("string");
        QTest::newRow("not in list") << "четыре" << -1 << "";
        QTest::newRow("in list") << "три" << 2 << "три";
    }
    void comboTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, index);
        QFETCH(QString, string);
        // The handler is registered again before each of the two calls, one for each dialog.
        auto run = [typed]() {
            TestUtils::OnNextModal([typed](QWidget *w) {
                w->findChild<QComboBox *>(QStringLiteral("ComboBox"))->setEditText(typed);
                DlgTest::Button(w, QStringLiteral("OK"))->click();
            });
        };
        run();
        int idx = 0;
        QString text;
        Lumrik->Form03Selection(0, QString(), QString(), QStringLiteral("один|два|три"), idx, text, QLatin1Char('|'),
                                false);
        QCOMPARE(idx, index);
        QCOMPARE(text, typed);
        run();
        QCOMPARE(Lumrik->Form03SelectionString(0, QString(), QString(), QStringLiteral("один|два|три"), -1, QString(),
                                               QLatin1Char('|'), false),
                 string);
    }

    // Index 1 shows "два". When own text is also given, it wins: the combo shows "свой", the index
    // comes back -1, and the item count stays 2, so the text is not added as an item.
    void comboPreselectionAndText()
    {
        auto shown = std::make_shared<QStringList>();
        auto look = [shown](QWidget *w) {
            auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboBox"));
            *shown << combo->currentText() << QString::number(combo->count());
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        };
        TestUtils::OnNextModal(look);
        QCOMPARE(Lumrik->Form03SelectionIndex(0, QString(), QString(), QStringLiteral("один|два"), 1, QString(),
                                              QLatin1Char('|'), false),
                 1);
        TestUtils::OnNextModal(look);
        QCOMPARE(Lumrik->Form03SelectionIndex(0, QString(), QString(), QStringLiteral("один|два"), 1,
                                              QStringLiteral("свой"), QLatin1Char('|'), false),
                 -1);
        QCOMPARE(*shown, (QStringList{"два", "2", "свой", "2"}));
    }

    // No index and no text leave the edit empty, so OK is refused. The cancel that follows makes
    // the call return "".
    void comboEmptyRefused()
    {
        auto message = std::make_shared<QString>();
        TestUtils::OnNextModal([message](QWidget *w) { ExpectRefusal(w, message); });
        QCOMPARE(Lumrik->Form03SelectionString(0, QString(), QString(), QStringLiteral("один|два"), -1, QString(),
                                               QLatin1Char('|'), false),
                 QString());
        QCOMPARE(*message, QStringLiteral("Пожалуйста, выберите значение!"));
    }

    // Kind 7 is neither 0 nor 1, and OK is refused even though index 0 is given.
    void otherKindAlwaysRefused()
    {
        auto message = std::make_shared<QString>();
        TestUtils::OnNextModal([message](QWidget *w) { ExpectRefusal(w, message); });
        Lumrik->Form03SelectionIndex(7, QString(), QString(), QStringLiteral("a|b"), 0, QString(), QLatin1Char('|'),
                                     false);
        QCOMPARE(*message, QStringLiteral("Пожалуйста, выберите значение!"));
    }

    // --- File list ---

    void fileListMask()
    {
        QTemporaryDir dir;
        // Only names matching the whole mask, with case ignored, are listed. "Azv.TXT" matches,
        // "a.zv.txt.bak" does not, and the folder is left out although its name matches.
        for (const char *n : {"Пример.zv.txt", "бzv.txt", "Zentavo.txt", "a.zv.txt.bak", "Azv.TXT"})
            MakeFile(dir.filePath(QString::fromUtf8(n)));
        QDir(dir.path()).mkdir(QStringLiteral("папка zv.txt"));
        auto seen = std::make_shared<QStringList>();
        // Starts true and is ANDed over the rows, so a single item without an icon fails the
        // check.
        auto icons = std::make_shared<bool>(true);
        TestUtils::OnNextModal([seen, icons](QWidget *w) {
            QListWidget *list = List(w, "FileListBox");
            *seen = Items(list);
            for (int i = 0; i < list->count(); ++i)
                *icons = *icons && !list->item(i)->icon().isNull();
            *seen << w->windowTitle() << w->findChild<TWrapLabel *>(QStringLiteral("Label"))->Text();
            list->setCurrentRow(1);
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        const QString got =
            Lumrik->Form05FileListBox(QString(), QString(), false, dir.path(), QStringLiteral("*zv.txt"), QString(), true);
        // Matching and order ignore case, as on the system the program was made for; folders are not files.
        QCOMPARE(*seen, (QStringList{"Azv.TXT", "бzv.txt", "Пример.zv.txt", "Zentavo: выбор файла", "Выберите файл:"}));
        QVERIFY(*icons);
        QCOMPARE(got, dir.path() + QStringLiteral("/бzv.txt"));
    }

    void fileListDefaultsToProgramFolder()
    {
        // An empty folder argument makes the list read the program's own folder, so the file is
        // created there.
        MakeFile(TestUtils::InProgramDir(QStringLiteral("Расчет zv.txt")));
        TestUtils::OnNextModal([](QWidget *w) {
            QListWidget *list = List(w, "FileListBox");
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(Lumrik->Form05FileListBox(QString(), QString(), false, QString(), QStringLiteral("*zv.txt"), QString(),
                                           true),
                 TestUtils::InProgramDir(QStringLiteral("Расчет zv.txt")));
    }

    // An empty mask still lists x.txt, but nothing is selected, so OK is refused and the call
    // returns "".
    void fileListRefusesNoChoice()
    {
        QTemporaryDir dir;
        MakeFile(dir.filePath(QStringLiteral("x.txt")));
        auto message = std::make_shared<QString>();
        TestUtils::OnNextModal([message](QWidget *w) { ExpectRefusal(w, message); });
        QCOMPARE(Lumrik->Form05FileListBox(QString(), QString(), false, dir.path(), QString(), QString(), true), QString());
        QCOMPARE(*message, QStringLiteral("Пожалуйста, выберите значение!"));
    }

    // true lists folders: the file is left out, there is no "Обзор..." button, and the chosen
    // folder comes back with a trailing slash.
    void folderMode()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("Архив"));
        QDir(dir.path()).mkdir(QStringLiteral("Б"));
        MakeFile(dir.filePath(QStringLiteral("файл.txt")));
        auto seen = std::make_shared<QStringList>();
        auto browse = std::make_shared<bool>(true);
        TestUtils::OnNextModal([seen, browse](QWidget *w) {
            QListWidget *list = List(w, "FileListBox");
            *seen = Items(list);
            *seen << w->windowTitle();
            *browse = DlgTest::Button(w, QStringLiteral("Обзор...")) != nullptr;
            list->setCurrentRow(0);
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        const QString got = Lumrik->Form05FileListBox(QString(), QString(), true, dir.path() + QLatin1Char('/'),
                                                      QString(), QString(), true);
        QCOMPARE(*seen, (QStringList{"Архив", "Б", "Zentavo: выбор папки"}));
        QVERIFY(!*browse);
        QCOMPARE(got, dir.path() + QStringLiteral("/Архив/"));
    }

    // No file matches in the empty folder, so a message window with the given text appears instead
    // of a list, still under the file-choice title. OK there returns "".
    void emptyListingShowsSms0()
    {
        QTemporaryDir dir;
        auto seen = std::make_shared<QStringList>();
        TestUtils::OnNextModal([seen](QWidget *w) {
            *seen << w->windowTitle();
            if (auto *l = w->findChild<TWrapLabel *>(QStringLiteral("Label")))
                *seen << l->Text();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        QCOMPARE(Lumrik->Form05FileListBox(QString(), QString(), false, dir.path(), QStringLiteral("*zv.txt"),
                                           QStringLiteral("Расчетов пока нет."), true),
                 QString());
        QCOMPARE(*seen, (QStringList{"Zentavo: выбор файла", "Расчетов пока нет."}));
    }

    // Browsing to another folder lists that folder and selects the chosen file. Worked example:
    // "заметки.txt" does not match "*zv.txt", so the mask becomes that name and it is the only
    // row.
    void browseMovesList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("matching file") << "Другой zv.txt" << QStringList{"Другой zv.txt", "Третий zv.txt"};
        // A file the pattern does not match becomes the pattern, so that it is listed.
        QTest::newRow("other file") << "заметки.txt" << QStringList{"заметки.txt"};
    }
    void browseMovesList()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        QTemporaryDir home, other;
        MakeFile(home.filePath(QStringLiteral("Свой zv.txt")));
        for (const QString &n : {QStringLiteral("Другой zv.txt"), QStringLiteral("Третий zv.txt"),
                                 QStringLiteral("заметки.txt")})
            MakeFile(other.filePath(n));
        const QString target = other.filePath(name);
        auto filters = std::make_shared<QStringList>();
        auto after = std::make_shared<QStringList>();
        TestUtils::OnNextModal([filters, after, target](QWidget *w) {
            // The file dialog opens modally inside the "Обзор..." click, so its handler must be
            // registered before the click. Any other window is closed so that the click returns.
            TestUtils::OnNextModal([filters, target](QWidget *fd) {
                if (auto *dlg = qobject_cast<QFileDialog *>(fd)) {
                    *filters = dlg->nameFilters();
                    TestUtils::ChooseInFileDialog(dlg, target);
                } else {
                    fd->close();
                }
            });
            DlgTest::Button(w, QStringLiteral("Обзор..."))->click();
            QListWidget *list = List(w, "FileListBox");
            *after = Items(list);
            // The selection is recorded only when there is one, so a missing selection shows up as
            // a mismatch in the comparison below rather than as a crash.
            if (!list->selectedItems().isEmpty())
                *after << QStringLiteral("selected:") + list->selectedItems().first()->text();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        const QString got = Lumrik->Form05FileListBox(QString(), QString(), false, home.path(),
                                                      QStringLiteral("*zv.txt"), QString(), true);
        // The browse dialog offers exactly one filter, built from the current mask.
        QCOMPARE(*filters, QStringList{QStringLiteral("Фильтр файлов (*zv.txt)")});
        QCOMPARE(*after, listed + QStringList{QStringLiteral("selected:") + name});
        QCOMPARE(got, target);
    }
};

ZENTAVO_TEST_MAIN(TstDialogsSelection)
#include "tst_dialogs_selection.moc"
