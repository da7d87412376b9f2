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
// The longest name Qt's reader takes, in UTF-16 units (a prefix and its
// colon included). It refuses a longer one with the words of an attribute's
// name whatever the name is, and where it stopped reading, not where the
// name begins: the scan refuses it first, as what it names, at its start.
constexpr int kMaxNameUnits = 4096;

// Goes through the bytes of a file before the XML reader does, piece by
// piece, and refuses a start tag with more than kMaxAttributes attributes
// while the reader still waits for the tag's end, and a name of an element,
// an attribute or a processing instruction longer than kMaxNameUnits. A
// name is what the reader takes for one: the bytes up to a blank or one of
// the marks that end its names, so the scan refuses no name the reader
// would read. It reads UTF-8 only (the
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
        LongElementName,
        LongAttributeName,
        LongInstructionName,
    };

    // The next piece of the file; a refusal sets *at to the byte of the
    // piece where it was seen: for a long name, its first byte, or 0 when it
    // began in an earlier piece.
    Verdict scan(const char *data, int size, int *at);
    // The UTF-16 units that earlier pieces held of the long name refused
    // (0 when it began in the piece): a name holds no line break, so it
    // begins that many units before where the piece's first byte stands.
    int nameUnitsBefore() const { return unitsBefore; }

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
        Pi,        // a processing instruction after its name
        Question,  // a '?' in a processing instruction
        EndName,   // "</" and the element's name
        EndTag,    // after the name of an end tag
        Target,    // "<?" and the instruction's name
        Tag,       // a start tag
        Value,     // an attribute value, closed by quote
        Declaration,
    };
    // What a name is taken for.
    enum class Name : quint8 {
        None, // no name the scan bounds: a value without quotes, a broken tag
        Element,
        Attribute,
        Instruction,
    };
    // Goes over the bytes of a name from i (its first, or the first of
    // this piece) to the byte after it or the piece's end, adding their
    // units to it; gives where it stopped.
    int name(const char *data, int i, int size);
    Verdict refused(int *at);

    State state = State::Text;
    char quote = 0;
    int attributes = 0; // of the open start tag
    Name next = Name::None;   // what a name that begins in the tag now names
    Name naming = Name::None; // the name being read
    bool inName = false;
    int units = 0;         // of the name being read, so far
    qint64 nameAt = 0;     // its first byte in the file
    int unitsAtStart = 0;  // of a name begun before the piece, at its start
    int unitsBefore = 0;   // of the long name, in earlier pieces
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
