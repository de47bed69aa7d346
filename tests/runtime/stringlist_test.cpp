/*
 * Checks TStringList: editing and index errors, sorted lists with duplicate rules, splitting and
 * joining text and comma text, name=value lines, deferred change events, and loading, saving and
 * Assign.
 */
#include "kro/runtime/StringList.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;

namespace {
std::vector<std::string> All(const TStringList& l) {
    std::vector<std::string> v;
    for (std::int32_t i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
}
using V = std::vector<std::string>;
}  // namespace

// Trace: [b, c], then [a, b, c, d]; Delete(1) gives [a, c, d], Move(0, 2) gives [c, d, a] and
// Exchange(0, 1) gives [d, c, a].
TEST(TStringList, EditingAndIndexErrors) {
    TStringList l;
    EXPECT_EQ(l.Add("b"), 0);
    l.Add("c");
    l.Insert(0, "a");
    // Inserting at index Count appends; only a larger index raises, as Insert(5) does below.
    l.Insert(3, "d");
    EXPECT_EQ(All(l), (V{"a", "b", "c", "d"}));
    l.Delete(1);
    l.Move(0, 2);
    l.Exchange(0, 1);
    EXPECT_EQ(All(l), (V{"d", "c", "a"}));
    EXPECT_EQ(l.IndexOf("A"), 2);  // case-insensitive by default
    // The case-insensitive compare also folds this Windows-1252 accented letter to its capital.
    l.Add("M\xFCller");            // Windows-1252 u-umlaut
    EXPECT_EQ(l.IndexOf("M\xDCLLER"), 3);
    l.Delete(3);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("A"), -1);

    EXPECT_THROW_MSG((void)l[3], EStringListError, "List index out of bounds (3)");
    EXPECT_THROW_MSG(l.Insert(5, "x"), EStringListError, "List index out of bounds (5)");
    EXPECT_THROW_MSG(l.Delete(-1), EStringListError, "List index out of bounds (-1)");
}

TEST(TStringList, SortedListsAndDuplicates) {
    TStringList l;
    l.SetCommaText("pear,Apple,fig,apple");
    // Sorting ignores case and keeps the input order among equal keys.
    l.SetSorted(true);  // stable: Apple stays before apple
    EXPECT_EQ(All(l), (V{"Apple", "apple", "fig", "pear"}));
    EXPECT_EQ(l.Add("banana"), 2);
    // Under the default dupIgnore, Add returns the index of the equal entry "fig" and the count
    // stays 5.
    EXPECT_EQ(l.Add("FIG"), 3);  // dupIgnore: the existing index, nothing added
    EXPECT_EQ(l.Count(), 5);
    std::int32_t at = -1;
    EXPECT_FALSE(l.Find("cherry", at));
    // A failed Find still returns the insertion index, here between banana and fig.
    EXPECT_EQ(at, 3);
    l.SetDuplicates(dupAccept);
    EXPECT_EQ(l.Add("FIG"), 4);  // after the equal run
    l.SetDuplicates(dupError);
    EXPECT_THROW_MSG(l.Add("pear"), EStringListError, "String list does not allow duplicates");
    EXPECT_THROW_MSG(l.Insert(0, "x"), EStringListError, "Operation not allowed on sorted list");
    // Changing an item in a sorted list moves it to its sorted place, so "zz" ends last.
    l.SetStrings(0, "zz");  // moves to its sorted place
    EXPECT_EQ(l[l.Count() - 1], "zz");
}

TEST(TStringList, TextSplitsEveryLineEnd) {
    struct Case {
        const char* text;
        V lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList l;
        l.SetText(c.text);
        EXPECT_EQ(All(l), c.lines);
    }
    TStringList l;
    l.SetText("x\ny");
    // Text ends every line, the last one too, with \r\n.
    EXPECT_EQ(l.Text(), "x\r\ny\r\n");
}

TEST(TStringList, CommaTextQuotingRoundTrips) {
    TStringList l;
    for (const char* s : {"plain", "two words", "", "say \"hi\"", "a,b", "tab\there"}) l.Add(s);
    std::string ct = l.CommaText();
    // Items that are empty or hold blanks, tabs, quotes or commas are quoted, and inner quotes are
    // doubled.
    EXPECT_EQ(ct, "plain,\"two words\",\"\",\"say \"\"hi\"\"\",\"a,b\",\"tab\there\"");
    TStringList back;
    back.SetCommaText(ct);
    EXPECT_EQ(All(back), All(l));

    back.SetCommaText(" a b , c,");  // blanks separate too; a final comma adds ""
    EXPECT_EQ(All(back), (V{"a", "b", "c", ""}));
    back.Delimiter = ';';
    back.SetDelimitedText("x;'y;z'");
    // With the default double-quote QuoteChar, apostrophes are plain characters and the ; inside
    // them splits.
    EXPECT_EQ(All(back), (V{"x", "'y", "z'"}));
    back.QuoteChar = '\'';
    back.SetDelimitedText("x;'y;z'");
    EXPECT_EQ(All(back), (V{"x", "y;z"}));
}

TEST(TStringList, NamesAndValues) {
    TStringList l;
    // The name is the text before the first =, and the value is all that follows, so "Title=a=b"
    // has value "a=b".
    l.SetText("Width=10\nnoequals\nTitle=a=b\n");
    EXPECT_EQ(l.Names(0), "Width");
    EXPECT_EQ(l.Names(1), "");
    // Values finds the name without regard to case.
    EXPECT_EQ(l.Values("title"), "a=b");
    EXPECT_EQ(l.Values("missing"), "");
    l.SetValue("Width", "20");
    l.SetValue("Height", "5");
    // SetValue replaces an existing value and appends a new name at the end.
    l.SetValue("Title", "");  // empty value deletes the line
    EXPECT_EQ(All(l), (V{"Width=20", "noequals", "Height=5"}));
}

TEST(TStringList, ChangeEventsBatchInsideUpdates) {
    TStringList l;
    int changing = 0, changed = 0;
    l.OnChanging = [&](TObject* s) {
        EXPECT_EQ(s, &l);
        ++changing;
    };
    l.OnChange = [&](TObject*) { ++changed; };
    l.Add("a");
    EXPECT_EQ(changed, 1);
    // Updates nest: events are held until the outermost EndUpdate, then each of OnChanging and
    // OnChange fires once.
    l.BeginUpdate();
    l.BeginUpdate();
    l.Add("b");
    l.Add("c");
    l.EndUpdate();
    EXPECT_EQ(changed, 1);
    l.EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    l.BeginUpdate();  // nothing changed: no events
    l.EndUpdate();
    l.SetText("x\ny");  // one batch
    EXPECT_EQ(changed, 3);

    // The copy has its own empty handlers, so its Add leaves the counter at 3.
    TStringList copy(l);  // events are not copied
    copy.Add("z");
    EXPECT_EQ(changed, 3);
}

TEST(TStringList, FilesStreamsAndAssign) {
    kro::test::TempDir dir;
    TStringList l;
    l.SetText("one\ntwo");
    l.SaveToFile(dir.File("l.txt"));
    EXPECT_EQ(dir.Read("l.txt"), "one\r\ntwo\r\n");
    TStringList r;
    // LoadFromFile also accepts \n line ends.
    r.LoadFromFile(dir.Write("lf.txt", "x\ny\n"));
    EXPECT_EQ(All(r), (V{"x", "y"}));
    EXPECT_THROW_MSG(
        r.LoadFromFile(dir.File("none.txt")), EFOpenError,
        "Cannot open file \"" + dir.File("none.txt") + "\". No such file or directory");

    // Only the text from position 5 on is read, so the "skip|" prefix is left out.
    TStringStream s("skip|a\r\nb");
    s.SetPosition(5);  // loads from the position on
    r.LoadFromStream(s);
    EXPECT_EQ(All(r), (V{"a", "b"}));

    TStringList sorted;
    sorted.SetSorted(true);
    // Assign replaces the contents but keeps the target's own sorting.
    sorted.Assign(l);  // keeps its own sorting
    l.Assign(r);
    EXPECT_EQ(All(sorted), (V{"one", "two"}));
    EXPECT_EQ(All(l), (V{"a", "b"}));
    TComponent c(nullptr);
    // Assign accepts only string-list sources; other objects raise with both class names.
    EXPECT_THROW_MSG(l.Assign(c), EConvertError, "Cannot assign a TComponent to a TStringList");
}
