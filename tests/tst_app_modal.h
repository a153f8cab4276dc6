#pragma once
// Answers the modal dialogs that the application's windows open, one queued action per dialog,
// and records what each dialog said. A dialog nobody expected is logged and closed.
#include "LDialogKit.h"
#include "LStringList.h"
#include "testutils.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    ModalDriver() { qApp->installEventFilter(this); }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Every showing of a modal window is one dialog to answer, even when the same window is reused.
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && w->isModal()) {
                QPointer<QWidget> p(w);
                QTimer::singleShot(0, this, [this, p]() {
                    if (p && p->isVisible())
                        Handle(p);
                });
            }
        }
        return false;
    }

    void Then(Action a) { m_queue.append(std::move(a)); }
    void Reset()
    {
        m_queue.clear();
        Seen.clear();
        Unexpected.clear();
    }
    bool Idle() const { return m_queue.isEmpty(); }

    // The texts of every dialog handled so far, in order.
    QStringList Seen;
    QStringList Unexpected;

    // Everything a dialog shows: its title and the texts of its labels.
    static QString TextOf(QWidget *w)
    {
        QStringList parts{w->windowTitle()};
        for (QLabel *l : w->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                parts << l->text();
        for (TWrapLabel *l : w->findChildren<TWrapLabel *>())
            parts << l->Text();
        return parts.join(QLatin1Char('\n'));
    }

    static bool Click(QWidget *w, const QString &caption)
    {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->text().remove(QLatin1Char('&')) == caption && b->isVisible()) {
                b->click();
                return true;
            }
        return false;
    }

    static void Close(QWidget *w)
    {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }

    // Ready-made answers.
    static Action Press(const QString &caption)
    {
        return [caption](QWidget *w) {
            if (!Click(w, caption))
                Close(w);
        };
    }
    static Action Type(const QString &text)
    {
        return [text](QWidget *w) {
            if (QLineEdit *e = w->findChild<QLineEdit *>())
                e->setText(text);
            if (!Click(w, QStringLiteral("OK")))
                Close(w);
        };
    }
    static Action Cancel() { return [](QWidget *w) { Close(w); }; }

private:
    void Handle(QWidget *w)
    {
        const QString text = TextOf(w);
        Seen << text;
        if (m_queue.isEmpty()) {
            Unexpected << text;
            Close(w);
            return;
        }
        Action a = m_queue.takeFirst();
        a(w);
    }

    QList<Action> m_queue;
};

// Fails the running test when a queued answer found no dialog or a dialog came that no one expected.
inline void VerifyDialogsAnswered(const ModalDriver &modal)
{
    QVERIFY2(modal.Idle(), "a dialog the test waited for never opened");
    QVERIFY2(modal.Unexpected.isEmpty(), qPrintable(modal.Unexpected.join(QLatin1String(" | "))));
}

// A dialog reused for every showing stands at the same place each time, its client area centred
// in the screen's work area.
inline void VerifyCentredAtEveryShowing(ModalDriver &modal, QDialog &dialog)
{
    QList<QRect> frames, clients;
    for (int i = 0; i < 2; ++i) {
        modal.Then([&frames, &clients](QWidget *w) {
            QTest::qWait(100);
            frames << w->frameGeometry();
            clients << w->geometry();
            ModalDriver::Close(w);
        });
        dialog.exec();
    }
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(1), frames.at(0));
    const QPoint centre = dialog.screen()->availableGeometry().center();
    QVERIFY(qAbs(clients.at(0).center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(clients.at(0).center().y() - centre.y()) <= 1);
}

// Tests of the main window over a rate table file of their own, in the test's program folder.
class RateWindowTest : public QObject
{
  protected:
    static QString RateFile() { return TestUtils::InProgramDir(QStringLiteral("Zentavo.txt")); }
    // The window over a table of these lines, written as the program writes them.
    TForm1 *Open(const QStringList &lines)
    {
        TestUtils::WriteBytes(RateFile(), LStringList::Encode(lines));
        m_form = std::make_unique<TForm1>();
        return m_form.get();
    }

    ModalDriver *m_modal = nullptr;
    std::unique_ptr<TForm1> m_form;
};

// The three windows as the program makes them, and the driver that answers their dialogs.
struct AppWindows {
    std::unique_ptr<ModalDriver> Modal;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;

    void Create()
    {
        Modal = std::make_unique<ModalDriver>();
        Form1 = std::make_unique<TForm1>();
        Form2 = std::make_unique<TForm2>();
        Form3 = std::make_unique<TForm3>();
    }
    void Destroy()
    {
        Form3.reset();
        Form2.reset();
        Form1.reset();
        Modal.reset();
    }
};
