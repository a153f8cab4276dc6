#include "AppState.h"
#include "LFile.h"
#include "LumrikWidgets.h"
#include "TLumrik.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QDir>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    bool selfCheck = false;
    for (int i = 1; i < argc; ++i) {
        // Answered before any window system is needed, so it works on a machine without a display.
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zentavo %s\n", ZENTAVO_VERSION);
            return 0;
        }
        // Starts as usual, says which data it read and ends before showing the window: a check
        // that an installed copy finds its files.
        if (std::strcmp(argv[i], "--self-check") == 0)
            selfCheck = true;
    }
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
        QIcon icon;
        for (int size : {16, 32, 48, 64, 256})
            icon.addFile(QStringLiteral(":/icons/org.zentavo.Zentavo-%1.png").arg(size));
        QApplication::setWindowIcon(icon);
        // Lets the desktop match the windows to the menu entry and its icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.zentavo.Zentavo"));
        if (!Lumrik->F->SeedDataDir())
            Lumrik->Form01MessageError(QString(), QStringLiteral("Не удалось создать папку данных \"%1\"!")
                                                      .arg(QDir::toNativeSeparators(Lumrik->F->DataDirName())));
        ProgramDateCreate = QStringLiteral("01.04.2026");
        ProgramDateChange = QStringLiteral("26.08.2026");
        // A check has no one to answer a message window: a file it cannot read is told on standard error.
        if (selfCheck)
            Lumrik->CoreMessageHook = nullptr;
        auto form1 = std::make_unique<TForm1>();
        auto form2 = std::make_unique<TForm2>(form1.get());
        auto form3 = std::make_unique<TForm3>(form1.get());
        if (selfCheck) {
            const QString report = QStringLiteral("Папка данных: %1\nФайл ставок: %2\nСтавок: %3\n")
                                       .arg(QDir::toNativeSeparators(Lumrik->F->DataDirName()),
                                            QDir::toNativeSeparators(AppState.RateFileName))
                                       .arg(AppState.Rates.size());
            std::fputs(report.toUtf8().constData(), stdout);
        } else {
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                QRect frame = form1->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                form1->move(frame.topLeft());
            }
            form1->show();
            rc = app.exec();
        }
        form3.reset();
        form2.reset();
    }
    LumrikShutdown();
    return rc;
}
