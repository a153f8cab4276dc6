/*
 * Tests the program's text-file layer and its small string and path helpers against fixed cases.
 * Loading reads bytes as Windows-1251 and splits on CR LF, LF or a lone CR, and a final break adds
 * no empty line. Saving writes Windows-1251 with CR LF after every line, and a failed write leaves
 * the existing file as it was. Each test writes its input under the program directory through the
 * test utilities, calls a helper of the shared Lumrik object and compares the result with the
 * expected lines or bytes.
 */
#include "LFile.h"
#include "LString.h"
#include "LStringList.h"
#include "TLumrik.h"
#include "testutils.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

class TstCoreFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs the raw bytes of a file with the lines loading must give.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("final break makes no empty line") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("LF and empty line") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
        QTest::newRow("CR alone") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // A lone break ends one empty line, so this gives one empty string while the empty file
        // gives no lines at all.
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
        // "Пеня" in Windows-1251.
        QTest::newRow("Cyrillic") << QByteArray("\xcf\xe5\xed\xff\r\n") << QStringList{QStringLiteral("Пеня")};
        // A UTF-8 byte-order mark is not recognised: its bytes read as Windows-1251 letters.
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbfx") << QStringList{QStringLiteral("п»їx")};
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString f = TestUtils::InProgramDir(QStringLiteral("load.txt"));
        TestUtils::WriteBytes(f, bytes);
        // The list starts with "old", so the comparison shows that loading replaces the content
        // rather than appending to it.
        QStringList sl{QStringLiteral("old")};
        QVERIFY(Lumrik->SL->LoadFromFile(sl, f));
        QCOMPARE(sl, lines);
    }

    // Every byte of the code page, as the general converter reads it, with each kind of line break.
    void decodeAgreesWithTheConverter()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
        // The run of all 256 bytes already holds 0x0A and 0x0D, and the tail adds CR LF, LF, an
        // empty line and a lone CR before CR LF, so the split must try "\r\n" before the single
        // characters.
        bytes += "\r\n\xc0\n\n\xff\r\r\n";
        const QString text = QStringDecoder("windows-1251").decode(bytes);
        QStringList expected = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        expected.removeLast(); // the final break makes no empty line
        QCOMPARE(LStringList::Decode(bytes), expected);
    }

    void loadMissingEmptiesTheList()
    {
        QStringList sl{QStringLiteral("old")};
        // After a failed load the list is emptied, not left holding "old".
        QVERIFY(!Lumrik->SL->LoadFromFile(sl, TestUtils::InProgramDir(QStringLiteral("missing.txt"))));
        QVERIFY(sl.isEmpty());
        // A directory is refused like a missing file.
        QVERIFY(!Lumrik->SL->LoadFromFile(sl, TestUtils::ProgramDir()));
    }

    void saveWritesAnsiWithCrLf_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two lines") << QStringList{"a", "b"} << QByteArray("a\r\nb\r\n");
        QTest::newRow("no lines") << QStringList{} << QByteArray();
        QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("Cyrillic") << QStringList{QStringLiteral("[Квартплата]")} << QByteArray("[\xca\xe2\xe0\xf0\xf2\xef\xeb\xe0\xf2\xe0]\r\n");
        // Characters Windows-1251 lacks become "?"; the euro sign and the en-dash exist there.
        QTest::newRow("unrepresentable") << QStringList{QStringLiteral("a\u4e2db\U0001F600c")} << QByteArray("a?b?c\r\n");
        QTest::newRow("euro and dash") << QStringList{QStringLiteral("\u20ac\u2013")} << QByteArray("\x88\x96\r\n");
    }
    void saveWritesAnsiWithCrLf()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        const QString f = TestUtils::InProgramDir(QStringLiteral("save.txt"));
        // The file is seeded with longer content, so matching bytes prove the save truncates it
        // and does not write over it in place.
        TestUtils::WriteBytes(f, "previous longer content\r\n");
        QVERIFY(Lumrik->SL->SaveToFile(lines, f));
        QCOMPARE(TestUtils::ReadBytes(f), bytes);
    }

    void roundTripIsByteForByte()
    {
        QByteArray all;
        for (int b = 0x20; b < 0x100; ++b)
            if (b != 0x98) // the one byte Windows-1251 leaves undefined
                all.append(char(b));
        // Four lines come back: "x", the byte run, an empty line and "last". The final CR LF makes
        // no fifth line, so saving them gives the same bytes.
        const QByteArray bytes = "x\r\n" + all + "\r\n\r\nlast\r\n";
        const QString f = TestUtils::InProgramDir(QStringLiteral("roundtrip.txt"));
        TestUtils::WriteBytes(f, bytes);
        QStringList sl;
        QVERIFY(Lumrik->SL->LoadFromFile(sl, f));
        QCOMPARE(sl.size(), 4);
        QVERIFY(Lumrik->SL->SaveToFile(sl, f));
        QCOMPARE(TestUtils::ReadBytes(f), bytes);
    }

    void failedSaveLeavesTheOldFile()
    {
        // A 250-character name leaves no room for the temporary file's suffix beside it, so the
        // new text can never be written; the file the user had must survive untouched.
        const QString f = TestUtils::InProgramDir(QString(250, QLatin1Char('k')));
        TestUtils::WriteBytes(f, "kept\r\n");
        QVERIFY(!Lumrik->SL->SaveToFile({QStringLiteral("new")}, f));
        QCOMPARE(TestUtils::ReadBytes(f), QByteArray("kept\r\n"));
        // Only the kept file's name contains "kkkk", so the failed save left no temporary file in
        // the directory.
        QCOMPARE(QDir(TestUtils::ProgramDir()).entryList(QDir::Files).filter(QStringLiteral("kkkk")).size(), 1);
    }

    void saveIntoMissingFolderFails()
    {
        const QString f = TestUtils::InProgramDir(QStringLiteral("no-such-folder/a.txt"));
        QVERIFY(!Lumrik->SL->SaveToFile({QStringLiteral("a")}, f));
        // The failed save creates nothing at the target path.
        QVERIFY(!QFile::exists(f));
    }

    void listOperations()
    {
        QStringList sl{"a", "b"};
        // Writing past the end pads with empty strings, so index 5 in a list of two gives six
        // entries.
        Lumrik->SL->StringsWrite(sl, 5, QStringLiteral("f"));
        QCOMPARE(sl, (QStringList{"a", "b", "", "", "", "f"}));
        // A negative index writes nothing, reads as an empty string, and deletes nothing.
        Lumrik->SL->StringsWrite(sl, -1, QStringLiteral("x"));
        QCOMPARE(sl.size(), 6);
        QCOMPARE(Lumrik->SL->StringsRead(sl, -1), QString());
        // Index 6 is one past the last entry, so it reads as empty and deleting it changes
        // nothing.
        QCOMPARE(Lumrik->SL->StringsRead(sl, 6), QString());
        QCOMPARE(Lumrik->SL->StringsRead(sl, 5), QStringLiteral("f"));
        Lumrik->SL->Delete(sl, 6);
        Lumrik->SL->Delete(sl, -1);
        QCOMPARE(sl.size(), 6);
        Lumrik->SL->Delete(sl, 0);
        QCOMPARE(sl.first(), QStringLiteral("b"));
    }

    void programFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        // Only a drive letter with a backslash and a leading slash count as absolute; a server
        // path and a drive with a forward slash are joined to the program directory.
        QTest::newRow("bare name") << "Zentavo.txt" << true;
        QTest::newRow("drive path") << "D:\\calc\\a.txt" << false;
        QTest::newRow("server path counts as relative") << "\\\\server\\share\\a.txt" << true;
        QTest::newRow("drive with slash counts as relative") << "D:/calc/a.txt" << true;
        QTest::newRow("root path") << "/tmp/a.zv.txt" << false;
    }
    void programFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        // A relative name gets the program directory, as ProgramDirName returns it, put in front
        // of it.
        QCOMPARE(Lumrik->F->ProgramFileName(name), relative ? TestUtils::ProgramDir() + name : name);
        QCOMPARE(Lumrik->F->ProgramDirName(), TestUtils::ProgramDir());
    }

    void fileNameParts()
    {
        const LFile &F = *Lumrik->F;
        QCOMPARE(F.ExtractFilePath(QStringLiteral("C:\\Prog\\App.exe"), true), QStringLiteral("C:\\Prog\\"));
        // With false the drive "C:\" is dropped from the path.
        QCOMPARE(F.ExtractFilePath(QStringLiteral("C:\\Prog\\App.exe"), false), QStringLiteral("Prog\\"));
        // A path ending in a backslash loses its last folder: "C:\Prog\" gives "C:\".
        QCOMPARE(F.ExtractFilePath(QStringLiteral("C:\\Prog\\"), true), QStringLiteral("C:\\"));
        QCOMPARE(F.ExtractFilePath(QStringLiteral("App.exe"), true), QString());
        QCOMPARE(F.ExtractFilePath(QStringLiteral("/opt/zentavo/Zentavo"), true), QStringLiteral("/opt/zentavo/"));
        QCOMPARE(F.ExtractFileName(QStringLiteral("C:\\Prog\\App.exe"), false), QStringLiteral("App"));
        QCOMPARE(F.ExtractFileName(QStringLiteral("C:\\Prog\\App.exe"), true), QStringLiteral("App.exe"));
        // Without its extension, a name that starts with a dot is empty.
        QCOMPARE(F.ExtractFileName(QStringLiteral(".hidden"), false), QString());
        QString dir = QStringLiteral("C:\\Prog");
        F.DirSlash(dir, QLatin1Char('\\'), true);
        QCOMPARE(dir, QStringLiteral("C:\\Prog\\"));
        F.DirSlash(dir, QLatin1Char('\\'), false);
        QCOMPARE(dir, QStringLiteral("C:\\Prog"));
        dir = QStringLiteral("C:\\Prog/");
        F.DirSlash(dir, QLatin1Char('\\'), true);
        // Only the given character counts as a slash, so a path ending in "/" gets a backslash
        // added after it.
        QCOMPARE(dir, QStringLiteral("C:\\Prog/\\"));
        QCOMPARE(F.SaveDialog(QStringLiteral("Иванов"), QStringLiteral("zv.txt")), QStringLiteral("Иванов.zv.txt"));
        // The extension is added unless the name already ends with it, in any letter case and with
        // or without the dot before it; "txt" alone gets it.
        QCOMPARE(F.SaveDialog(QStringLiteral("Иванов.ZV.TXT"), QStringLiteral("zv.txt")), QStringLiteral("Иванов.ZV.TXT"));
        QCOMPARE(F.SaveDialog(QStringLiteral("Ивановzv.txt"), QStringLiteral("zv.txt")), QStringLiteral("Ивановzv.txt"));
        QCOMPARE(F.SaveDialog(QStringLiteral("txt"), QStringLiteral("zv.txt")), QStringLiteral("txt.zv.txt"));
    }

    void stringHelpers()
    {
        const LString &S = *Lumrik->S;
        const QChar bar('|');
        // Fields are numbered from 1 and field 0 reads as the first. A field past the end, an
        // empty field, or a field above 1 in a string without the separator gives an empty string.
        QCOMPARE(S.CopyN(QStringLiteral("a|b|c"), 1, bar), QStringLiteral("a"));
        QCOMPARE(S.CopyN(QStringLiteral("a|b|c"), 3, bar), QStringLiteral("c"));
        QCOMPARE(S.CopyN(QStringLiteral("a|b|c"), 4, bar), QString());
        QCOMPARE(S.CopyN(QStringLiteral("a|b|c"), 0, bar), QStringLiteral("a"));
        QCOMPARE(S.CopyN(QStringLiteral("a||c"), 2, bar), QString());
        QCOMPARE(S.CopyN(QStringLiteral("abc"), 1, bar), QStringLiteral("abc"));
        QCOMPARE(S.CopyN(QStringLiteral("abc"), 2, bar), QString());
        QString s = QStringLiteral("12|34");
        // CopyDelete returns the first field and removes it and its separator from the string;
        // with no separator left it takes the rest and empties the string.
        QCOMPARE(S.CopyDelete(s, bar), QStringLiteral("12"));
        QCOMPARE(s, QStringLiteral("34"));
        QCOMPARE(S.CopyDelete(s, bar), QStringLiteral("34"));
        QCOMPARE(s, QString());
        // PosN searches from a 1-based start: from 3 in "abab" it finds the second "b" at 4. Start
        // 0 acts as 1, and an empty pattern or no match gives 0.
        QCOMPARE(S.PosN(3, QStringLiteral("b"), QStringLiteral("abab")), 4);
        QCOMPARE(S.PosN(5, QStringLiteral("b"), QStringLiteral("abab")), 0);
        QCOMPARE(S.PosN(0, QStringLiteral("a"), QStringLiteral("abab")), 1);
        QCOMPARE(S.PosN(1, QString(), QStringLiteral("abab")), 0);
        // Index 0 is the first character; an index past the end gives the default character.
        QCOMPARE(S.SymbolChar(QStringLiteral("abc"), 0, QLatin1Char('-')), QLatin1Char('a'));
        QCOMPARE(S.SymbolChar(QStringLiteral("abc"), 4, QLatin1Char('-')), QLatin1Char('-'));
        // Control characters go with the blanks; inner ones stay.
        QCOMPARE(S.Trim(QStringLiteral("\t [A b]\r\x1a ")), QStringLiteral("[A b]"));
        QCOMPARE(S.Trim(QStringLiteral(" \t ")), QString());
    }
};

ZENTAVO_TEST_MAIN(TstCoreFiles)
#include "tst_core_files.moc"
