#pragma once

#include <QtGlobal>

namespace Exchange {

// The most attributes an element of an exchange file may carry: the format
// uses none, and Qt's XML reader checks a start tag's attributes against
// each other pairwise once the tag ends, so a tag of a hundred thousand
// takes minutes. The same reader holds a document type declaration's
// attribute list declarations in the same way: a declaration longer than
// kMaxDeclarationBytes is refused before the reader gets more of it.
constexpr int kMaxAttributes = 64;
constexpr qint64 kMaxDeclarationBytes = 64 * 1024;

// Goes through the bytes of a file before the XML reader does, piece by
// piece, and refuses a start tag with more than kMaxAttributes attributes
// while the reader still waits for the tag's end. It reads UTF-8 only (the
// format's encoding): a byte that no UTF-8 XML text holds (0x00, 0xFE,
// 0xFF, with which the reader's guess at UTF-16 and UTF-32 begins) is
// refused too, and the reader's owner refuses a declared encoding other
// than UTF-8, so that the bytes read here are the characters the reader
// sees.
class MarkupScan
{
public:
    enum class Verdict {
        Fine,
        TooManyAttributes,
        Nul,
        NotUtf8,
    };

    // The next piece of the file; a refusal sets *at to the byte of the
    // piece where it was seen.
    Verdict scan(const char *data, int size, int *at);

    // Inside a declaration of the document type (or markup the reader
    // refuses at once): nothing further is scanned, and the reader's owner
    // hands it no more than kMaxDeclarationBytes past declarationStart().
    bool inDeclaration() const { return state == State::Declaration; }
    qint64 declarationStart() const { return declarationAt; }

    // The UTF-16 units of a character whose first bytes end the pieces
    // scanned so far and whose last ones are still to come: the reader
    // counts it only once it has them all, so a place counted from where
    // the reader stands adds it.
    int unfinishedUnits() const { return unfinished; }

private:
    void keepLast(const char *data, int size);

    enum class State {
        Text,
        Open,      // after '<'
        Bang,      // "<!"
        BangDash,  // "<!-"
        Comment,   // "<!--" ...
        Dash,      // a '-' in a comment
        DashDash,  // "--" in a comment
        CData,     // "<![" ...
        Bracket,   // a ']' in character data
        Brackets,  // "]]"
        Pi,        // "<?" ...
        Question,  // a '?' in a processing instruction
        EndTag,    // "</" ...
        Tag,       // a start tag
        Value,     // an attribute value, closed by quote
        Declaration,
    };
    State state = State::Text;
    char quote = 0;
    int attributes = 0; // of the open start tag
    qint64 offset = 0;  // bytes of earlier pieces
    qint64 declarationAt = 0;
    // The last bytes scanned (at most three: a character has four), for a
    // character split between pieces, and its units.
    char last[3] = {};
    int lastSize = 0;
    int unfinished = 0;
};

// The characters of bytes [from, to) of UTF-8 text as the XML reader counts
// its columns: UTF-16 units.
qint64 utf16Units(const char *data, int from, int to);

} // namespace Exchange
