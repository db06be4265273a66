#ifndef DORV_ISTREAM_H
#define DORV_ISTREAM_H

#include <cstdint>
#include <istream>
#include <string>

// Buffered scanner over an input stream: reads the stream in chunks of at
// most CHUNK bytes and parses numbers, characters, words and lines from the
// chunk in memory.  Once the stream has failed (end of input included) the
// scanner is at its end and every further read sees the end mark.
class Istream
{
public:
    static constexpr unsigned BUFFER_SIZE = 2048;
    static constexpr unsigned CHUNK = BUFFER_SIZE - 1;
    static constexpr char END_MARK = static_cast<char>(-1);

    explicit Istream(std::istream& in);

    // Next chunk (or the end mark once the stream has failed).
    void resetBuffer();
    // Consumes and returns the next character; END_MARK at the end of input.
    char next()
    {
        if (idx == size)
            refill();
        return atEnd ? END_MARK : buff[idx++];
    }
    bool eof()
    {
        if (idx == size)
            refill();
        return atEnd;
    }
    // The next character without consuming it; END_MARK at the end of input.
    char peek() { return eof() ? END_MARK : buff[idx]; }

    // A carriage return is white space and ends a line as a line feed does:
    // CRLF and CR-only line ends read as LF ones.
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
    static bool isCipher(char c) { return c >= '0' && c <= '9'; }

    void skipBlanks();
    // A 'c' where a token could begin starts a comment that runs to the end
    // of its line.
    void skipBlanksAndComments();

    // Skip blanks and comments, then read a decimal number; the character
    // that ends it is consumed too.  False, with the value untouched, when
    // no digit stands there (that character is consumed).  A number must end
    // at white space or at the end of input, and must fit its type: anything
    // else is a parse error.
    bool read(unsigned& value);
    bool read(uint64_t& value);
    bool read(int& value);  // an optional '-' right before the digits
    // Skip blanks, then the next character, whatever it is.
    void read(char& c);
    // Skip blanks, then the characters up to the next blank (consumed).
    bool read(std::string& word);
    // The rest of the line (at most size characters kept) into buffer,
    // which needs room for size + 1 bytes; the line end (LF, CR or CRLF) is
    // consumed, not kept.
    void getline(char* buffer, unsigned size);

    // The character that ended the last number read (END_MARK at the end).
    char terminator() const { return lastTerminator; }

    // The header line "p cnf V C" or "p wcnf V C [TOP]"; weighted (when
    // given) tells whether it was a wcnf header.
    bool readInfoDimacs(unsigned& variables, unsigned& clauses, uint64_t& maxWeight, bool* weighted = nullptr);

    // Bytes taken from the stream so far.
    uint64_t bytesRead() const { return bytes; }
    // Every variable or atom costs the engine memory, so the readers accept
    // a variable or atom number only up to the size of the input in bytes
    // plus a small number that any input may use: a file of a few bytes
    // cannot make them create millions of variables, while dense numberings,
    // as grounders and DIMACS writers produce them, always fit.  justifies
    // reads ahead (keeping the bytes for the scanner) as far as the number
    // needs; false when the whole input is too short for it.
    static constexpr uint64_t FREE_VARIABLES = 1u << 14;
    bool justifies(uint64_t number);
    // The parse error for a number that the input does not justify; what
    // names it ("Variable", "Atom", ...).
    [[noreturn]] void unjustified(const char* what, uint64_t number) const;

private:
    void refill();
    // Takes bytes from the stream beyond the current chunk until bytesRead()
    // reaches total or the stream ends.
    void readAhead(uint64_t total);
    // Reads the digits after the first one, c; false when c is no digit.
    bool readDigits(char c, uint64_t& value, uint64_t limit);
    void skipSpacesOnLine();
    // A number on the current line (after blanks and tabs only); lineOpen
    // turns false once a number has ended the line.
    bool readOnLine(uint64_t& value, uint64_t limit, bool& lineOpen);

    std::istream& in;
    char buff[BUFFER_SIZE];
    unsigned idx;
    unsigned size;
    uint64_t bytes;
    // Bytes read ahead of the chunk, served by the next refills from aheadPos.
    std::string ahead;
    size_t aheadPos;
    bool atEnd;
    char lastTerminator;
};

#endif
