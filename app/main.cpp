#include "TLumrik.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    LumrikStartup();
    int rc = 0;
    {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Zentavo"));
        ProgramDateCreate = QStringLiteral("01.04.2026");
        ProgramDateChange = QStringLiteral("26.08.2026");
        QWidget w;
        w.setWindowTitle(QApplication::applicationName());
        w.show();
        rc = app.exec();
    }
    LumrikShutdown();
    return rc;
}
