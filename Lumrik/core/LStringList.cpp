#include "LStringList.h"

#include "LSafeFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int Attempts = 300;

void PauseBeforeRetry() { QThread::msleep(QRandomGenerator::global()->bounded(10)); }

#ifdef Q_OS_WIN
QStringDecoder AnsiDecoder() { return QStringDecoder(QStringConverter::System); }
QStringEncoder AnsiEncoder() { return QStringEncoder(QStringConverter::System); }
#else
// Where the system has no ANSI code page, the files keep the one they have on Russian Windows.
QStringDecoder AnsiDecoder() { return QStringDecoder("windows-1251"); }
QStringEncoder AnsiEncoder() { return QStringEncoder("windows-1251"); }
#endif

QString NoCodePage() { return QStringLiteral("кодировка Windows-1251 недоступна в этой системе"); }

QByteArray EncodeAnsi(const QString &text)
{
    QStringEncoder enc = AnsiEncoder();
    QByteArray bytes = enc.encode(text);
    if (!enc.hasError())
        return bytes;
    // A character the code page lacks is written as "?": encode one code point at a time to find them.
    bytes.clear();
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one = AnsiEncoder();
        const QByteArray b = one.encode(QStringView(text).mid(i, len));
        bytes += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        i += len - 1;
    }
    return bytes;
}

} // namespace

QByteArray LStringList::Encode(const QStringList &sl)
{
    QString text;
    for (const QString &line : sl) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return EncodeAnsi(text);
}

namespace {
// The code page byte by byte, when it has one character for every byte (Windows-1251 does): long
// files are then read in one pass, a line straight into its string. Empty for any other.
const std::vector<char16_t> &SingleByteTable()
{
    static const std::vector<char16_t> table = []() {
        std::vector<char16_t> t(256);
        // The code page has no state between bytes: one decoder reads them one at a time.
        QStringDecoder dec = AnsiDecoder();
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString one = dec.decode(QByteArrayView(&byte, 1));
            // Line breaks must stay the bytes they are, and nothing else may become one.
            const bool isBreak = b == '\r' || b == '\n';
            if (!dec.isValid() || dec.hasError() || one.size() != 1 ||
                isBreak != (one.at(0) == QLatin1Char('\r') || one.at(0) == QLatin1Char('\n')))
                return std::vector<char16_t>();
            t[static_cast<size_t>(b)] = one.at(0).unicode();
        }
        return t;
    }();
    return table;
}

QString DecodeWithTable(QByteArrayView line, const std::vector<char16_t> &table)
{
    QString text(line.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : line)
        *out++ = table[static_cast<unsigned char>(byte)];
    return text;
}
} // namespace

QStringList LStringList::Decode(const QByteArray &bytes)
{
    const std::vector<char16_t> &table = SingleByteTable();
    if (!table.empty()) {
        QStringList lines;
        SplitLines(bytes, [&](QByteArrayView line) { lines.append(DecodeWithTable(line, table)); });
        return lines;
    }
    QStringDecoder dec = AnsiDecoder();
    const QString text = dec.decode(bytes);
    QStringList lines;
    int start = 0;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString LStringList::DecodeLine(QByteArrayView line)
{
    const std::vector<char16_t> &table = SingleByteTable();
    if (!table.empty())
        return DecodeWithTable(line, table);
    QStringDecoder dec = AnsiDecoder();
    return dec.decode(line);
}

bool LStringList::LoadFromFile(QStringList &sl, const QString &f, QString *error) const
{
    sl.clear();
    QByteArray bytes;
    if (!LoadBytes(bytes, f, error))
        return false;
    sl = Decode(bytes);
    return true;
}

bool LStringList::LoadBytes(QByteArray &bytes, const QString &f, QString *error) const
{
    bytes.clear();
    QString reason;
    const auto fail = [&]() {
        if (error)
            *error = reason;
        return false;
    };
    QStringDecoder dec = AnsiDecoder();
    if (!dec.isValid()) {
        reason = NoCodePage();
        return fail();
    }
    const QFileInfo info(f);
    if (f.isEmpty() || !info.exists()) {
        reason = QStringLiteral("файл не найден");
        return fail();
    }
    // A file that exists but is busy may open a moment later; anything else will not.
    for (int attempt = 0; !LSafeFile::Read(f, bytes, &reason); ++attempt) {
        if (attempt + 1 >= Attempts || !info.isFile() || !info.isReadable() || info.size() > LSafeFile::MaxReadSize)
            return fail();
        PauseBeforeRetry();
    }
    return true;
}

bool LStringList::SaveToFile(const QStringList &sl, const QString &f, QString *error) const
{
    if (f.isEmpty())
        return false;
    if (!AnsiEncoder().isValid()) {
        if (error)
            *error = QDir::toNativeSeparators(f) + QStringLiteral(": ") + NoCodePage();
        return false;
    }
    const QByteArray bytes = Encode(sl);
    // A busy file may be free a moment later; a missing folder or a full disk will not.
    for (int attempt = 0;; ++attempt) {
        if (LSafeFile::Write(f, bytes, error))
            return true;
        if (attempt + 1 >= Attempts || !LSafeFile::WriteObstacle(f, bytes.size()).isEmpty())
            return false;
        PauseBeforeRetry();
    }
}

QString LStringList::StringsRead(const QStringList &sl, int index) const
{
    return index >= 0 && index < sl.size() ? sl.at(index) : QString();
}

void LStringList::StringsWrite(QStringList &sl, int index, const QString &s) const
{
    while (index >= sl.size())
        sl.append(QString());
    if (index >= 0)
        sl[index] = s;
}

void LStringList::Delete(QStringList &sl, int index) const
{
    if (index >= 0 && index < sl.size())
        sl.removeAt(index);
}
