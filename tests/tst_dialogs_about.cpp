/*
 * Drives the program-information dialog and the button-glyph helper through their public calls and
 * checks what they show. PeekAbout arms a one-shot hook for the next modal window. The hook copies
 * the window's title, size, flags, caption/value label pairs and control geometry into a shared
 * AboutSeen, then presses Escape and OK. Each test sets its inputs, calls Form23ProgramInfo and
 * compares the snapshot once the call returns. The version and date globals are shared between
 * tests, so cleanup empties them after every test function. The glyph tests work on a bare
 * QPushButton and inspect only its icon.
 */
#include "tst_dialogs_util.h"

#include "LAuthor.h"
#include "LCanvas.h"
#include "TLumrik.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Snapshot of a shown dialog. The modal hook fills it and the test reads it after the dialog
// returns. It is held through shared_ptr so the hook's copy and the test's copy are one object.
struct AboutSeen {
    QString title;
    QStringList rows; // "caption=value" in top-to-bottom order
    // Keys differ by source: value labels are keyed by their caption text, Title and Contacts by
    // object name, and buttons by their text. A value label with an empty caption is stored under
    // "note". A later insert with the same key replaces the earlier rectangle.
    QMap<QString, QRect> at;
    QSize client;
    Qt::WindowFlags flags;
    // Read from isVisible straight after Escape, so true means Escape left the dialog open.
    bool openAfterEscape = false;
};

// Must be called before the dialog opens, because the hook only catches the next modal window. The
// returned snapshot stays empty until that window appears.
std::shared_ptr<AboutSeen> PeekAbout()
{
    auto seen = std::make_shared<AboutSeen>();
    TestUtils::OnNextModal([seen](QWidget *w) {
        seen->title = w->windowTitle();
        seen->client = w->size();
        seen->flags = w->windowFlags();
        // Walks Caption1/Value1, Caption2/Value2 and so on until either label of a pair is
        // missing. Rows must therefore be numbered without gaps, or every row after a gap goes
        // unseen.
        for (int k = 1;; ++k) {
            auto *c = w->findChild<QLabel *>(QStringLiteral("Caption%1").arg(k));
            auto *v = w->findChild<QLabel *>(QStringLiteral("Value%1").arg(k));
            if (!c || !v)
                break;
            seen->rows << c->text() + QLatin1Char('=') + v->text();
            seen->at.insert(c->text().isEmpty() ? QStringLiteral("note") : c->text(), v->geometry());
        }
        // Title and Contacts are looked up by object name so the tests can measure row offsets
        // from the title's height.
        for (const char *n : {"Title", "Contacts"})
            seen->at.insert(QLatin1String(n), w->findChild<QLabel *>(QLatin1String(n))->geometry());
        for (QPushButton *b : w->findChildren<QPushButton *>())
            seen->at.insert(b->text(), b->geometry());
        // Escape is sent before OK so the test can see whether Escape closed the dialog. OK is
        // clicked afterwards so the modal call returns in either case.
        QTest::keyClick(w, Qt::Key_Escape);
        seen->openAfterEscape = w->isVisible();
        DlgTest::Button(w, QStringLiteral("OK"))->click();
    });
    return seen;
}

// Expected contact texts: two entries joined by a newline, compared with the value label text
// exactly as shown.
const QString kMail = LAuthor::Email1() + QLatin1Char('\n') + LAuthor::Email2();
const QString kSites = LAuthor::Site1() + QLatin1Char('\n') + LAuthor::Site2();
const QString kAuthor = LAuthor::FullName() + QStringLiteral("\n© ") + LAuthor::ShortName();

} // namespace

class TstDialogsAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function so a row that sets the version or dates cannot leak into the
    // next test's expected rows.
    void cleanup()
    {
        ProgramVersion.clear();
        ProgramDateCreate.clear();
        ProgramDateChange.clear();
    }

    void shortFormRows_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QStringList>("infoRows");
        // An empty version drops the version row. With all three values empty no info rows appear,
        // and only the contact rows remain.
        QTest::newRow("dates only") << "" << "01.04.2026" << "26.08.2026"
                                    << QStringList{"Дата создания:=01.04.2026", "Дата изменения:=26.08.2026"};
        QTest::newRow("all three") << "1.2" << "01.04.2026" << "26.08.2026"
                                   << QStringList{"Версия:=1.2", "Дата создания:=01.04.2026",
                                                  "Дата изменения:=26.08.2026"};
        QTest::newRow("none") << "" << "" << "" << QStringList{};
    }
    void shortFormRows()
    {
        QFETCH(QString, version);
        QFETCH(QString, created);
        QFETCH(QString, changed);
        QFETCH(QStringList, infoRows);
        ProgramVersion = version;
        ProgramDateCreate = created;
        ProgramDateChange = changed;
        auto seen = PeekAbout();
        // The no-argument call must show the version and dates taken from the globals set just
        // above.
        Lumrik->Form23ProgramInfo();
        QCOMPARE(seen->title, QStringLiteral("О программе \"Zentavo\""));
        const QStringList contactRows{"E-mail:=" + kMail, "Сайты:=" + kSites, "Автор этой программы:=" + kAuthor};
        // Info rows come first, then the three contact rows, each as "caption=value" in
        // top-to-bottom order.
        QCOMPARE(seen->rows, infoRows + contactRows);
        const QRect title = seen->at.value(QStringLiteral("Title"));
        QCOMPARE(title.topLeft(), QPoint(8, 8));
        // The first row (or the contact heading, 4 lower) starts at title height + 16.
        if (infoRows.isEmpty())
            QCOMPARE(seen->at.value(QStringLiteral("Contacts")).y(), title.height() + 16 + 4);
        else
            QCOMPARE(seen->at.value(infoRows.first().section(QLatin1Char('='), 0, 0)).y(), title.height() + 16);
        // Escape must leave the dialog open, and the frame must offer neither a close box nor a
        // system menu.
        QVERIFY(seen->openAfterEscape);
        QVERIFY(!(seen->flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(seen->flags & Qt::WindowSystemMenuHint));
    }

    void buttonsStackedAtRight_data()
    {
        QTest::addColumn<bool>("withQR");
        QTest::newRow("no QR") << false;
        QTest::newRow("QR") << true;
    }
    void buttonsStackedAtRight()
    {
        QFETCH(bool, withQR);
        // Shared with the QR handler. It must reach 1 when a handler is given and stay 0
        // otherwise.
        auto clicked = std::make_shared<int>(0);
        TNotifyEvent qr;
        // When withQR is false an empty TNotifyEvent is passed, and the dialog must then leave out
        // the QR button.
        if (withQR)
            qr = [clicked](QObject *) { ++*clicked; };
        auto seen = std::make_shared<AboutSeen>();
        TestUtils::OnNextModal([seen](QWidget *w) {
            seen->client = w->size();
            for (QPushButton *b : w->findChildren<QPushButton *>())
                seen->at.insert(b->text(), b->geometry());
            // Button gives null when no such button exists, so the click only happens in the QR
            // case.
            if (QAbstractButton *b = DlgTest::Button(w, QStringLiteral("QR-код")))
                b->click();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        Lumrik->Form23ProgramInfo(QStringLiteral("Zentavo"), QString(), QString(), QString(), QString(), qr);
        // The rectangles are read after the dialog closes. QRect bottom() and right() are
        // inclusive, hence each -1 below: a client height of 300 with OK's bottom at 259 gives 300
        // - 259 - 1 = 40.
        const QRect ok = seen->at.value(QStringLiteral("OK")), photo = seen->at.value(QStringLiteral("Фото"));
        QCOMPARE(seen->at.contains(QStringLiteral("QR-код")), withQR);
        QCOMPARE(*clicked, withQR ? 1 : 0);
        // The lowest button ends 40 pixels above the bottom, the others 4 apart, 8 from the right edge.
        QCOMPARE(seen->client.height() - ok.bottom() - 1, 40);
        QCOMPARE(ok.y() - photo.bottom() - 1, 4);
        QCOMPARE(seen->client.width() - ok.right() - 1, 8);
        QCOMPARE(photo.right(), ok.right());
        // When present, the QR button stacks above the photo button with the same 4-pixel gap.
        if (withQR)
            QCOMPARE(photo.y() - seen->at.value(QStringLiteral("QR-код")).bottom() - 1, 4);
    }

    void longNoteWidens()
    {
        // Four repetitions make the note wide enough that the note, not the other rows, sets the
        // dialog width.
        const QString note = QStringLiteral("Очень длинное примечание к программе. ").repeated(4);
        auto seen = PeekAbout();
        Lumrik->Form23ProgramInfo(QStringLiteral("Zentavo"), note, QString(), QString(), QString(), TNotifyEvent());
        // The note comes first with an empty caption, hence the leading "=" and its "note" key in
        // the geometry map.
        QCOMPARE(seen->rows.first(), QStringLiteral("=") + note);
        const QRect n = seen->at.value(QStringLiteral("note"));
        QCOMPARE(n.x(), 8);
        // The note sits 8 higher than a row would: title height + 16 - 8.
        QCOMPARE(n.y(), seen->at.value(QStringLiteral("Title")).height() + 8);
        // The width follows the note: a note spanning x 8 to 707 gives 707 + 1 + 8 = 716.
        QCOMPARE(seen->client.width(), n.right() + 1 + 8);
    }

    void photoWindow()
    {
        auto picture = std::make_shared<bool>(false);
        // Nested hooks. The inner hook is armed before the photo button is clicked, so it catches
        // the photo window that the click opens from inside the first dialog. It then records
        // whether an Image label with a pixmap and the expected title was found.
        TestUtils::OnNextModal([picture](QWidget *w) {
            TestUtils::OnNextModal([picture](QWidget *photo) {
                auto *image = photo->findChild<QLabel *>(QStringLiteral("Image"));
                *picture = image && !image->pixmap().isNull() && photo->windowTitle() == QStringLiteral("Фото");
                DlgTest::Button(photo, QStringLiteral("OK"))->click();
            });
            // The inner hook closes the photo window first, and OK then closes the outer dialog.
            DlgTest::Button(w, QStringLiteral("Фото"))->click();
            DlgTest::Button(w, QStringLiteral("OK"))->click();
        });
        Lumrik->Form23ProgramInfo();
        QVERIFY(*picture);
    }

    void bitBtnGlyph_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("ok") << int(bkOK);
        QTest::newRow("retry") << int(bkRetry);
        QTest::newRow("cancel") << int(bkCancel);
        QTest::newRow("help") << int(bkHelp);
        // Kinds the program does not use today still get a picture.
        for (int k : {bkYes, bkNo, bkClose, bkAbort, bkIgnore, bkAll})
            QTest::addRow("kind %d", k) << k;
    }
    void bitBtnGlyph()
    {
        QFETCH(int, kind);
        // The fixed 25x25 size is checked afterwards to show that applying the glyph does not
        // resize the button.
        QPushButton b;
        b.resize(25, 25);
        int clicks = 0;
        // Counts clicks to show that the button still emits clicked once the glyph is set.
        QObject::connect(&b, &QPushButton::clicked, [&clicks]() { ++clicks; });
        Lumrik->C->BitBtnGlyph(&b, TBitBtnKind(kind));
        QVERIFY(!b.icon().isNull());
        // The glyph must replace any caption, leaving the text empty.
        QVERIFY(b.text().isEmpty());
        QCOMPARE(b.size(), QSize(25, 25));
        // The disabled look comes with the picture.
        QVERIFY(!b.icon().pixmap(16, 16, QIcon::Disabled).isNull());
        b.click();
        QCOMPARE(clicks, 1);
        // bkCustom must remove the picture again from the same button.
        Lumrik->C->BitBtnGlyph(&b, bkCustom);
        QVERIFY(b.icon().isNull());
    }

    // Renders each used kind at 16x16 and compares every pair, so no two of these kinds may share
    // a picture. The failure message names the pair of kinds.
    void bitBtnGlyphKindsDiffer()
    {
        const TBitBtnKind used[] = {bkOK, bkRetry, bkCancel, bkHelp};
        QList<QImage> images;
        for (TBitBtnKind k : used) {
            QPushButton b;
            Lumrik->C->BitBtnGlyph(&b, k);
            images << b.icon().pixmap(16, 16).toImage();
        }
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j)
                QVERIFY2(images[i] != images[j], qPrintable(QStringLiteral("kinds %1 and %2").arg(used[i]).arg(used[j])));
    }

    // The pictures tell their meaning by colour as well as by shape, whatever the style.
    void bitBtnGlyphColour_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel"); // 0 red, 1 green, 2 blue
        QTest::newRow("ok green") << int(bkOK) << 1;
        QTest::newRow("cancel red") << int(bkCancel) << 0;
        QTest::newRow("help blue") << int(bkHelp) << 2;
        QTest::newRow("retry blue") << int(bkRetry) << 2;
    }
    void bitBtnGlyphColour()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        QPushButton b;
        Lumrik->C->BitBtnGlyph(&b, TBitBtnKind(kind));
        // Converting to ARGB32 gives pixelColor one known format to read alpha and saturation
        // from.
        const QImage img = b.icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // Sum of the coloured pixels only: white signs and grey edges tell nothing.
        qint64 sum[3] = {0, 0, 0};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // A pixel is skipped when its alpha is below 128 of 255 or its saturation is below
                // 100 of 255. A pure grey has saturation 0, so it always drops out.
                if (c.alpha() < 128 || c.saturation() < 100)
                    continue;
                sum[0] += c.red();
                sum[1] += c.green();
                sum[2] += c.blue();
            }
        // The expected channel must strictly beat each of the other two. For OK, sums of 900 red,
        // 4000 green and 1200 blue pass, and a tie fails.
        for (int other = 0; other < 3; ++other)
            if (other != channel)
                QVERIFY2(sum[channel] > sum[other], qPrintable(QStringLiteral("%1 %2 %3").arg(sum[0]).arg(sum[1]).arg(sum[2])));
    }
};

ZENTAVO_TEST_MAIN(TstDialogsAbout)
#include "tst_dialogs_about.moc"
