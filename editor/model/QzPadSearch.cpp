#include "editor/model/QzPadSearch.h"

#include "editor/model/QzPadDbcs.h"
#include "editor/model/QzPadModel.h"
#include "platform/core/Cp949.h"

#include <algorithm>
#include <utility>
#include <vector>

using odregexp::TCompiledPattern;

namespace {

// One line of the text as the rows show it: under word wrap a row and the continuation rows
// after it, without word wrap one row. Its text is the rows' tab-expanded bytes end to end, so an
// offset in it is a row's column plus the lengths of the rows before that row. A row never ends
// inside a double-byte character, so every row starts on a character.
class TTextLine {
public:
    int First = 0;
    int Last = 0;
    std::string Text;

    // Reads the line that row `first` starts; the buffers are kept for the next line read.
    void Read(const TQzPadModel& pad, int first) {
        const TQzPadStrings& rows = pad.Lines();
        const bool wrap = pad.WordWrap() != qzwwNone;
        First = Last = first;
        Text.clear();
        starts_.clear();
        for (int y = first;; ++y) {
            starts_.push_back(static_cast<int>(Text.size()));
            const std::string& row = rows.Get(y);
            if (row.find('\t') == std::string::npos)
                Text += row;
            else
                Text += pad.ExpandStr(row);
            Last = y;
            const TQzLineAttribute* next = wrap && rows.IsLine(y + 1) ? rows.Attribute(y + 1) : nullptr;
            if (!next || !next->Wrapped)
                break;
        }
    }

    // Offset of row y (First..Last) in the text, and that row's length.
    int RowStart(int y) const { return starts_[static_cast<size_t>(y - First)]; }
    int RowLength(int y) const {
        return (y < Last ? RowStart(y + 1) : static_cast<int>(Text.size())) - RowStart(y);
    }
    // The offset of a place on one of the rows (a column past its row's end counts on from there).
    int Offset(TPoint p) const { return RowStart(p.Y) + p.X; }
    // The place of an offset: the end of a row that goes on is the start of the next row, an
    // offset past the line's end lies past the end of its last row.
    TPoint Place(int offset) const {
        int y = First;
        while (y < Last && RowStart(y + 1) <= offset)
            ++y;
        return TPoint(offset - RowStart(y), y);
    }

private:
    std::vector<int> starts_;
};

// Width in bytes of the character at the 1-based position p (1 past the end).
int CharWidthAt(std::string_view s, int p) {
    const int n = static_cast<int>(s.size());
    if (p < 1 || p > n)
        return 1;
    return IsDbcsLeadByte(static_cast<unsigned char>(s[static_cast<size_t>(p - 1)])) && p < n ? 2 : 1;
}

// A searched part of a line: its bytes Base + 1 .. Base + Size (1-based in the line) are what the
// pattern sees, and matches start at From .. and end by Limit (both counted from Base). "^"
// matches at From. A part is a whole line, or the row's columns of a column block; since rows
// start on characters, the part's bytes tell lead and trail bytes apart as the line does.
struct TPart {
    int Base;
    int Size;
    int From;
    int Limit;
};

// Replaces, left to right, every match within the parts (in the order of the line, none
// overlapping another) and answers the count. "$" matches only at the line's end, so a pattern
// ending in "$" finds nothing in a part that ends before it. The whole-word test reads the line's
// own bytes on both sides of a match.
//
// Replaced text is never searched again, so the matches are those of one scan of the original
// line, each resuming after the previous one; the new line is built as the scan goes, in time
// linear in the line. A whole word is judged as in the line being rewritten: right after a
// replacement the byte before the next match is the replacement's last byte.
int ReplaceInLine(std::string& line, const std::vector<TPart>& parts, const TCompiledPattern& compiled,
                  const std::string& replacement, const TCharSet& delims, TQzFindOptions options) {
    const int n = static_cast<int>(line.size());
    const bool endAnchored = !compiled.Elements.empty() && compiled.Elements.back().Kind == odregexp::rekTextEnd;
    const bool wholeWord = options.Contains(qzfoWholeWord);
    std::string out;
    size_t copied = 0;
    int resume = 0;  // where the last replacement ended, 1-based in the line
    int count = 0;
    for (const TPart& part : parts) {
        const std::string_view bytes = std::string_view(line).substr(static_cast<size_t>(part.Base),
                                                                     static_cast<size_t>(part.Size));
        const int last = std::min(part.Limit, part.Size);
        int pos = std::max(part.From, 1);
        if (pos > last || (endAnchored && part.Base + last < n))
            continue;
        odregexp::TPatternSearch search(bytes, pos, last, compiled, options.Contains(qzfoMatchCase));
        while (pos <= last) {
            int len = 0;
            const int found = search.Next(pos, len);
            if (found == 0)
                break;
            const int m = part.Base + found;
            if (wholeWord) {
                bool before = m == 1;
                if (!before)
                    before = count > 0 && m == resume ? out.empty() || delims.Contains(out.back())
                                                      : delims.Contains(line[static_cast<size_t>(m - 2)]);
                const bool after = m + len > n || delims.Contains(line[static_cast<size_t>(m + len - 1)]);
                if (!before || !after) {
                    pos = found + std::max(len, 1);
                    continue;
                }
            }
            out.append(line, copied, static_cast<size_t>(m - 1) - copied);
            out += replacement;
            copied = static_cast<size_t>(m - 1 + len);
            ++count;
            resume = m + len;
            pos = found + len;
            if (len == 0)
                pos += CharWidthAt(bytes, found);
        }
    }
    if (count > 0) {
        out.append(line, copied, std::string::npos);
        line.swap(out);
    }
    return count;
}

}  // namespace

bool TQzPadSearch::Find(const std::string& Text, TQzFindOptions Options) {
    if (Text.empty())
        return false;
    TCompiledPattern compiled;
    CompileSearchText(Text, Options, compiled);
    if (!compiled.Valid)
        return false;
    text_ = Text;
    options_ = Options.Without(qzfoEntire);
    if (Options.Contains(qzfoEntire)) {
        emptyMatch_ = false;
        if (Options.Contains(qzfoBackward)) {
            const int y = std::max(pad_.Lines().Count() - 1, 0);
            pad_.SetCaretPosition(TPoint(pad_.ExpandedLineLength(y), y));
        } else {
            pad_.SetCaretPosition(TPoint(0, 0));
        }
        pad_.UpdateCaretPos();
    }
    return Search(compiled, Options);
}

bool TQzPadSearch::FindContinue() {
    if (text_.empty())
        return false;
    TCompiledPattern compiled;
    CompileSearchText(text_, options_, compiled);
    if (!compiled.Valid)
        return false;
    return Search(compiled, options_);
}

bool TQzPadSearch::Search(const TCompiledPattern& compiled, TQzFindOptions options) {
    const TCharSet delims = DefaultDelimSet();
    const int count = pad_.Lines().Count();
    const TPoint caret = pad_.CaretPos();
    const bool backward = options.Contains(qzfoBackward);
    // Repeating a search that stopped on an empty match must not find that same match again.
    const bool stepOver = !backward && emptyMatch_ && emptyMatchAt_ == caret && !pad_.GetSelectAvail();
    emptyMatch_ = false;

    if (caret.Y < count) {
        // The lines are searched whole, however many rows show them; the caret's line from the
        // caret's place in it.
        TTextLine line;
        const int caretLine = pad_.LogicalFirst(caret.Y);
        int caretOffset = 0;
        for (int first = caretLine; first >= 0 && first < count;) {
            line.Read(pad_, first);
            if (first == caretLine)
                caretOffset = line.Offset(caret);
            int start = backward ? static_cast<int>(line.Text.size()) + 1 : 1;
            if (first == caretLine) {
                start = caretOffset + 1;
                if (stepOver)
                    start += CharWidthAt(line.Text, start);
            }
            int len = 0;
            const int r = ScanCompiled(line.Text, compiled, start, delims, len, options);
            if (r) {
                // Selected across the rows it covers; the anchor at the end away from the caret.
                const TPoint begin = line.Place(r - 1);
                const TPoint end = line.Place(r - 1 + len);
                pad_.SetSelStart(backward ? end : begin);
                pad_.SetCaretPosition(backward ? begin : end);
                pad_.UpdateCaretPos();
                pad_.SetSelEnd(pad_.CaretPos());
                if (!backward) {
                    emptyMatch_ = len == 0;
                    emptyMatchAt_ = pad_.CaretPos();
                }
                return true;
            }
            first = backward ? (first > 0 ? pad_.LogicalFirst(first - 1) : -1) : line.Last + 1;
        }
    }
    pad_.SetSelStart(pad_.CaretPos());
    return false;
}

bool TQzPadSearch::ReplaceAll(const std::string& FindText, const std::string& ReplaceText, TQzFindOptions Options) {
    if (FindText.empty())
        return false;
    TCompiledPattern compiled;
    CompileSearchText(FindText, Options, compiled);
    if (!compiled.Valid)
        return false;
    text_ = FindText;
    options_ = Options;
    emptyMatch_ = false;

    TQzPadStrings& lines = pad_.Lines();
    if (lines.Count() == 0)
        return false;
    const bool selected = pad_.GetSelectAvail();
    const bool column = selected && pad_.BlockMode() == qzbmColumn;
    const TPoint selStart = pad_.GetSelStart();
    const TPoint selEnd = pad_.GetSelEnd();
    const TPoint caret = pad_.CaretPos();
    // The rows searched: those of the selection, or from the caret's to the last.
    const int first = std::min(selected ? selStart.Y : caret.Y, lines.Count() - 1);
    const int last = selected ? std::min(selEnd.Y, lines.Count() - 1) : lines.Count() - 1;
    const TCharSet delims = DefaultDelimSet();
    const TQzFindOptions options = Options.Without(qzfoBackward);
    // A stream searches from its start to its end (or from the caret on) through whole lines,
    // however they are cut into rows; a column block searches its columns on each of its rows.
    const TPoint from = selected ? selStart : caret;
    const TPoint to = selected ? selEnd : TPoint(0, lines.Count());

    bool replaced = false;
    TTextLine line;
    std::vector<TPart> parts;
    pad_.BeginUpdate();
    const int top = pad_.LogicalFirst(first);
    const int bottom = pad_.LogicalLast(last);
    // Where the caret and the selection's ends stand in the lines rewritten: the line, counted
    // from the one at `top`, and the offset in it. A place at the end of a row that goes on stays
    // at a row's end where its offset still ends one; a place past that end (a column block's
    // corner beyond the text) is no place in the text and keeps its row of the line and its
    // column while the line has that row. So a column block keeps its rows. Counting costs the
    // rows from `top` to the place, which the replacement reads anyway.
    struct TTextPlace {
        int line = -1;  // -1: not on the lines rewritten
        int offset = 0;
        bool rowEnd = false;
        int beyond = -1;  // the row of the line of a place past the end of a row that goes on
        int x = 0;
    };
    auto textPlace = [&](TPoint p) {
        TTextPlace t;
        if (p.Y < top || p.Y > bottom)
            return t;
        const int at = pad_.LogicalFirst(p.Y);
        t.line = 0;
        for (int y = top; y < at; y = pad_.LogicalLast(y) + 1)
            ++t.line;
        t.offset = p.X;
        for (int y = at; y < p.Y; ++y)
            t.offset += pad_.ExpandedLineLength(y);
        const int length = pad_.ExpandedLineLength(p.Y);
        const bool goesOn = p.Y < pad_.LogicalLast(at);
        t.rowEnd = goesOn && p.X == length;
        if (goesOn && p.X > length) {
            t.beyond = p.Y - at;
            t.x = p.X;
        }
        return t;
    };
    const TTextPlace places[] = {textPlace(pad_.SelAnchor()), textPlace(pad_.SelMovingEnd()), textPlace(caret)};
    // One undo step: the lines, the caret and the selection of this moment come back together.
    pad_.RewriteStep(top, bottom, [&] {
        const int gained = pad_.RewriteLines(first, last, [&](int lineFirst, int, std::string& text) {
            line.Read(pad_, lineFirst);
            const int size = static_cast<int>(line.Text.size());
            parts.clear();
            if (column) {
                for (int y = std::max(lineFirst, first); y <= std::min(line.Last, last); ++y) {
                    const std::string_view row = std::string_view(line.Text).substr(
                        static_cast<size_t>(line.RowStart(y)), static_cast<size_t>(line.RowLength(y)));
                    parts.push_back(TPart{line.RowStart(y), line.RowLength(y), QzAdjustEdge(row, selStart.X) + 1,
                                          QzAdjustEdge(row, selEnd.X)});
                }
            } else {
                const bool starts = from.Y >= lineFirst && from.Y <= line.Last;
                const bool ends = to.Y >= lineFirst && to.Y <= line.Last;
                parts.push_back(TPart{0, size, starts ? line.Offset(from) + 1 : 1, ends ? line.Offset(to) : size});
            }
            if (ReplaceInLine(line.Text, parts, compiled, ReplaceText, delims, options) == 0)
                return false;
            replaced = true;
            text.swap(line.Text);
            return true;
        }, [](int p) { return p; });
        if (replaced) {
            // The caret and the selection keep their places in their lines' text, in the rows
            // the lines are wrapped into now; where a replacement before one of them leaves it
            // inside a character, it moves to the character's end, as after every edit.
            TPoint now[] = {pad_.SelAnchor(), pad_.SelMovingEnd(), pad_.CaretPos()};
            for (int i = 0; i < 3; ++i) {
                const TTextPlace& t = places[i];
                int y = top;
                for (int j = 0; j < t.line && lines.IsLine(y); ++j)
                    y = pad_.LogicalLast(y) + 1;
                const int end = t.line >= 0 && lines.IsLine(y) ? pad_.LogicalLast(y) : -1;
                if (t.beyond >= 0 && y + t.beyond <= end) {
                    now[i] = TPoint(t.x, y + t.beyond);
                } else if (end >= 0) {
                    int offset = t.offset;
                    for (int n = pad_.ExpandedLineLength(y); y < end && (offset > n || (offset == n && !t.rowEnd));
                         n = pad_.ExpandedLineLength(y)) {
                        offset -= n;
                        ++y;
                    }
                    now[i] = TPoint(offset, y);
                }
                now[i].X = QzAdjustEdge(pad_.ExpandedLine(now[i].Y), now[i].X);
            }
            if (now[2] != pad_.CaretPos())
                pad_.SetCaretPosition(now[2]);
            if (now[0] != pad_.SelAnchor() || now[1] != pad_.SelMovingEnd()) {
                pad_.SetSelStart(now[0]);
                pad_.SetSelEnd(now[1]);
            }
        }
        return std::min(bottom + gained, lines.Count() - 1);
    });
    pad_.EndUpdate();
    return replaced;
}
