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

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static bool isCipher(char c) { return c >= '0' && c <= '9'; }

    void skipBlanks();
    // A 'c' where a token could begin starts a comment that runs to the end
    // of its line.
    void skipBlanksAndComments();

    // Skip blanks and comments, then read a decimal number; the character
    // that ends it is consumed too.  False, with the value untouched, when
    // no digit stands there (that character is consumed).  A number that
    // does not fit its type is a parse error.
    bool read(unsigned& value);
    bool read(uint64_t& value);
    bool read(int& value);  // an optional '-' right before the digits
    // Skip blanks, then the next character, whatever it is.
    void read(char& c);
    // Skip blanks, then the characters up to the next blank (consumed).
    bool read(std::string& word);
    // The rest of the line (at most size characters kept) into buffer,
    // which needs room for size + 1 bytes; the '\n' is consumed, not kept.
    void getline(char* buffer, unsigned size);

    // The character that ended the last number read (END_MARK at the end).
    char terminator() const { return lastTerminator; }

    bool readInfoDimacs(unsigned& variables, unsigned& clauses, uint64_t& maxWeight);

private:
    void refill();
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
    bool atEnd;
    char lastTerminator;
};

#endif
