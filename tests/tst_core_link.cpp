// Linking repayments to the oldest accrual with debt left, splitting those that settle several.
#include "CalcFile.h"
#include "LinkOldest.h"
#include "calcfixture.h"
#include "testutils.h"

namespace {
using Fixture::D;
// Here the link comes before the penalty paid: the tables below name repayments and their accruals.
TLine Line(int id, const char *date, double add, double delS = 0, int fid = 0, double delF = 0)
{
    return Fixture::Line(id, date, add, delS, delF, fid);
}

TCalc Calc(const QVector<TLine> &lines)
{
    TCalc c;
    c.Kinds = {TList{QStringLiteral("Зарплата"), lines}};
    for (const TLine &l : lines)
        c.LastID = qMax(c.LastID, l.ID);
    return c;
}

QString Date(TDateTime d) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(d)).toString("dd.MM.yyyy"); }

// A step as "ID date amount -> FID (left)", a split part marked "+", an unlinked rest "-> 0".
QString Text(const TLinkStep &s)
{
    QString t = QStringLiteral("%1%2 %3 %4 -> %5").arg(s.Split ? "+" : "").arg(s.ID).arg(Date(s.Date)).arg(s.Amount).arg(s.FID);
    if (s.FID != 0)
        t += QStringLiteral(" (%1 left %2)").arg(Date(s.AccrualDate)).arg(s.Left);
    return t;
}

QStringList Texts(const QVector<TLinkStep> &steps)
{
    QStringList out;
    for (const TLinkStep &s : steps)
        out << Text(s);
    return out;
}

// The kind's lines as "ID date add delS delF FID", in file order.
QStringList Lines(const TList &kind)
{
    QStringList out;
    for (const TLine &l : kind.Line)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(l.ID).arg(Date(l.Date)).arg(l.Add).arg(l.DelS).arg(l.DelF).arg(l.FID);
    return out;
}
} // namespace

class TstCoreLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Twelve monthly accruals (IDs 1-12) and seven repayments, in the file out of date order,
    // linked as a person settles them by hand, oldest debt first.
    void yearOfSalary()
    {
        const double pay[12] = {1000, 1200, 1000, 1500, 1000, 1000, 2000, 1000, 1000, 1000, 1300, 1000};
        QVector<TLine> lines;
        for (int m = 0; m < 12; ++m)
            lines << Line(m + 1, QDate(2024, m + 1, 10).toString("dd.MM.yyyy").toLatin1(), pay[m]);
        lines << Line(13, "30.09.2024", 0, 6000)     // R6
              << Line(14, "15.02.2024", 0, 500)      // R1
              << Line(15, "20.03.2024", 0, 1700)     // R2
              << Line(16, "05.04.2024", 0, 300, 4)   // R3: linked by the user to April, kept
              << Line(17, "10.05.2024", 0, 3000)     // R4
              << Line(18, "01.06.2024", 0, 100, 99)  // R5: names no accrual, so not linked
              << Line(19, "15.12.2024", 0, 2500)     // R7
              << Line(20, "01.07.2024", 0, 0, 0, 50); // penalty paid: no repayment, left alone
        TCalc calc = Calc(lines);

        const QStringList expected = {
            "14 15.02.2024 500 -> 1 (10.01.2024 left 500)",
            // 1700 = the 500 left of January + February's 1200.
            "15 20.03.2024 500 -> 1 (10.01.2024 left 0)",
            "+21 20.03.2024 1200 -> 2 (10.02.2024 left 0)",
            // 3000 = March 1000 + April 1200 (1500 less the user's 300) + 800 of May (dated that day).
            "17 10.05.2024 1000 -> 3 (10.03.2024 left 0)",
            "+22 10.05.2024 1200 -> 4 (10.04.2024 left 0)",
            "+23 10.05.2024 800 -> 5 (10.05.2024 left 200)",
            "18 01.06.2024 100 -> 5 (10.05.2024 left 100)",
            // 6000 settles May to September (100 + 1000 + 2000 + 1000 + 1000); October is not yet
            // accrued, so the 900 over stays unlinked.
            "13 30.09.2024 100 -> 5 (10.05.2024 left 0)",
            "+24 30.09.2024 1000 -> 6 (10.06.2024 left 0)",
            "+25 30.09.2024 2000 -> 7 (10.07.2024 left 0)",
            "+26 30.09.2024 1000 -> 8 (10.08.2024 left 0)",
            "+27 30.09.2024 1000 -> 9 (10.09.2024 left 0)",
            "+28 30.09.2024 900 -> 0",
            // 2500 = October 1000 + November 1300 + 200 of December.
            "19 15.12.2024 1000 -> 10 (10.10.2024 left 0)",
            "+29 15.12.2024 1300 -> 11 (10.11.2024 left 0)",
            "+30 15.12.2024 200 -> 12 (10.12.2024 left 800)",
        };
        const QVector<TLinkStep> steps = LinkOldest(calc);
        QCOMPARE(Texts(steps), expected);
        QCOMPARE(LinkedCount(steps), 16);
        QCOMPARE(calc.LastID, 30);

        // The parts follow their line; nothing else moved or changed.
        const QStringList file = Lines(calc.Kinds[0]);
        QCOMPARE(file.mid(0, 12), Lines(Calc(lines.mid(0, 12)).Kinds[0]));
        QCOMPARE(file.mid(12),
                 (QStringList{"13 30.09.2024 0 100 0 5",   "24 30.09.2024 0 1000 0 6", "25 30.09.2024 0 2000 0 7",
                              "26 30.09.2024 0 1000 0 8",  "27 30.09.2024 0 1000 0 9", "28 30.09.2024 0 900 0 0",
                              "14 15.02.2024 0 500 0 1",   "15 20.03.2024 0 500 0 1",  "21 20.03.2024 0 1200 0 2",
                              "16 05.04.2024 0 300 0 4",   "17 10.05.2024 0 1000 0 3", "22 10.05.2024 0 1200 0 4",
                              "23 10.05.2024 0 800 0 5",   "18 01.06.2024 0 100 0 5",  "19 15.12.2024 0 1000 0 10",
                              "29 15.12.2024 0 1300 0 11", "30 15.12.2024 0 200 0 12", "20 01.07.2024 0 0 50 0"}));

        // Linking again finds only the 900 that nothing can take, and changes nothing.
        const TCalc once = calc;
        const QVector<TLinkStep> again = LinkOldest(calc);
        QCOMPARE(Texts(again), QStringList{"28 30.09.2024 900 -> 0"});
        QCOMPARE(LinkedCount(again), 0);
        QCOMPARE(Lines(calc.Kinds[0]), Lines(once.Kinds[0]));
        QCOMPARE(calc.LastID, 30);
    }

    void cases_data()
    {
        QTest::addColumn<QVector<TLine>>("lines");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("no accrual") << QVector<TLine>{Line(1, "01.02.2024", 0, 100)}
                                    << QStringList{"1 01.02.2024 100 -> 0"};
        QTest::newRow("repaid before the accrual")
            << QVector<TLine>{Line(1, "10.02.2024", 500), Line(2, "01.02.2024", 0, 100)}
            << QStringList{"2 01.02.2024 100 -> 0"};
        QTest::newRow("repaid on the accrual's day")
            << QVector<TLine>{Line(1, "10.02.2024", 500), Line(2, "10.02.2024", 0, 100)}
            << QStringList{"2 10.02.2024 100 -> 1 (10.02.2024 left 400)"};
        // In whole kopecks: 0.30 settles 0.10 and 0.20 exactly, with nothing over.
        QTest::newRow("kopecks")
            << QVector<TLine>{Line(1, "01.01.2024", 0.1), Line(2, "02.01.2024", 0.2), Line(3, "03.01.2024", 0, 0.3)}
            << QStringList{"3 03.01.2024 0.1 -> 1 (01.01.2024 left 0)", "+4 03.01.2024 0.2 -> 2 (02.01.2024 left 0)"};
        // Two repayments on one day go in file order.
        QTest::newRow("same day, file order")
            << QVector<TLine>{Line(1, "01.01.2024", 100), Line(2, "02.01.2024", 100), Line(3, "05.01.2024", 0, 30),
                              Line(4, "05.01.2024", 0, 90)}
            << QStringList{"3 05.01.2024 30 -> 1 (01.01.2024 left 70)", "4 05.01.2024 70 -> 1 (01.01.2024 left 0)",
                           "+5 05.01.2024 20 -> 2 (02.01.2024 left 80)"};
        // A link already made keeps its accrual's debt even when it was made for a later payment.
        QTest::newRow("existing link taken first")
            << QVector<TLine>{Line(1, "01.01.2024", 100), Line(2, "02.01.2024", 100), Line(3, "10.01.2024", 0, 100, 1),
                              Line(4, "05.01.2024", 0, 50)}
            << QStringList{"4 05.01.2024 50 -> 2 (02.01.2024 left 50)"};
        // A penalty paid on the repayment line stays on its first part.
        QTest::newRow("penalty stays on the line")
            << QVector<TLine>{Line(1, "01.01.2024", 100), Line(2, "02.01.2024", 100), Line(3, "05.01.2024", 0, 150, 0, 7)}
            << QStringList{"3 05.01.2024 100 -> 1 (01.01.2024 left 0)", "+4 05.01.2024 50 -> 2 (02.01.2024 left 50)"};
        QTest::newRow("negative repayment is none")
            << QVector<TLine>{Line(1, "01.01.2024", 100), Line(2, "05.01.2024", 0, -50)} << QStringList{};
    }
    void cases()
    {
        QFETCH(QVector<TLine>, lines);
        TCalc calc = Calc(lines);
        double paidBefore = 0, penaltyBefore = 0;
        for (const TLine &l : lines) {
            paidBefore += l.DelS;
            penaltyBefore += l.DelF;
        }
        QTEST(Texts(LinkOldest(calc)), "steps");
        double paidAfter = 0, penaltyAfter = 0;
        for (const TLine &l : calc.Kinds[0].Line) {
            paidAfter += l.DelS;
            penaltyAfter += l.DelF;
        }
        QCOMPARE(qRound64(paidAfter * 100), qRound64(paidBefore * 100));
        QCOMPARE(penaltyAfter, penaltyBefore);
    }

    // Each kind settles its own accruals only.
    void kindsApart()
    {
        TCalc calc;
        calc.Kinds = {TList{QStringLiteral("A"), {Line(1, "01.01.2024", 100)}},
                      TList{QStringLiteral("B"), {Line(2, "05.01.2024", 0, 60)}},
                      TList{QStringLiteral("C"), {Line(3, "01.01.2024", 80), Line(4, "05.01.2024", 0, 60, 1)}}};
        calc.LastID = 4;
        const QVector<TLinkStep> steps = LinkOldest(calc);
        // ID 1 is an accrual of another kind, so the C repayment names none of its own.
        QCOMPARE(Texts(steps), (QStringList{"2 05.01.2024 60 -> 0", "4 05.01.2024 60 -> 3 (01.01.2024 left 20)"}));
        QCOMPARE(steps[0].Kind, 1);
        QCOMPARE(steps[1].Kind, 2);
        QCOMPARE(calc.Kinds[1].Line[0].FID, 0);
        QCOMPARE(calc.Kinds[2].Line[1].FID, 3);
    }
};

ZENTAVO_TEST_MAIN(TstCoreLink)
#include "tst_core_link.moc"
