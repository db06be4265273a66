#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "util/Istream.h"

namespace {

// The stream yields exactly these numbers, then the end of input.
void expectNumbersThenEnd(Istream& in, const std::vector<unsigned>& expected)
{
    // A failed ASSERT leaves only this helper, not the calling test, so callers make it their last
    // step.
    for (unsigned n : expected) {
        unsigned got = 0;
        ASSERT_TRUE(in.read(got));
        ASSERT_EQ(n, got);
    }
    unsigned got;
    // One more read must fail; otherwise a number was split in two or delivered twice.
    EXPECT_FALSE(in.read(got));
    EXPECT_TRUE(in.eof());
}

TEST(Istream, NumbersConsumeTheirTerminator)
{
    std::istringstream text("1 -2\t0\r\n3\n4");
    Istream in(text);
    // c starts at 7 so that reading the 0 is a visible change.
    int a = 0, b = 0, c = 7, d = 0;
    ASSERT_TRUE(in.read(a));
    EXPECT_EQ(' ', in.terminator());
    ASSERT_TRUE(in.read(b));
    EXPECT_EQ('\t', in.terminator());
    ASSERT_TRUE(in.read(c));
    EXPECT_EQ('\r', in.terminator());  // a carriage return is white space
    // Only the carriage return was consumed with the 0; the newline after it is skipped as a blank
    // before the 3.
    ASSERT_TRUE(in.read(d));
    EXPECT_EQ('\n', in.terminator());
    EXPECT_EQ(1, a);
    EXPECT_EQ(-2, b);
    EXPECT_EQ(0, c);
    EXPECT_EQ(3, d);
    ASSERT_TRUE(in.read(d));  // a number may run to the end of input
    EXPECT_EQ(4, d);
    EXPECT_EQ(Istream::END_MARK, in.terminator());
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.read(c));
    EXPECT_EQ(0, c);
}

TEST(IstreamDeathTest, NumbersEndAtWhiteSpace)
{
    // Whatever else follows the digits is junk inside the number.
    const char* cases[] = {"1x2", "1-2", "1,2", "-3a", "12+", "7c", "5\x01", "9\xff 1"};
    // A sign, a comma or a control byte right after the digits is rejected just like a letter, and
    // the byte 0xff must not be taken for the end of input.
    for (const char* c : cases) {
        EXPECT_EXIT(
            {
                std::istringstream text(c);
                Istream in(text);
                int v;
                in.read(v);
            },
            testing::ExitedWithCode(100),
            "Error during parsing: Unexpected symbol after a number: expected white space or the end of input\\.")
            << c;
    }
}

TEST(Istream, CarriageReturnsAreBlanks)
{
    std::istringstream text("\r\n 2\r\n\r\n word\r\nname with blanks\r\nno cr\nlast\r");
    Istream in(text);
    unsigned u = 0;
    ASSERT_TRUE(in.read(u));
    EXPECT_EQ(2u, u);
    std::string word;
    // Skips the rest of the line of the 2, an empty line and a blank before it reaches the word.
    ASSERT_TRUE(in.read(word));
    EXPECT_EQ("word", word);
    // The limit of 31 leaves one of the 32 bytes for the terminating zero.
    char line[32];
    in.getline(line, 31);  // the rest of the word's line: empty
    EXPECT_STREQ("", line);
    in.getline(line, 31);
    EXPECT_STREQ("name with blanks", line);
    in.getline(line, 31);
    EXPECT_STREQ("no cr", line);
    // getline has consumed the newline as well, so the next character already belongs to the last
    // line.
    EXPECT_EQ('l', in.peek());
    // The final carriage return has no newline after it and is still dropped.
    in.getline(line, 31);
    EXPECT_STREQ("last", line);
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(Istream::END_MARK, in.peek());
}

TEST(Istream, LoneCarriageReturnsEndLines)
{
    // Old Mac line ends: a CR alone ends a line, a CRLF is one line end.
    std::istringstream text("c comment\r1\rname one\r\rname two\r\nlast");
    Istream in(text);
    unsigned u = 0;
    ASSERT_TRUE(in.read(u));  // the comment ended at the CR
    EXPECT_EQ(1u, u);
    EXPECT_TRUE(Istream::isLineEnd(in.terminator()));
    char line[32];
    in.getline(line, 31);
    EXPECT_STREQ("name one", line);
    in.getline(line, 31);
    EXPECT_STREQ("", line);  // CR CR: an empty line
    in.getline(line, 31);
    EXPECT_STREQ("name two", line);
    EXPECT_EQ('l', in.peek());
    in.getline(line, 31);
    EXPECT_STREQ("last", line);
    EXPECT_TRUE(in.eof());
}

TEST(Istream, ReadingAheadForLargeNumbers)
{
    // A number may stand for as many variables as the input has bytes, plus
    // a few: justifies reads ahead as far as needed, and the numbers read
    // afterwards come unchanged from the bytes read ahead.
    std::string data;
    std::vector<unsigned> expected;
    for (unsigned i = 0; data.size() < 20000; ++i) {
        data += std::to_string(i) + (i % 5 == 0 ? "\n" : " ");
        expected.push_back(i);
    }
    std::istringstream text(data);
    Istream in(text);
    EXPECT_EQ(Istream::CHUNK, in.bytesRead());
    // The limit is FREE_VARIABLES plus the bytes available. The first chunk is read on
    // construction, so this number is accepted without reading further, as the unchanged count
    // below shows.
    EXPECT_TRUE(in.justifies(Istream::FREE_VARIABLES + Istream::CHUNK));
    EXPECT_EQ(Istream::CHUNK, in.bytesRead());
    EXPECT_TRUE(in.justifies(Istream::FREE_VARIABLES + 10000));
    // At least, not exactly: reading ahead may go past the bytes that were needed.
    EXPECT_GE(in.bytesRead(), 10000u);
    EXPECT_TRUE(in.justifies(Istream::FREE_VARIABLES + data.size()));
    EXPECT_EQ(data.size(), in.bytesRead());
    // One above the limit with the whole input read, so no further byte can justify it.
    EXPECT_FALSE(in.justifies(Istream::FREE_VARIABLES + data.size() + 1));
    expectNumbersThenEnd(in, expected);
}

TEST(IstreamDeathTest, NumbersTheInputCannotUse)
{
    // The text has 10 + 12 = 22 bytes, and 16406 - 22 = 16384 is the allowance that does not
    // depend on the input's size.
    EXPECT_EXIT(
        {
            std::istringstream text("p cnf 1 1\n536870911 0\n");
            Istream in(text);
            if (!in.justifies(536870911))
                in.unjustified("Variable", 536870911);
        },
        testing::ExitedWithCode(100),
        "Error during parsing: Variable 536870911 is far beyond what an input of 22 bytes can use "
        "\\(numbers up to 16406 are accepted\\)\\.");
}

TEST(Istream, SignsCommentsAndFailures)
{
    // Comments are skipped wherever a number is expected, also in the middle of a line, as after
    // -12. The three long numbers are the extreme values of their types and must still fit.
    std::istringstream text("c comment\n  -12\tc another\n+3 x 4294967295 18446744073709551615 -2147483648\nc end");
    Istream in(text);
    int v = 0;
    ASSERT_TRUE(in.read(v));
    EXPECT_EQ(-12, v);
    EXPECT_FALSE(in.read(v));  // '+' is no sign: consumed, value untouched
    EXPECT_EQ(-12, v);
    unsigned u = 5;
    // The failed read took only the '+', so the 3 is still there to be read.
    ASSERT_TRUE(in.read(u));
    EXPECT_EQ(3u, u);
    EXPECT_FALSE(in.read(u));  // the x
    ASSERT_TRUE(in.read(u));
    EXPECT_EQ(4294967295u, u);
    uint64_t w = 0;
    ASSERT_TRUE(in.read(w));
    EXPECT_EQ(UINT64_MAX, w);
    ASSERT_TRUE(in.read(v));
    EXPECT_EQ(INT32_MIN, v);
    EXPECT_FALSE(in.read(v));  // only the final comment is left
    EXPECT_TRUE(in.eof());
}

TEST(IstreamDeathTest, NumbersThatDoNotFitAreParseErrors)
{
    // Each number lies just outside the type it is read into, except the last, which is well above
    // the 64-bit maximum. The first character selects the type: 4 for unsigned, 9 for uint64_t,
    // and 2 or the minus sign for int.
    const char* cases[] = {"4294967296", "2147483648", "-2147483649", "99999999999999999999"};
    for (const char* c : cases) {
        EXPECT_EXIT(
            {
                std::istringstream text(c);
                Istream in(text);
                if (c[0] == '4') {
                    unsigned u;
                    in.read(u);
                }
                else if (c[0] == '9') {
                    uint64_t u;
                    in.read(u);
                }
                else {
                    int v;
                    in.read(v);
                }
            },
            testing::ExitedWithCode(100), "Error during parsing: Number too large\\.")
            << c;
    }
}

TEST(Istream, ChunkBoundaries)
{
    // Numbers and blanks that straddle the ends of the 2047-byte chunks.
    std::string data;
    std::vector<unsigned> expected;
    for (unsigned i = 0; data.size() < 5 * Istream::CHUNK; ++i) {
        // Gives numbers of varying length in no regular order, for instance 7919 for i = 1 and
        // 102947 - 100003 = 2944 for i = 13. With separators of one or three bytes, the chunk ends
        // fall at different places within the text.
        unsigned n = i * 7919 % 100003;
        data += std::to_string(n);
        data += (i % 3 == 0) ? "\n" : (i % 3 == 1 ? " \t " : " ");
        expected.push_back(n);
    }
    std::istringstream text(data);
    Istream in(text);
    expectNumbersThenEnd(in, expected);
}

TEST(Istream, WordsCharactersAndLines)
{
    std::istringstream text("  wcnf\tnext\n x rest of line\nlast");
    Istream in(text);
    std::string word;
    ASSERT_TRUE(in.read(word));
    EXPECT_EQ("wcnf", word);
    char c;
    // Takes a single character of "next"; getline then continues with "ext".
    in.read(c);
    EXPECT_EQ('n', c);
    char line[8];
    in.getline(line, 7);
    EXPECT_STREQ("ext", line);
    // Reading a character skips the blank before the x, whereas getline below keeps the blank that
    // starts its text.
    in.read(c);
    EXPECT_EQ('x', c);
    in.getline(line, 7);
    EXPECT_STREQ(" rest o", line);  // at most 7 characters kept, the rest consumed
    in.getline(line, 7);
    EXPECT_STREQ("last", line);
    EXPECT_TRUE(in.eof());
    // This read has no result to test; the end of input shows only as END_MARK in c.
    in.read(c);
    EXPECT_EQ(Istream::END_MARK, c);
    std::string none;
    EXPECT_FALSE(in.read(none));
}

TEST(Istream, DimacsHeader)
{
    struct Case { const char* text; bool ok; unsigned vars, clauses; uint64_t top; };
    const Case cases[] = {
        {"p cnf 5 3\n1 0", true, 5, 3, 0},
        {"c a comment\nc another\np wcnf 3 2 10\n10 1 0", true, 3, 2, 10},
        // Without a top weight on its line, the first clause's weight is not taken for it.
        {"p wcnf 3 2\n10 1 0", true, 3, 2, 0},
        {"p wcnf 3 2 \t \n10 1 0", true, 3, 2, 0},
        {"p wcnf 3 2", true, 3, 2, 0},
        {"p\tcnf 3 2 \r\n1 0", true, 3, 2, 0},
        {"p wcnf 3 2 7\r\n7 1 0", true, 3, 2, 7},
        // A lone carriage return ends the header line as a line feed does.
        {"p cnf 3 2\r1 2 0\r", true, 3, 2, 0},
        {"p wcnf 3 2\r10 1 0\r", true, 3, 2, 0},
        {"p wcnf 3 2 \r10 1 0\r", true, 3, 2, 0},
        {"c comment\rp wcnf 3 2 7\r7 1 0", true, 3, 2, 7},
        {"p dnf 3 2\n", false, 0, 0, 0},
        {"pcnf 3 2\n", false, 0, 0, 0},
        {"p", false, 0, 0, 0},
        {"1 2 0\n", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::istringstream text(c.text);
        Istream in(text);
        unsigned vars = 0, clauses = 0;
        uint64_t top = 0;
        EXPECT_EQ(c.ok, in.readInfoDimacs(vars, clauses, top)) << c.text;
        EXPECT_EQ(c.vars, vars) << c.text;
        EXPECT_EQ(c.clauses, clauses) << c.text;
        EXPECT_EQ(c.top, top) << c.text;
    }
}

// A separate function because the commas in its declarations would split the argument of the
// EXPECT_EXIT macro.
void readHeaderWithoutCounts()
{
    std::istringstream text("p cnf x y\n1 0\n");
    Istream in(text);
    unsigned v, c;
    uint64_t t;
    in.readInfoDimacs(v, c, t);
}

TEST(IstreamDeathTest, HeaderWithoutCounts)
{
    // Once "p cnf" has been recognized, missing counts are an error that ends the process, not a
    // false result as for an unknown format.
    EXPECT_EXIT(readHeaderWithoutCounts(), testing::ExitedWithCode(100),
                "Error during parsing: Expected the numbers of variables and clauses");
}

// The counts are not checked here: callers expect the process to exit inside readInfoDimacs.
void readHeader(const char* header)
{
    std::istringstream text(header);
    Istream in(text);
    unsigned v = 0, c = 0;
    uint64_t t = 0;
    in.readInfoDimacs(v, c, t);
}

TEST(IstreamDeathTest, HeaderLineEndsAfterItsNumbers)
{
    // The messages are regular expressions, hence the escaped dots. The last case fails earlier
    // than the others, while the number 3x3 is being read, so it has the message of a malformed
    // number.
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"p cnf 1 1 9\n1 0\n", "expected the end of the header line after the two counts\\."},
        {"p cnf 1 1 x\n1 0\n", "expected the end of the header line after the two counts\\."},
        {"p wcnf 1 1 10 9\n10 1 0\n", "expected the end of the header line after the counts and the top weight\\."},
        {"p cnf 3x3 1\n1 0\n", "Unexpected symbol after a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(readHeader(c.text), testing::ExitedWithCode(100), c.message) << c.text;
    }
}

}
