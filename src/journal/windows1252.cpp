#include "windows1252.h"

#include <QString>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
// What the bytes 0x80 to 0x9F stand for; the other bytes are Latin-1. Zero marks the five bytes
// that stand for nothing.
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte for `c`, or -1 when Windows-1252 has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (high[i] == c)
            return 0x80 + i;
    }
    return -1;
}
} // namespace

void encodeWindows1252(QStringView text, char *out)
{
    for (const QChar c : text) {
        const int byte = byteFor(c.unicode());
        if (byte < 0)
            throw std::runtime_error(
                u"« %1 » contient un caractère que le journal, en Windows-1252, ne peut pas écrire"_s
                    .arg(text)
                    .toStdString());
        *out++ = char(byte);
    }
}
