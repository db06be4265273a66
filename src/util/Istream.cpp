#include "util/Istream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "util/ErrorMessage.h"

Istream::Istream(std::istream& in_)
    : in(in_), idx(0), size(0), bytes(0), aheadPos(0), atEnd(false), lastTerminator(END_MARK)
{
    resetBuffer();
}

void Istream::resetBuffer()
{
    idx = 0;
    size = 0;
    // Bytes taken by readAhead precede whatever the stream still holds, so they are served first.
    // They are already counted in bytes.
    if (aheadPos < ahead.size()) {
        size = static_cast<unsigned>(std::min<size_t>(CHUNK, ahead.size() - aheadPos));
        std::memcpy(buff, ahead.data() + aheadPos, size);
        buff[size] = 0;
        aheadPos += size;
        if (aheadPos == ahead.size()) {
            std::string().swap(ahead);
            aheadPos = 0;
        }
        return;
    }
    // A short last read fails the stream but still delivers its characters, so the end shows up
    // here, one refill later.
    if (!in) {
        atEnd = true;
        buff[0] = END_MARK;
        return;
    }
    in.read(buff, CHUNK);
    size = static_cast<unsigned>(in.gcount());
    bytes += size;
    buff[size] = 0;
    if (size == 0) {
        atEnd = true;
        buff[0] = END_MARK;
    }
}

void Istream::refill()
{
    if (!atEnd)
        resetBuffer();
}

void Istream::readAhead(uint64_t total)
{
    char block[1 << 16];
    while (bytes < total && in) {
        in.read(block, sizeof(block));
        size_t n = static_cast<size_t>(in.gcount());
        ahead.append(block, n);
        bytes += n;
    }
}

// With 2047 bytes read the bound is 18431, so 20000 triggers a read-ahead; if the input turns out
// to have 5000 bytes, the bound becomes 21384 and the number passes.
bool Istream::justifies(uint64_t number)
{
    if (number > FREE_VARIABLES + bytes)
        readAhead(number - FREE_VARIABLES);
    return number <= FREE_VARIABLES + bytes;
}

void Istream::unjustified(const char* what, uint64_t number) const
{
    ErrorMessage::errorDuringParsing(std::string(what) + " " + std::to_string(number)
                                     + " is far beyond what an input of " + std::to_string(bytes)
                                     + " bytes can use (numbers up to " + std::to_string(FREE_VARIABLES + bytes)
                                     + " are accepted).");
}

void Istream::skipBlanks()
{
    while (!eof() && isBlank(buff[idx]))
        ++idx;
}

void Istream::skipBlanksAndComments()
{
    while (!eof()) {
        char c = buff[idx];
        if (isBlank(c))
            ++idx;
        else if (c == 'c') {
            while (!eof() && !isLineEnd(buff[idx]))
                ++idx;
            if (!eof())
                ++idx;
        }
        else
            return;
    }
}

bool Istream::readDigits(char c, uint64_t& value, uint64_t limit)
{
    if (!isCipher(c))
        return false;
    uint64_t n = static_cast<uint64_t>(c - '0');
    for (;;) {
        c = next();
        if (!isCipher(c))
            break;
        unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so n cannot overflow. With limit 4294967295 and n 429496729,
        // digit 5 gives 429496729 and passes, while digit 6 gives 429496728 and fails. The limit
        // must be at least 9, as the first digit is not tested.
        if (n > (limit - digit) / 10)
            ErrorMessage::errorDuringParsing("Number too large.");
        n = n * 10 + digit;
    }
    // An input byte can have the same value as END_MARK; only atEnd tells the real end from it.
    if (!isBlank(c) && !(c == END_MARK && atEnd))
        ErrorMessage::errorDuringParsing("Unexpected symbol after a number: expected white space or the end of input.");
    lastTerminator = c;
    value = n;
    return true;
}

bool Istream::read(uint64_t& value)
{
    skipBlanksAndComments();
    return readDigits(next(), value, UINT64_MAX);
}

bool Istream::read(unsigned& value)
{
    skipBlanksAndComments();
    uint64_t n;
    if (!readDigits(next(), n, UINT_MAX))
        return false;
    value = static_cast<unsigned>(n);
    return true;
}

bool Istream::read(int& value)
{
    skipBlanksAndComments();
    char c = next();
    bool negative = c == '-';
    if (negative)
        c = next();
    uint64_t n;
    // The negative range reaches one further, so -2147483648 can be read; the negation below is
    // done in 64 bits because 2147483648 does not fit an int.
    if (!readDigits(c, n, negative ? static_cast<uint64_t>(INT_MAX) + 1 : INT_MAX))
        return false;
    value = negative ? static_cast<int>(-static_cast<int64_t>(n)) : static_cast<int>(n);
    return true;
}

void Istream::read(char& c)
{
    skipBlanks();
    c = next();
}

bool Istream::read(std::string& word)
{
    skipBlanks();
    bool any = false;
    for (char c = next(); c != END_MARK || !atEnd; c = next()) {
        if (isBlank(c))
            break;
        // Appends to what word already holds; it is not cleared first.
        word += c;
        any = true;
    }
    return any;
}

void Istream::getline(char* buffer, unsigned bufferSize)
{
    unsigned length = 0;
    char c = next();
    for (; !(c == END_MARK && atEnd) && !isLineEnd(c); c = next()) {
        if (length < bufferSize)
            buffer[length++] = c;
    }
    // A CRLF line end is one line end, not a CR line end and an empty line.
    if (c == '\r' && peek() == '\n')
        ++idx;
    buffer[length] = 0;
}

void Istream::skipSpacesOnLine()
{
    while (!eof() && (buff[idx] == ' ' || buff[idx] == '\t'))
        ++idx;
}

bool Istream::readOnLine(uint64_t& value, uint64_t limit, bool& lineOpen)
{
    if (!lineOpen)
        return false;
    skipSpacesOnLine();
    if (eof() || !isCipher(buff[idx]))
        return false;
    readDigits(next(), value, limit);
    lineOpen = !isLineEnd(lastTerminator) && !atEnd;
    return true;
}

bool Istream::readInfoDimacs(unsigned& variables, unsigned& clauses, uint64_t& maxWeight, bool* weighted)
{
    skipBlanksAndComments();
    if (next() != 'p' || (peek() != ' ' && peek() != '\t'))
        return false;
    skipSpacesOnLine();
    std::string format;
    while (!eof() && !isBlank(buff[idx]))
        format += buff[idx++];
    if (format != "cnf" && format != "wcnf")
        return false;
    if (weighted != nullptr)
        *weighted = format == "wcnf";
    // The counts, and the top weight of a WCNF, belong to the header line: a
    // header without a top weight is followed by clauses, whose first number
    // must not be taken for it.
    bool lineOpen = true;
    uint64_t v = 0, c = 0;
    if (!readOnLine(v, UINT_MAX, lineOpen) || !readOnLine(c, UINT_MAX, lineOpen))
        ErrorMessage::errorDuringParsing("Expected the numbers of variables and clauses in the header.");
    variables = static_cast<unsigned>(v);
    clauses = static_cast<unsigned>(c);
    if (format == "wcnf")
        readOnLine(maxWeight, UINT64_MAX, lineOpen);
    if (lineOpen) {
        skipSpacesOnLine();
        if (!eof() && !isLineEnd(buff[idx]))
            ErrorMessage::errorDuringParsing(format == "wcnf"
                ? "Unexpected symbol: expected the end of the header line after the counts and the top weight."
                : "Unexpected symbol: expected the end of the header line after the two counts.");
    }
    return true;
}
