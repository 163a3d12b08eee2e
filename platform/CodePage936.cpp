/*
 * Converts text to code page 936 one character at a time. ASCII is copied byte for byte, and every
 * other code point is turned into UTF-8 and passed through an iconv descriptor. Characters the
 * code page lacks, or every non-ASCII character when the descriptor could not be opened, become
 * '?'. Lengths are measured by converting, and truncation adds whole characters while the running
 * byte count stays within the limit.
 */
#include "platform/CodePage936.h"

#include <QList>
#include <cerrno>
#include <iconv.h>

namespace platform {

namespace {

// One iconv conversion per call: iconv descriptors are not shareable
// between threads.
class Utf8ToGbk {
public:
    Utf8ToGbk() : m_cd(iconv_open("CP936", "UTF-8")) {}
    ~Utf8ToGbk() {
        if (Valid()) iconv_close(m_cd);
    }
    Utf8ToGbk(const Utf8ToGbk&) = delete;
    Utf8ToGbk& operator=(const Utf8ToGbk&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts one character's UTF-8 bytes; false when the code page lacks it.
    bool Convert(const QByteArray& utf8, std::string& out) {
        char buffer[8];
        char* in = const_cast<char*>(utf8.constData());
        size_t inLeft = static_cast<size_t>(utf8.size());
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // Resets the descriptor's shift state so nothing from the previous character carries into
        // this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        return true;
    }

private:
    iconv_t m_cd;
};

}  // namespace

std::string ToCodePage936(const QString& text) {
    std::string out;
    Utf8ToGbk converter;
    const QList<uint> codePoints = text.toUcs4();
    for (uint codePoint : codePoints) {
        if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
            continue;
        }
        const char32_t one[1] = {static_cast<char32_t>(codePoint)};
        const QByteArray utf8 = QString::fromUcs4(one, 1).toUtf8();
        if (!converter.Valid() || !converter.Convert(utf8, out)) out.push_back('?');
    }
    return out;
}

int CodePage936Length(const QString& text) { return static_cast<int>(ToCodePage936(text).size()); }

QString TruncateToCodePage936(const QString& text, int maxBytes) {
    QString kept;
    int bytes = 0;
    const QList<uint> codePoints = text.toUcs4();
    for (uint codePoint : codePoints) {
        const char32_t one[1] = {static_cast<char32_t>(codePoint)};
        const QString character = QString::fromUcs4(one, 1);
        // Each character is measured by a full conversion, which opens a fresh descriptor for
        // every character.
        const int length = CodePage936Length(character);
        // Stops at the first character that does not fit, even if a later one would: with maxBytes
        // 3, "a中文" keeps "a中" (1 + 2 bytes), since 文 would make 5.
        if (bytes + length > maxBytes) break;
        bytes += length;
        kept += character;
    }
    return kept;
}

}  // namespace platform
