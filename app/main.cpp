#include "LumrikWidgets.h"
#include "TLumrik.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <memory>

int main(int argc, char *argv[])
{
    LumrikStartup();
    int rc = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Zentavo"));
        // The windows are laid out in fixed pixels for a small dialog font; the narrow cut keeps
        // the longest captions inside their places.
        QFont font(QStringLiteral("DejaVu Sans"), 8);
        font.setStretch(QFont::SemiCondensed);
        QApplication::setFont(font);
        LumrikInstallWidgets();
        ProgramDateCreate = QStringLiteral("01.04.2026");
        ProgramDateChange = QStringLiteral("26.08.2026");
        auto form1 = std::make_unique<TForm1>();
        auto form2 = std::make_unique<TForm2>(form1.get());
        auto form3 = std::make_unique<TForm3>(form1.get());
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = form1->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            form1->move(frame.topLeft());
        }
        form1->show();
        rc = app.exec();
        form3.reset();
        form2.reset();
    }
    LumrikShutdown();
    return rc;
}
