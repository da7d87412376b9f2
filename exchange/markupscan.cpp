#include "exchange/markupscan.h"

#include <algorithm>
#include <cstring>

namespace Exchange {

namespace {

// The first byte at or after `from` that equals c, or size.
int find(const char *data, int from, int size, char c)
{
    const void *at = std::memchr(data + from, c, size_t(size - from));
    return at ? int(static_cast<const char *>(at) - data) : size;
}

bool notUtf8(unsigned char c)
{
    return c == 0 || c >= 0xFE;
}

} // namespace

void MarkupScan::place(const char *data, int at)
{
    int from = 0;
    if (const void *last = memrchr(data, '\n', size_t(at))) {
        from = int(static_cast<const char *>(last) - data) + 1;
        lines += std::count(data, data + from, '\n');
        columns = 0;
    }
    for (int i = from; i < at; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        // The reader counts UTF-16 units: a character beyond them is two.
        columns += int((c & 0xC0) != 0x80) + int(c >= 0xF0);
    }
}

MarkupScan::Verdict MarkupScan::scan(const char *data, int size)
{
    // One pass that the compiler vectorises; the bytes are looked for only
    // when there is one.
    bool bad = false;
    for (int i = 0; i < size; ++i)
        bad |= notUtf8(static_cast<unsigned char>(data[i]));
    if (bad) {
        int at = 0;
        while (!notUtf8(static_cast<unsigned char>(data[at])))
            ++at;
        place(data, at);
        return data[at] == 0 ? Verdict::Nul : Verdict::NotUtf8;
    }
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
                state = State::Pi;
            } else if (c == '/') {
                state = State::EndTag;
            } else {
                state = State::Tag;
                attributes = 0;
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
        case State::EndTag:
            i = find(data, i, size, '>');
            if (i < size) {
                state = State::Text;
                ++i;
            }
            continue;
        case State::Tag:
            if (c == '"' || c == '\'') {
                quote = c;
                state = State::Value;
            } else if (c == '>') {
                state = State::Text;
            } else if (c == '=' && ++attributes > kMaxAttributes) {
                // Every attribute has its '=' outside quotes, and nothing
                // else in a start tag does.
                place(data, i);
                return Verdict::TooManyAttributes;
            }
            break;
        case State::Value:
            i = find(data, i, size, quote);
            if (i < size) {
                state = State::Tag;
                ++i;
            }
            continue;
        case State::Declaration:
            break;
        }
        ++i;
    }
    place(data, size);
    offset += size;
    return Verdict::Fine;
}

} // namespace Exchange
