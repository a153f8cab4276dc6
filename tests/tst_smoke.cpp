/*
 * Checks that the test harness starts and that Lumrik's number parser reads the comma decimal
 * "1,5" as 1.5.
 */
#include "testutils.h"
#include "TLumrik.h"
#include "LNumber.h"
class TstSmoke : public QObject { Q_OBJECT
private Q_SLOTS:
    void parses() { QCOMPARE(Lumrik->N->StrToFloat(QStringLiteral("1,5")), 1.5); }
};
ZENTAVO_TEST_MAIN(TstSmoke)
#include "tst_smoke.moc"
