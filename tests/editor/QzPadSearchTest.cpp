#include "editor/model/QzPadSearch.h"

#include "editor/model/QzPadModel.h"
#include "platform/core/Cp949.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Pad {
    TQzPadModel model;
    TQzPadSearch search{model};

    explicit Pad(const std::vector<std::string>& lines) { model.SetLines(lines); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < model.Lines().Count(); ++i)
            out.push_back(model.Lines().Get(i));
        return out;
    }
    void Select(TPoint anchor, TPoint end) {
        model.SetCaretPosition(end);
        model.SetSelStart(anchor);
        model.SetSelEnd(end);
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(QzPadSearch, ForwardFindSelectsAndLeavesTheCaretAfterTheMatch) {
    Pad pad({"one cat", "two cats", "no dog"});
    ASSERT_TRUE(pad.search.Find("cat", {}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(4, 0));
    EXPECT_EQ(pad.model.GetSelEnd(), TPoint(7, 0));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(7, 0));
    ASSERT_TRUE(pad.search.FindContinue());
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(4, 1));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(7, 1));
    // After the last match: false, the caret stays, the selection collapses on it.
    EXPECT_FALSE(pad.search.FindContinue());
    EXPECT_EQ(pad.model.CaretPos(), TPoint(7, 1));
    EXPECT_FALSE(pad.model.GetSelectAvail());
    // The search remembers its text and options.
    EXPECT_EQ(pad.search.SearchText(), "cat");
}

TEST(QzPadSearch, EntireStartsOverAndIsNotRemembered) {
    Pad pad({"cat", "cat"});
    pad.model.SetCaretPosition(TPoint(3, 1));
    ASSERT_TRUE(pad.search.Find("cat", {qzfoEntire}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(0, 0));
    EXPECT_EQ(pad.search.SearchOptions(), TQzFindOptions());
    ASSERT_TRUE(pad.search.FindContinue());
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(0, 1));
    // Backward over the entire text starts at the end of the last line.
    pad.model.SetCaretPosition(TPoint(0, 0));
    ASSERT_TRUE(pad.search.Find("cat", {qzfoEntire, qzfoBackward}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(0, 1));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 1));
    EXPECT_EQ(pad.search.SearchOptions(), TQzFindOptions({qzfoBackward}));
}

TEST(QzPadSearch, BackwardFindsEarlierMatchesOneByOne) {
    Pad pad({"cat x cat", "xx cat"});
    pad.model.SetCaretPosition(TPoint(6, 1));
    ASSERT_TRUE(pad.search.Find("cat", {qzfoBackward}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(3, 1));
    EXPECT_EQ(pad.model.GetSelEnd(), TPoint(6, 1));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(3, 1));
    ASSERT_TRUE(pad.search.Find("cat", {qzfoBackward}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(6, 0));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(6, 0));
    ASSERT_TRUE(pad.search.Find("cat", {qzfoBackward}));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 0));
    EXPECT_FALSE(pad.search.Find("cat", {qzfoBackward}));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 0));
}

TEST(QzPadSearch, EmptyControlAndEmptyText) {
    Pad pad({});
    EXPECT_FALSE(pad.search.Find("a", {qzfoEntire, qzfoBackward}));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 0));
    EXPECT_FALSE(pad.search.FindContinue());  // remembered "a" finds nothing
    Pad other({"abc"});
    EXPECT_FALSE(other.search.FindContinue());  // nothing remembered yet
    EXPECT_FALSE(other.search.Find("", {}));
    EXPECT_FALSE(other.search.ReplaceAll("", "x", {}));
    EXPECT_EQ(other.Lines(), Lines({"abc"}));
}

TEST(QzPadSearch, SearchesTheExpandedLineAndWholeWords) {
    Pad pad({"\tcat concat", "(cat)"});
    pad.model.SetTabSize(4);
    ASSERT_TRUE(pad.search.Find("cat", {qzfoWholeWord}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(4, 0));
    ASSERT_TRUE(pad.search.FindContinue());
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(1, 1));
    EXPECT_FALSE(pad.search.FindContinue());
}

TEST(QzPadSearch, BadPatternChangesNothing) {
    Pad pad({"a**b", "abc"});
    pad.Select(TPoint(1, 1), TPoint(2, 1));
    EXPECT_FALSE(pad.search.Find("a**", {qzfoRegular}));
    EXPECT_EQ(pad.model.GetSelStart(), TPoint(1, 1));
    EXPECT_EQ(pad.model.GetSelEnd(), TPoint(2, 1));
    EXPECT_FALSE(pad.search.ReplaceAll("[ab", "x", {qzfoRegular, qzfoEntire}));
    EXPECT_EQ(pad.Lines(), Lines({"a**b", "abc"}));
    // As a literal the same text is found.
    pad.model.SetCaretPosition(TPoint(0, 0));
    EXPECT_TRUE(pad.search.Find("a**", {}));
}

TEST(QzPadSearch, RepeatedEmptyMatchesMoveOn) {
    Pad pad({"ab", "c"});
    ASSERT_TRUE(pad.search.Find("x*", {qzfoRegular}));
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 0));
    ASSERT_TRUE(pad.search.FindContinue());
    EXPECT_EQ(pad.model.CaretPos(), TPoint(1, 0));
    ASSERT_TRUE(pad.search.FindContinue());
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 1));
    EXPECT_FALSE(pad.search.FindContinue());
}

TEST(QzPadSearch, ReplaceAllFromTheCaret) {
    Pad pad({"aaa", "xa", "b"});
    EXPECT_TRUE(pad.search.ReplaceAll("a", "aa", {}));
    EXPECT_EQ(pad.Lines(), Lines({"aaaaaa", "xaa", "b"}));
    // From the caret: the part before it stays.
    Pad from({"cat cat", "cat"});
    from.model.SetCaretPosition(TPoint(1, 0));
    EXPECT_TRUE(from.search.ReplaceAll("cat", "dog", {}));
    EXPECT_EQ(from.Lines(), Lines({"cat dog", "dog"}));
    EXPECT_EQ(from.model.CaretPos(), TPoint(1, 0));
    EXPECT_FALSE(from.model.GetSelectAvail());
    // A replacement is a change to save; finding nothing changes nothing, the caret included.
    EXPECT_TRUE(from.model.Modified());
    from.model.SetModified(false);
    EXPECT_FALSE(from.search.ReplaceAll("cow", "dog", {}));
    EXPECT_EQ(from.search.SearchText(), "cow");
    EXPECT_FALSE(from.model.Modified());
    EXPECT_EQ(from.model.CaretPos(), TPoint(1, 0));
}

TEST(QzPadSearch, ReplaceAllWithPatterns) {
    // "^" matches at the line's start only, not where the scan resumes.
    Pad anchored({"aaa", "ba"});
    EXPECT_TRUE(anchored.search.ReplaceAll("^a", "b", {qzfoRegular}));
    EXPECT_EQ(anchored.Lines(), Lines({"baa", "ba"}));
    // Empty matches insert once per character and end.
    Pad empty({"abc"});
    EXPECT_TRUE(empty.search.ReplaceAll("x*", "-", {qzfoRegular}));
    EXPECT_EQ(empty.Lines(), Lines({"-a-b-c"}));
    // Whole words and case.
    Pad words({"Cat cats cat"});
    EXPECT_TRUE(words.search.ReplaceAll("cat", "dog", {qzfoWholeWord}));
    EXPECT_EQ(words.Lines(), Lines({"dog cats dog"}));
    // Right after a replacement, the replaced text is the byte before the next match.
    Pad adjacent({"--", "- -"});
    EXPECT_TRUE(adjacent.search.ReplaceAll("-", "a", {qzfoWholeWord}));
    EXPECT_EQ(adjacent.Lines(), Lines({"a-", "a a"}));
    Pad cased({"Cat cat"});
    EXPECT_TRUE(cased.search.ReplaceAll("cat", "dog", {qzfoMatchCase}));
    EXPECT_EQ(cased.Lines(), Lines({"Cat dog"}));
    // Backward is not read: every match is replaced.
    Pad back({"a a"});
    EXPECT_TRUE(back.search.ReplaceAll("a", "b", {qzfoBackward}));
    EXPECT_EQ(back.Lines(), Lines({"b b"}));
}

TEST(QzPadSearch, ReplaceAllAnchorsAtTheSearchedPartAndTheLineEnd) {
    // "^" matches where the searched part of a line starts, once; "$" only at the line's end.
    struct Case {
        Lines text;
        TPoint anchor, end;  // equal: no selection, the caret there
        bool column;
        const char* find;
        const char* rep;
        Lines expected;
        int wrap = 0;  // the wrap width, 0: none; the points are then on rows, the lines whole
    };
    const Case cases[] = {
        {{"abcd"}, {0, 0}, {2, 0}, false, "b$", "X", {"abcd"}},
        {{"abcd"}, {0, 0}, {4, 0}, false, "d$", "X", {"abcX"}},
        {{"ab", "ab", "ab"}, {0, 0}, {1, 2}, false, "b$", "X", {"aX", "aX", "ab"}},
        {{"ab ab"}, {0, 0}, {0, 0}, false, "ab$", "X", {"ab X"}},
        {{"abab"}, {2, 0}, {2, 0}, false, "^ab", "X", {"abX"}},
        {{"xxab", "ab"}, {2, 0}, {2, 1}, false, "^a", "Y", {"xxYb", "Yb"}},
        {{"ab", "cd"}, {1, 0}, {1, 0}, false, "^", "> ", {"a> b", "> cd"}},
        {{"aaa"}, {0, 0}, {0, 0}, false, "^a*", "b", {"b"}},
        {{"abab", "abab"}, {2, 0}, {4, 1}, true, "^a", "X", {"abXb", "abXb"}},
        {{"abab", "abab"}, {1, 0}, {3, 1}, true, "b$", "X", {"abab", "abab"}},
        {{"abab", "abab"}, {2, 0}, {4, 1}, true, "b$", "X", {"abaX", "abaX"}},
        // Under word wrap (rows "abc", "def"): a soft row break is no line start or end.
        {{"abcdef"}, {0, 0}, {0, 0}, false, "^d", "X", {"abcdef"}, 3},
        {{"abcdef"}, {0, 0}, {0, 0}, false, "c$", "X", {"abcdef"}, 3},
        {{"abcdef", "gh"}, {1, 0}, {2, 1}, false, "^.", "X", {"aXcdef", "gh"}, 3},
        {{"abcdef"}, {1, 0}, {3, 1}, true, "c$", "X", {"abcdef"}, 3},
    };
    for (const Case& c : cases) {
        Pad pad(c.text);
        if (c.wrap > 0) {
            pad.model.SetColumnCount(c.wrap);
            pad.model.SetWordWrap(qzwwUser);
        }
        if (c.column)
            pad.model.SetBlockMode(qzbmColumn);
        if (c.anchor == c.end)
            pad.model.SetCaretPosition(c.anchor);
        else
            pad.Select(c.anchor, c.end);
        EXPECT_EQ(pad.search.ReplaceAll(c.find, c.rep, {qzfoRegular}), c.expected != c.text) << c.find;
        std::string expected;
        for (const std::string& line : c.expected)
            expected += line + "\r\n";
        EXPECT_EQ(pad.model.LogicalText(), expected) << c.find << " in " << c.text[0];
    }
}

TEST(QzPadSearch, ReplaceAllInAStreamSelection) {
    Pad pad({"cat cat cat", "cat cat", "cat"});
    pad.Select(TPoint(4, 0), TPoint(5, 1));
    EXPECT_TRUE(pad.search.ReplaceAll("cat", "a", {}));
    // Line 1's second cat reaches past the selection's end and stays.
    EXPECT_EQ(pad.Lines(), Lines({"cat a a", "a cat", "cat"}));
    EXPECT_EQ(pad.model.SelAnchor(), TPoint(4, 0));
    EXPECT_EQ(pad.model.SelMovingEnd(), TPoint(5, 1));
    // Tabs of a changed line become blanks; unchanged lines keep theirs.
    Pad tabs({"\tx", "\ty"});
    tabs.model.SetTabSize(2);
    EXPECT_TRUE(tabs.search.ReplaceAll("x", "z", {}));
    EXPECT_EQ(tabs.Lines(), Lines({"  z", "\ty"}));
}

TEST(QzPadSearch, ReplaceAllInAColumnBlock) {
    Pad pad({"aaaa", "aaaa", "aa"});
    pad.model.SetBlockMode(qzbmColumn);
    pad.Select(TPoint(1, 0), TPoint(3, 2));
    EXPECT_TRUE(pad.search.ReplaceAll("a", "b", {}));
    EXPECT_EQ(pad.Lines(), Lines({"abba", "abba", "ab"}));
    // A double-byte character across the block's left edge is outside, across the right inside.
    const std::string ga = "\xB0\xA1";
    Pad dbcs({"a" + ga + ga + "a"});
    dbcs.model.SetBlockMode(qzbmColumn);
    dbcs.Select(TPoint(2, 0), TPoint(4, 0));
    EXPECT_TRUE(dbcs.search.ReplaceAll(ga, "x", {}));
    EXPECT_EQ(dbcs.Lines(), Lines({"a" + ga + "xa"}));
    // Edges on trail bytes: after the replacement the corners and the caret stand on characters;
    // where nothing is found the corners stay where they were and the text is not modified.
    const std::string gaga = ga + ga + ga;
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        Pad trail({gaga, gaga});
        trail.model.SetBlockMode(qzbmColumn);
        trail.Select(TPoint(1, 0), TPoint(3, 1));
        EXPECT_EQ(trail.search.ReplaceAll(found ? ga : "z", "", {}), found);
        EXPECT_EQ(trail.Lines(), found ? Lines({ga + ga, ga + ga}) : Lines({gaga, gaga}));
        EXPECT_EQ(trail.model.SelAnchor(), found ? TPoint(2, 0) : TPoint(1, 0));
        EXPECT_EQ(trail.model.SelMovingEnd(), found ? TPoint(4, 1) : TPoint(3, 1));
        if (found) {
            EXPECT_EQ(trail.model.CaretPos(), TPoint(4, 1));
        }
        EXPECT_EQ(trail.model.Modified(), found);
    }
    // Under word wrap the block keeps its rows of its lines when a line above gains a row; a
    // corner at the end of a row that goes on, or past it, stays on that row.
    const TPoint corners[][4] = {
        {{1, 0}, {6, 1}, {1, 0}, {6, 2}},
        {{4, 1}, {1, 0}, {4, 2}, {1, 0}},
    };
    for (const auto& c : corners) {
        Pad wrapped({"aaaa", "bbbbbbbb"});
        wrapped.model.SetColumnCount(4);
        wrapped.model.SetWordWrap(qzwwUser);
        wrapped.model.SetBlockMode(qzbmColumn);
        wrapped.Select(c[0], c[1]);
        EXPECT_TRUE(wrapped.search.ReplaceAll("a", "aa", {}));
        EXPECT_EQ(wrapped.Lines(), Lines({"aaaa", "aaa", "bbbb", "bbbb"}));
        EXPECT_EQ(wrapped.model.SelAnchor(), c[2]);
        EXPECT_EQ(wrapped.model.SelMovingEnd(), c[3]);
        EXPECT_EQ(wrapped.model.CaretPos(), c[3]);
    }
}

TEST(QzPadSearch, ReplaceNeverSplitsADoubleByteCharacter) {
    // The trail byte of the first syllable and the lead byte of the second spell the search text.
    const std::string text = "\xB0\xA1\xB0\xA1";
    Pad pad({text});
    EXPECT_FALSE(pad.search.ReplaceAll("\xA1\xB0", "x", {}));
    EXPECT_EQ(pad.Lines(), Lines({text}));
    // A case-insensitive search for one syllable never takes another whose trail byte differs in case.
    Pad hangul({"\x81\x41 \x81\x61"});
    EXPECT_TRUE(hangul.search.ReplaceAll("\x81\x61", "x", {}));
    EXPECT_EQ(hangul.Lines(), Lines({"\x81\x41 x"}));
}

TEST(QzPadSearch, ReplaceAllWithWordWrapKeepsEachLineWhole) {
    Pad pad({"aaaa bbbb cccc dddd", "x", "eeee ffff gggg"});
    pad.model.SetColumnCount(10);
    pad.model.SetWordWrap(qzwwUser);
    const std::string before = pad.model.LogicalText();
    ASSERT_GT(pad.model.Lines().Count(), 3);
    // The caret sits in the first line: replacements further down must not pull its pieces along.
    pad.model.SetCaretPosition(TPoint(0, 0));
    EXPECT_TRUE(pad.search.ReplaceAll("gggg", "GGGGGGGGGGGG", {qzfoMatchCase}));
    EXPECT_TRUE(pad.search.ReplaceAll("b", "", {}));
    EXPECT_EQ(pad.model.LogicalText(), "aaaa  cccc dddd\r\nx\r\neeee ffff GGGGGGGGGGGG\r\n");
    EXPECT_EQ(pad.model.CaretPos(), TPoint(0, 0));
    EXPECT_NE(before, pad.model.LogicalText());
}

namespace {

// Replace all in one line as described: scan from `from`, replace in place, resume after the
// inserted text (one character further after an empty match), "^" only at `from` and only before
// the first replacement.
std::string ReferenceReplace(std::string line, int from, const std::string& find, const std::string& rep,
                             TQzFindOptions options) {
    odregexp::TCompiledPattern compiled;
    CompileSearchText(find, options, compiled);
    const bool anchored = !compiled.Elements.empty() && compiled.Elements[0].Kind == odregexp::rekTextStart;
    int last = static_cast<int>(line.size());
    int pos = from;
    for (bool replaced = false; pos <= last && !(anchored && replaced); replaced = true) {
        int len = 0;
        const int m = ScanRange(line, compiled, from, last, pos, DefaultDelimSet(), len, options);
        if (m == 0)
            break;
        line.replace(static_cast<size_t>(m - 1), static_cast<size_t>(len), rep);
        last += static_cast<int>(rep.size()) - len;
        pos = m + static_cast<int>(rep.size());
        if (len == 0)
            pos += pos <= static_cast<int>(line.size()) && static_cast<unsigned char>(line[pos - 1]) >= 0x80 ? 2 : 1;
    }
    return line;
}

}  // namespace

TEST(QzPadSearch, ReplaceAllAgreesWithReplacingInPlace) {
    const char* findPieces[] = {"a", "b", "-", "a*", ".", "^", "[ab]", "$"};
    const char* linePieces[] = {"a", "b", " ", "ab", "\xB0\xA1", "-"};
    const char* replacements[] = {"", "x", "a", "--", "ab-"};
    unsigned seed = 4242;
    auto rnd = [&](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % m;
    };
    for (int round = 0; round < 5000; ++round) {
        std::string find, line;
        for (unsigned i = 0, n = 1 + rnd(3); i < n; ++i)
            find += findPieces[rnd(8)];
        for (unsigned i = 0, n = 1 + rnd(10); i < n; ++i)
            line += linePieces[rnd(6)];
        const std::string rep = replacements[rnd(5)];
        TQzFindOptions options;
        if (rnd(2))
            options.Include(qzfoWholeWord);
        if (rnd(2))
            options.Include(qzfoRegular);
        odregexp::TCompiledPattern compiled;
        CompileSearchText(find, options, compiled);
        if (!compiled.Valid)
            continue;
        // The caret on a character start.
        int from = 1;
        for (unsigned steps = rnd(4); steps > 0 && from <= static_cast<int>(line.size()); --steps)
            from += static_cast<unsigned char>(line[static_cast<size_t>(from - 1)]) >= 0x80 ? 2 : 1;
        Pad pad({line});
        pad.model.SetCaretPosition(TPoint(from - 1, 0));
        pad.search.ReplaceAll(find, rep, options);
        ASSERT_EQ(pad.Lines(), Lines({ReferenceReplace(line, from, find, rep, options)}))
            << "find '" << find << "' in '" << line << "' from " << from << " by '" << rep << "' options "
            << int(options.Byte());
    }
}

TEST(QzPadSearch, WordWrapFindsAndReplacesAsWithoutIt) {
    // Each case searches one text twice, without word wrap and wrapped at a width, from the same
    // place: forward and backward with every repetition (F3) until nothing more is found, then a
    // replace-all from the caret, in a stream selection and in a column block on one row, each
    // undone in one step. Results, texts, carets and selections are compared as places in the
    // text's lines. The chosen cases come first, with how many matches a search finds forward
    // from the start and backward from the end; the others are drawn from their seeds (printed
    // when a case fails).
    struct Case {
        Lines text;
        int width;
        std::string find;
        TQzFindOptions options;
        int found;  // -1: drawn
    };
    const std::string ga = Cp949("가나다라마");
    const std::vector<Case> chosen = {
        {{"abcdefgh"}, 4, "cdef", {}, 1},
        {{"abcdefgh"}, 3, "cdef", {}, 1},
        {{"the quick brown fox", "quick brown"}, 7, "quick brown", {}, 2},
        {{"the quick brown fox", "quick brown"}, 12, "quick brown", {}, 2},
        {{ga, ga}, 5, Cp949("나다"), {}, 2},
        {{ga, ga}, 3, Cp949("다라"), {}, 2},
        {{"xx foobar", "foo"}, 6, "foo", {qzfoWholeWord}, 1},
        {{"abcdef", "def"}, 3, "^d", {qzfoRegular}, 1},
        {{"abcdef", "abc"}, 3, "c$", {qzfoRegular}, 1},
        {{"abcdefgh"}, 4, "c.*f", {qzfoRegular}, 1},
        {{"ab" + ga}, 5, Cp949("b[가-힣][가-힣]"), {qzfoRegular}, 1},
    };
    auto wrapped = [](const TQzPadModel& m, int y) {
        const TQzLineAttribute* a = m.Lines().Attribute(y);
        return y > 0 && a && a->Wrapped;
    };
    // A row's place as (offset in its line, line), and back.
    auto logical = [&](const TQzPadModel& m, TPoint p) {
        int line = 0;
        for (int y = 1; y <= p.Y; ++y)
            line += wrapped(m, y) ? 0 : 1;
        for (int y = p.Y; wrapped(m, y); --y)
            p.X += m.ExpandedLineLength(y - 1);
        return TPoint(p.X, line);
    };
    auto onRows = [&](const TQzPadModel& m, TPoint p) {
        int y = 0;
        for (int line = 0; line < p.Y;)
            line += wrapped(m, ++y) ? 0 : 1;
        while (wrapped(m, y + 1) && p.X >= m.ExpandedLineLength(y))
            p.X -= m.ExpandedLineLength(y++);
        return TPoint(p.X, y);
    };
    auto state = [&](const Pad& p, bool result) {
        const TQzPadModel& m = p.model;
        const TPoint a = logical(m, m.SelAnchor()), e = logical(m, m.SelMovingEnd()), c = logical(m, m.CaretPos());
        std::string out = result ? "true" : "false";
        for (TPoint q : {a, e, c})
            out += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
        return out + (m.Modified() ? " modified" : "");
    };
    auto select = [&](Pad& p, TPoint anchor, TPoint end) {
        p.Select(onRows(p.model, anchor), onRows(p.model, end));
        p.model.SetModified(false);
    };
    const char* linePieces[] = {"a", "b", " ", "ab", "\xB0\xA1", "\xB3\xAA", "-", "x"};
    const char* findPieces[] = {"a", "b", "-", "a*", ".", "^", "[ab]", "$", "\xB0\xA1", " ", "b a", "x"};
    const char* replacements[] = {"", "x", "--", "\xB0\xA1"};
    constexpr int kDrawn = 400;
    for (int index = 0; index < static_cast<int>(chosen.size()) + kDrawn; ++index) {
        const unsigned seed = 7000u + static_cast<unsigned>(index);
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        Case c = index < static_cast<int>(chosen.size()) ? chosen[static_cast<size_t>(index)] : Case{{}, 0, "", {}, -1};
        std::string find = c.find;
        if (c.found < 0) {
            for (size_t i = 0, n = 1 + pick(3); i < n; ++i) {
                std::string line;
                for (size_t k = 0, m = pick(12); k < m; ++k)
                    line += linePieces[pick(std::size(linePieces))];
                c.text.push_back(line);
            }
            c.width = 2 + static_cast<int>(pick(7));
            for (size_t i = 0, n = 1 + pick(3); i < n; ++i)
                find += findPieces[pick(std::size(findPieces))];
            for (TQzFindOption o : {qzfoWholeWord, qzfoRegular, qzfoMatchCase})
                if (pick(2))
                    c.options.Include(o);
        }
        odregexp::TCompiledPattern compiled;
        CompileSearchText(find, c.options, compiled);
        if (!compiled.Valid)
            continue;
        std::string shown;
        for (const std::string& line : c.text)
            shown += " '" + Cp949ToUtf8(line) + "'";
        SCOPED_TRACE("seed " + std::to_string(seed) + " find '" + Cp949ToUtf8(find) + "' at width " +
                     std::to_string(c.width) + " in" + shown);
        Pad off(c.text), on(c.text);
        on.model.SetColumnCount(c.width);
        on.model.SetWordWrap(qzwwUser);
        // Places on characters: the caret, and the other end of a stream selection after it.
        auto place = [&](TPoint after) {
            const int line = after.Y + static_cast<int>(pick(c.text.size() - static_cast<size_t>(after.Y)));
            const std::string& s = c.text[static_cast<size_t>(line)];
            int x = line == after.Y ? after.X : 0;
            for (size_t steps = pick(s.size() + 1); steps > 0 && x < static_cast<int>(s.size()); --steps)
                x += static_cast<unsigned char>(s[static_cast<size_t>(x)]) >= 0x80 ? 2 : 1;
            return TPoint(x, line);
        };
        const TPoint caret = c.found < 0 ? place(TPoint(0, 0)) : TPoint(0, 0);
        const TPoint to = place(caret);
        const std::string rep = replacements[pick(std::size(replacements))];
        for (const bool backward : {false, true}) {
            TQzFindOptions options = c.options;
            if (backward)
                options.Include(qzfoBackward);
            // Backward, the chosen cases start at the end of the text.
            const TPoint from = backward && c.found >= 0 ? TPoint(static_cast<int>(c.text.back().size()),
                                                                  static_cast<int>(c.text.size()) - 1)
                                                         : caret;
            select(off, from, from);
            select(on, from, from);
            int found = 0;
            bool more = off.search.Find(find, options);
            ASSERT_EQ(state(on, on.search.Find(find, options)), state(off, more)) << (backward ? "backward" : "forward");
            for (int repeat = 0; more && repeat < 40; ++repeat, ++found) {
                more = off.search.FindContinue();
                ASSERT_EQ(state(on, on.search.FindContinue()), state(off, more)) << "F3 " << repeat + 1;
            }
            if (c.found >= 0) {
                EXPECT_EQ(found, c.found) << (backward ? "backward" : "forward");
            }
        }
        // Replace-all to the end, in a stream, in a column block on one row of the wrapped text.
        const int row = static_cast<int>(pick(static_cast<size_t>(on.model.Lines().Count())));
        const int rowLength = on.model.ExpandedLineLength(row);
        const int left = static_cast<int>(pick(static_cast<size_t>(rowLength) + 1));
        const int right = left + static_cast<int>(pick(static_cast<size_t>(rowLength - left) + 1));
        const TPoint blockLeft = logical(on.model, TPoint(left, row));
        const TPoint blockRight(blockLeft.X + right - left, blockLeft.Y);
        for (int how = 0; how < 3; ++how) {
            const char* what[] = {"to the end", "in a stream", "in a column block"};
            SCOPED_TRACE(std::string("replace-all ") + what[how] + " by '" + rep + "'");
            for (Pad* p : {&off, &on}) {
                p->model.SetBlockMode(how == 2 ? qzbmColumn : qzbmLine);
                if (how == 2 && p == &on)
                    p->Select(TPoint(left, row), TPoint(right, row));
                else if (how == 2)
                    p->Select(blockLeft, blockRight);
                else
                    select(*p, caret, how == 1 ? to : caret);
                p->model.SetModified(false);
            }
            const std::string before = off.model.LogicalText();
            ASSERT_EQ(state(on, false), state(off, false));
            const bool replaced = off.search.ReplaceAll(find, rep, c.options);
            ASSERT_EQ(state(on, on.search.ReplaceAll(find, rep, c.options)), state(off, replaced));
            ASSERT_EQ(on.model.LogicalText(), off.model.LogicalText());
            // One step back gives the text and the places before.
            on.model.Undo();
            EXPECT_FALSE(on.model.CanUndo());
            ASSERT_EQ(on.model.LogicalText(), before);
            off.model.Undo();
            ASSERT_EQ(state(on, false), state(off, false));
        }
    }
}
