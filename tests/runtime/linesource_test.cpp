/*
 * Checks the line sources for a string and for a text file, and the line sinks that write to them.
 * Both sources must split lines the same way for every line end, peek without consuming, and count
 * only the lines taken. The file source starts where the file already stands and leaves the file
 * just after the lines it moved past.
 */
#include "kro/runtime/LineSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TempDir.h"

using namespace kro::platform;

namespace {

// Reads every line while checking that Peek repeats the same line and that LinesRead counts only
// lines already taken, not peeked ones.
std::vector<std::string> drain(TLineSource& src) {
    std::vector<std::string> lines;
    std::string_view peeked;
    while (src.Peek(peeked)) {
        const std::string first(peeked);
        EXPECT_TRUE(src.Peek(peeked));  // peeking twice shows the same line
        EXPECT_EQ(peeked, first);
        EXPECT_EQ(src.LinesRead(), static_cast<std::int64_t>(lines.size()));
        std::string line;
        src.ReadLine(line);
        EXPECT_EQ(line, first);
        lines.push_back(line);
    }
    src.Next();  // nothing past the end
    EXPECT_EQ(src.LinesRead(), static_cast<std::int64_t>(lines.size()));
    return lines;
}

}  // namespace

TEST(LineSource, MemoryAndFileGiveTheSameLinesForEveryLineEnd) {
    kro::test::TempDir dir;
    const std::vector<std::string> expected = {"first", "", "third", "  4 ", "last"};
    // Each text mixes \r\n, \n and a lone \r; a final line end adds no empty line, and a last line
    // without one is still returned.
    for (const std::string text :
         {"first\r\n\r\nthird\n  4 \rlast", "first\n\nthird\r\n  4 \nlast\n"}) {
        SCOPED_TRACE(text);
        TStringLineSource memory(text);
        EXPECT_EQ(drain(memory), expected);
        EXPECT_EQ(memory.Position(), text.size());

        TTextFile file(dir.Write("l.txt", text));
        file.Reset();
        TTextFileLineSource fromFile(file);
        EXPECT_EQ(drain(fromFile), expected);
        EXPECT_TRUE(file.Eof());
    }
    TStringLineSource empty("");
    EXPECT_TRUE(drain(empty).empty());
}

// The file already read "12" as a number, so the source's first line is what follows on that line.
TEST(LineSource, FileSourceStartsMidLineAndLeavesTheFileAfterWhatItRead) {
    kro::test::TempDir dir;
    TTextFile file(dir.Write("m.txt", "12 rest of one\ntwo\nthree\n"));
    file.Reset();
    std::int32_t n = 0;
    file.Read(n);
    TTextFileLineSource src(file);
    std::string line;
    ASSERT_TRUE(src.ReadLine(line));
    EXPECT_EQ(line, " rest of one");
    std::string_view peeked;
    ASSERT_TRUE(src.Peek(peeked));
    EXPECT_EQ(peeked, "two");
    src.Next();
    // Peeking "two" and calling Next left the file at "three", so the source keeps no further
    // read-ahead in the file.
    file.ReadLn(line);  // the file stands after the lines the source moved past
    EXPECT_EQ(line, "three");
}

TEST(LineSink, FileAndStringLines) {
    kro::test::TempDir dir;
    std::string text;
    TStringLineSink toString(text);
    toString.WriteLine("a b");
    toString.WriteLine("");
    EXPECT_EQ(text, "a b\n\n");
    std::string crlf;
    // The string sink's second argument replaces its default "\n" line break.
    TStringLineSink windows(crlf, "\r\n");
    windows.WriteLine("x");
    EXPECT_EQ(crlf, "x\r\n");

    TTextFile file(dir.File("s.txt"));
    file.Rewrite();
    // The file sink ends each line with the file's LineBreak.
    file.LineBreak = "\n";
    TTextFileLineSink toFile(file);
    toFile.WriteLine("one");
    toFile.WriteLine("two");
    file.Close();
    EXPECT_EQ(dir.Read("s.txt"), "one\ntwo\n");
}
