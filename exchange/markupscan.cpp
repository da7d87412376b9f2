#include "exchange/markupscan.h"

#include <algorithm>
#include <cstring>

namespace Exchange {

namespace {

// The first byte at or after `from` that equals c, or size: the next few
// bytes looked at in place (markup is short, and a call costs more), the
// rest by the library's search.
int find(const char *data, int from, int size, char c)
{
    const int near = qMin(size, from + 16);
    for (int i = from; i < near; ++i)
        if (data[i] == c)
            return i;
    if (near == size)
        return size;
    const void *at = std::memchr(data + near, c, size_t(size - near));
    return at ? int(static_cast<const char *>(at) - data) : size;
}

bool notUtf8(unsigned char c)
{
    return c == 0 || c >= 0xFE;
}

// What a byte adds to a name as the reader counts it: the UTF-16 units of
// the character it begins (none for a continuation byte), or kEndsName for
// a blank or a mark with which the reader ends every name it reads.
constexpr unsigned char kEndsName = 0xFF;
struct NameBytes
{
    unsigned char units[256];
    constexpr NameBytes() : units()
    {
        for (int c = 0; c < 256; ++c)
            units[c] = (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
        for (const char c : "\n\t\r &#'\"<>[]=%/;?!^|,()+*")
            units[static_cast<unsigned char>(c)] = kEndsName;
    }
};
constexpr NameBytes kNameBytes;

} // namespace

// Eight bytes at a time: every byte but a continuation byte (10xxxxxx)
// begins a character, and a four-byte one (11110xxx) is two units.
qint64 utf16Units(const char *data, int from, int to)
{
    constexpr quint64 high = 0x8080808080808080ULL, ones = 0x0101010101010101ULL;
    // The number of bytes of a word of high bits only that have theirs set
    // (the processor's own count is not there on every x86-64).
    const auto count = [](quint64 bits) { return int(((bits >> 7) * ones) >> 56); };
    qint64 n = 0;
    int i = from;
    for (; i + 8 <= to; i += 8) {
        quint64 w;
        std::memcpy(&w, data + i, sizeof w);
        const quint64 continuation = w & ~(w << 1) & high;
        const quint64 four = w & (w << 1) & (w << 2) & (w << 3) & high;
        n += 8 - count(continuation) + count(four);
    }
    for (; i < to; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        n += int((c & 0xC0) != 0x80) + int(c >= 0xF0);
    }
    return n;
}

inline int MarkupScan::name(const char *data, int i, int size)
{
    if (!inName) {
        inName = true;
        units = 0;
        nameAt = offset + i;
    }
    // Counted in a loop of their own: a file has millions of names. One
    // that names nothing bounded is only followed to its end.
    int n = 0;
    unsigned char u;
    while (i < size && (u = kNameBytes.units[static_cast<unsigned char>(data[i])]) != kEndsName) {
        n += u;
        ++i;
    }
    if (naming != Name::None)
        units += n;
    return i;
}

MarkupScan::Verdict MarkupScan::scan(const char *data, int size, int *at)
{
    // The library's search is many times faster than a loop over the bytes.
    if (std::memchr(data, 0, size_t(size)) || std::memchr(data, 0xFE, size_t(size))
        || std::memchr(data, 0xFF, size_t(size))) {
        int i = 0;
        while (!notUtf8(static_cast<unsigned char>(data[i])))
            ++i;
        *at = i;
        return data[i] == 0 ? Verdict::Nul : Verdict::NotUtf8;
    }
    unitsAtStart = inName ? units : 0;
    int i = 0;
    while (i < size && state != State::Declaration) {
        const char c = data[i];
        switch (state) {
        case State::Text:
            i = find(data, i, size, '<');
            if (i < size) {
                state = State::Open;
                ++i;
            }
            continue;
        case State::Open:
            if (c == '!') {
                state = State::Bang;
            } else if (c == '?') {
                state = State::Target;
            } else if (c == '/') {
                state = State::EndName;
            } else {
                state = State::Tag;
                attributes = 0;
                next = Name::Element;
                continue; // the name's first byte is the tag's
            }
            break;
        case State::Bang:
            if (c == '-') {
                state = State::BangDash;
            } else if (c == '[') {
                state = State::CData;
            } else {
                state = State::Declaration;
                declarationAt = offset + i;
            }
            break;
        case State::BangDash:
            if (c == '-') {
                state = State::Comment;
            } else {
                state = State::Declaration;
                declarationAt = offset + i;
            }
            break;
        case State::Comment:
            i = find(data, i, size, '-');
            if (i < size) {
                state = State::Dash;
                ++i;
            }
            continue;
        case State::Dash:
            state = c == '-' ? State::DashDash : State::Comment;
            break;
        case State::DashDash:
            if (c == '>')
                state = State::Text;
            else if (c != '-')
                state = State::Comment;
            break;
        case State::CData:
            i = find(data, i, size, ']');
            if (i < size) {
                state = State::Bracket;
                ++i;
            }
            continue;
        case State::Bracket:
            state = c == ']' ? State::Brackets : State::CData;
            break;
        case State::Brackets:
            if (c == '>')
                state = State::Text;
            else if (c != ']')
                state = State::CData;
            break;
        case State::Pi:
            i = find(data, i, size, '?');
            if (i < size) {
                state = State::Question;
                ++i;
            }
            continue;
        case State::Question:
            if (c == '>')
                state = State::Text;
            else if (c != '?')
                state = State::Pi;
            break;
        case State::EndName:
            // An end tag no longer than the longest name holds no name
            // too long: millions of end tags go by as before.
            if (!inName) {
                const int close = find(data, i, size, '>');
                if (close < size && close - i <= kMaxNameUnits) {
                    state = State::Text;
                    i = close + 1;
                    continue;
                }
            }
            Q_FALLTHROUGH();
        case State::Target:
            // The name right after "</" or "<?"; what follows it is not
            // bounded here (the reader refuses anything but blanks before
            // an end tag's '>').
            naming = state == State::EndName ? Name::Element : Name::Instruction;
            i = name(data, i, size);
            if (units > kMaxNameUnits)
                return refused(at);
            if (i < size) {
                inName = false;
                // The byte that ended the name may end the markup too.
                state = state == State::EndName ? State::EndTag : State::Pi;
            }
            continue;
        case State::EndTag:
            i = find(data, i, size, '>');
            if (i < size) {
                state = State::Text;
                ++i;
            }
            continue;
        case State::Tag:
            // In a loop of its own: a file has millions of tags.
            for (; i < size; ++i) {
                if (kNameBytes.units[static_cast<unsigned char>(data[i])] != kEndsName) {
                    if (!inName)
                        naming = next;
                    i = name(data, i, size);
                    if (units > kMaxNameUnits)
                        return refused(at);
                    if (i == size)
                        break;
                }
                if (inName) {
                    inName = false;
                    if (naming == Name::Element)
                        next = Name::Attribute;
                } else if (next == Name::Element) {
                    next = Name::None; // a tag without a name the reader refuses
                }
                const char t = data[i];
                if (t == '"' || t == '\'') {
                    quote = t;
                    state = State::Value;
                    break;
                }
                if (t == '>') {
                    state = State::Text;
                    break;
                }
                // Every attribute has its '=' outside quotes, and nothing
                // else in a start tag does; what follows it up to a quote
                // is no name.
                if (t == '=') {
                    next = Name::None;
                    if (++attributes > kMaxAttributes) {
                        *at = i;
                        return Verdict::TooManyAttributes;
                    }
                }
            }
            break;
        case State::Value:
            i = find(data, i, size, quote);
            if (i < size) {
                state = State::Tag;
                next = Name::Attribute;
                ++i;
            }
            continue;
        case State::Declaration:
            break;
        }
        ++i;
    }
    offset += size;
    keepLast(data, size);
    return Verdict::Fine;
}

MarkupScan::Verdict MarkupScan::refused(int *at)
{
    const bool here = nameAt >= offset;
    *at = here ? int(nameAt - offset) : 0;
    unitsBefore = here ? 0 : unitsAtStart;
    switch (naming) {
    case Name::Element:
        return Verdict::LongElementName;
    case Name::Attribute:
        return Verdict::LongAttributeName;
    default:
        return Verdict::LongInstructionName;
    }
}

void MarkupScan::keepLast(const char *data, int size)
{
    // A piece may be shorter than a character (a stream hands on what it
    // has): the bytes kept are the last of all pieces, not of this one.
    char bytes[6];
    int n = 0;
    for (int i = 0; i < lastSize; ++i)
        bytes[n++] = last[i];
    for (int i = qMax(0, size - 3); i < size; ++i)
        bytes[n++] = data[i];
    const int from = qMax(0, n - 3);
    lastSize = n - from;
    std::memcpy(last, bytes + from, size_t(lastSize));
    unfinished = 0;
    for (int i = lastSize - 1; i >= 0; --i) {
        const auto c = static_cast<unsigned char>(last[i]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: its character began before
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (lastSize - i < length)
            unfinished = c >= 0xF0 ? 2 : 1;
        break;
    }
}

} // namespace Exchange
