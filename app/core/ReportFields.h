#pragma once
// The report's dates and numbers written straight into the line being built (UTF-8), byte for byte
// as LDateTime::Date, LNumber::FixedText(x, 2) and "%d" write them, without a locale or a QDate
// per call.
#include "LTypes.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace ReportFields
{
// A line of text being built: appends are inline and the buffer is kept from line to line, since
// a long report makes millions of them.
class TLineBuffer
{
  public:
    void Clear() { m_size = 0; }
    void Append(const char *p, size_t n)
    {
        Ensure(n);
        std::memcpy(m_data.get() + m_size, p, n);
        m_size += n;
    }
    // A literal: its length is known when compiled.
    template <size_t N> TLineBuffer &operator+=(const char (&literal)[N])
    {
        Append(literal, N - 1);
        return *this;
    }
    TLineBuffer &operator+=(std::string_view s)
    {
        Append(s.data(), s.size());
        return *this;
    }
    TLineBuffer &operator+=(char c)
    {
        Ensure(1);
        m_data[m_size++] = c;
        return *this;
    }
    std::string_view View() const { return {m_data.get(), m_size}; }

  private:
    void Ensure(size_t n)
    {
        if (m_size + n > m_capacity)
            Grow(m_size + n);
    }
    void Grow(size_t need);

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// "dd.mm.yyyy" of the day, as LDateTime::Date gives it.
void AppendDate(TLineBuffer &out, TDateTime day);
// x with two decimals and the separator sep (a comma or a point), as LNumber::FixedText(x, 2)
// gives it under a locale whose separator is sep.
void AppendFixed2(TLineBuffer &out, double x, char sep);
void AppendInt(TLineBuffer &out, qint64 n);
} // namespace ReportFields
