#pragma once
// Helpers the dialog tests share: finding controls of the dialog on screen and pressing them.
#include "testutils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace DlgTest {

inline QAbstractButton *Button(QWidget *dlg, const QString &text)
{
    for (QAbstractButton *b : dlg->findChildren<QAbstractButton *>())
        if (b->text() == text && b->isVisibleTo(dlg))
            return b;
    return nullptr;
}

// Presses the button with this caption on the next modal dialog; the dialog must have one.
inline void PressOnNext(const QString &text)
{
    TestUtils::OnNextModal([text](QWidget *w) {
        QAbstractButton *b = Button(w, text);
        if (!b) {
            qWarning("no button '%s'", qPrintable(text));
            w->close();
            return;
        }
        b->click();
    });
}

// Counts and closes every modal dialog that opens while it lives.
class ModalWatcher
{
public:
    ModalWatcher()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this]() {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++shown;
                w->close();
            }
        });
        timer_.start();
    }
    int shown = 0;

private:
    QTimer timer_;
};

} // namespace DlgTest
