// Line and selection rewrites of the editor control.

#include "editor/model/QzPadTransform.h"

#include "controls/common/QzString.h"
#include "editor/model/QzPadDbcs.h"
#include "editor/model/QzFileError.h"
#include "editor/model/QzPadFormat.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

#include <algorithm>

namespace {

// CRLF goes between lines and none after the last; an empty vector gives an empty string.
std::string JoinCrLf(const std::vector<std::string>& lines)
{
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += "\r\n";
        s += lines[i];
    }
    return s;
}

// The first `n` bytes of `t`, one byte less when the cut would split a double-byte character;
// `width` is then reached with a blank so that the piece keeps its width.
std::string CutWhole(const std::string& t, size_t n)
{
    if (n >= t.size()) return t;
    // When the byte at n is a trail byte, the lead byte before it is dropped and a blank keeps the
    // piece n bytes long; e.g. "A" followed by one double-byte character, cut at 2, gives "A ".
    if (QzIsTrailAt(t, static_cast<int>(n))) return t.substr(0, n - 1) + ' ';
    return t.substr(0, n);
}

// Builds the piece put into one row of a column block; the first of the left, right and fill-all
// flags that is set decides.
std::string MakeFill(const std::string& t, size_t w, TQzFillBlockOptions options)
{
    // Left: the text cut to w and padded with blanks on the right, so the piece is always w bytes.
    if (options & pfboLeftAlign) {
        std::string s = CutWhole(t, w);
        s.append(w - s.size(), ' ');
        return s;
    }
    // Right: the same cut, padded on the left; e.g. "ab" in w = 5 gives "   ab".
    if (options & pfboRightALign) {
        std::string s = CutWhole(t, w);
        return std::string(w - s.size(), ' ') + s;
    }
    // Fill all: whole copies while one still fits, then a cut copy for the rest; "ab" in w = 5
    // gives "abab" plus "a". Empty text returns at once, as the loop would never end.
    if (options & pfboFillAll) {
        if (t.empty()) return std::string();
        std::string s;
        while (s.size() + t.size() <= w) s += t;
        s += CutWhole(t, w - s.size());
        return s;
    }
    // With none of these flags the fill is empty, so nothing is put into the rows.
    return std::string();
}

// Restores a selection (anchor and moving end) and the caret after a rewrite.
void RestoreSelection(TQzPadModel& pad, TPoint anchor, TPoint end, TPoint caret)
{
    // The rewritten line may hold a character across the old caret column (the caret goes after
    // it) or end before it.
    caret.Y = std::clamp(caret.Y, 0, std::max(pad.Lines().Count() - 1, 0));
    const std::string line = pad.ExpandedLine(caret.Y);
    // Without qzoScrollPastEOL the caret column is kept within the caret row's length; the anchor
    // and end are set as given.
    if (!pad.HasOption(qzoScrollPastEOL)) caret.X = std::min(caret.X, static_cast<int>(line.size()));
    caret.X = QzAdjustEdge(line, caret.X);
    pad.SetCaretPosition(caret);
    pad.SetSelStart(anchor);
    pad.SetSelEnd(end);
}

}  // namespace

// One entry per row from first to last; -2 marks a row with no attribute, the value ReplaceLines
// reads as no bookmark.
std::vector<int32_t> TQzPadTransform::Bookmarks(int first, int last) const
{
    std::vector<int32_t> marks;
    for (int i = first; i <= last; ++i) {
        const TQzLineAttribute* a = pad_.Lines().Attribute(i);
        marks.push_back(a ? a->Bookmark : -2);
    }
    return marks;
}

void TQzPadTransform::ReplaceLines(int first, int last, const std::vector<std::string>& lines,
                                   std::vector<int32_t> bookmarks)
{
    // perRow means one new text for each replaced row; only then are bookmarks put back, read from
    // the rows before the rewrite when none are passed.
    const bool perRow = last - first + 1 == static_cast<int>(lines.size());
    if (perRow && bookmarks.empty()) bookmarks = Bookmarks(first, last);
    bool same = perRow;
    // When every row already equals its new text the model is not touched at all.
    for (int i = first; same && i <= last; ++i) same = pad_.Lines()[i] == lines[static_cast<size_t>(i - first)];
    if (same) return;

    const TQzBlockMode mode = pad_.BlockMode();
    // The rewrite goes through a line-mode selection from column 0 of first to the end of last,
    // replaced by SetSelText; the block mode is switched for this and restored at the end.
    if (mode != qzbmLine) pad_.SetBlockMode(qzbmLine);
    const TPoint start(0, first);
    const TPoint end(pad_.ExpandedLineLength(last), last);
    pad_.SetCaretPosition(end);
    pad_.SetSelStart(start);
    pad_.SetSelEnd(end);
    // An empty one-row range has no selection, so the caret goes to its start for the insertion.
    if (start == end) pad_.SetCaretPosition(start);
    // With one new text per row, a continuation row's text (word wrap) follows the row above
    // without a line break, so that the rewrite keeps the lines the rows belong to.
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) {
        const TQzLineAttribute* a = pad_.Lines().Attribute(first + static_cast<int>(k));
        // With a different count of texts, every text after the first starts a new line.
        if (k > 0 && !(perRow && a && a->Wrapped)) text += "\r\n";
        text += lines[k];
    }
    const int rows = pad_.Lines().Count();
    pad_.SetSelText(text);
    // Under word wrap the new texts may take other rows: the bookmarks then stay as the rewrite
    // left them.
    if (perRow && pad_.Lines().Count() == rows) {
        // Each row gets its saved bookmark back, EnsureAttribute creating an attribute where
        // needed; -2 clears the bookmark of an existing attribute without creating one.
        for (size_t k = 0; k < bookmarks.size() && k < lines.size(); ++k) {
            const int y = first + static_cast<int>(k);
            if (bookmarks[k] != -2) {
                if (TQzLineAttribute* a = pad_.Lines().EnsureAttribute(y, bookmarks[k], false)) a->Bookmark = bookmarks[k];
            } else if (TQzLineAttribute* a = pad_.Lines().Attribute(y)) {
                a->Bookmark = -2;
            }
        }
    }
    if (mode != qzbmLine) pad_.SetBlockMode(mode);
}

void TQzPadTransform::InsertAt(TPoint at, const std::string& text)
{
    // The selection starts at the caret itself, so it is empty and SetSelText inserts without
    // deleting; a caret placed somewhere other than `at` is where the text goes.
    const TQzBlockMode mode = pad_.BlockMode();
    if (mode != qzbmLine) pad_.SetBlockMode(qzbmLine);
    pad_.SetCaretPosition(at);
    pad_.SetSelStart(pad_.CaretPos());
    pad_.SetSelText(text);
    if (mode != qzbmLine) pad_.SetBlockMode(mode);
}

void TQzPadTransform::Sort(bool descending)
{
    TQzPadStrings& store = pad_.Lines();
    int first = 0;
    int last = store.Count() - 1;
    // With a selection only its rows are sorted; a selection within one row sorts nothing.
    if (pad_.GetSelectAvail()) {
        const TPoint s = pad_.GetSelStart();
        const TPoint e = pad_.GetSelEnd();
        if (s.Y == e.Y) return;
        first = s.Y;
        last = std::min(e.Y, last);
    }
    // Fewer than two rows leaves nothing to sort.
    if (last <= first) return;
    // Under word wrap the lines that the range's rows belong to are sorted, each a whole line:
    // the order is that of the same text without word wrap.
    first = pad_.LogicalFirst(first);
    // The range grows to whole lines: a selection ending on a continuation row takes the rest of
    // that line.
    last = pad_.LogicalLast(pad_.LogicalFirst(last));

    // Each line is the group of its rows; the groups are sorted in a store of their own whose
    // attributes carry each group's place in the range (in the bookmark field), so that the order
    // is the line store's own. A group keeps its rows and their attributes: its text is the same,
    // so it wraps into the same rows, and every bookmark stays on its row of its line.
    std::vector<std::pair<int, int>> groups;  // first and last row
    TQzPadStrings sorted;
    std::vector<std::string> keys;
    std::vector<std::unique_ptr<TQzLineAttribute>> places;
    // A group's sort key is its rows' raw texts end to end, and its attribute carries the group's
    // index in the bookmark field.
    for (int y = first; y <= last; y = groups.back().second + 1) {
        groups.emplace_back(y, pad_.LogicalLast(y));
        std::string key;
        for (int k = y; k <= groups.back().second; ++k) key += store[k];
        keys.push_back(std::move(key));
        places.push_back(std::make_unique<TQzLineAttribute>(static_cast<int32_t>(groups.size() - 1), false));
    }
    // A range that is a single line is left untouched.
    if (groups.size() < 2) return;
    sorted.InsertLines(0, std::move(keys), std::move(places));
    // Attributes move with their keys, so after sorting the attribute at position i tells which
    // group now goes there.
    sorted.SortBy(0, sorted.Count() - 1, !descending);

    std::vector<std::string> rows;
    std::vector<std::unique_ptr<TQzLineAttribute>> attrs;
    bool same = true;
    for (int i = 0; i < sorted.Count(); ++i) {
        const std::pair<int, int> g = groups[static_cast<size_t>(sorted.Attribute(i)->Bookmark)];
        for (int k = g.first; k <= g.second; ++k) {
            // same stays true only while every row moved equals the row already in that place,
            // e.g. two equal lines swapping; then nothing is rewritten or marked modified.
            same = same && store[k] == store[first + static_cast<int>(rows.size())];
            rows.push_back(store[k]);
            const TQzLineAttribute* a = store.Attribute(k);
            // Attributes are copied, and a row without one stays without one.
            attrs.push_back(a ? std::make_unique<TQzLineAttribute>(*a) : nullptr);
        }
    }

    pad_.BeginUpdate();
    const TQzBlockMode mode = pad_.BlockMode();
    if (!same) {
        // One undo step that gives back the rows with their attributes, bookmarks included.
        pad_.RewriteStep(first, last, [&] {
            store.DeleteLines(first, last - first + 1);
            store.InsertLines(first, std::move(rows), std::move(attrs));
            return last;
        });
        pad_.SetModified(true);
        pad_.Invalidate();
    }
    // The sorted range is selected as a line block from the start of first to the end of last with
    // the caret at the end, also when nothing changed.
    if (mode != qzbmLine) pad_.SetBlockMode(qzbmLine);
    const TPoint end(pad_.ExpandedLineLength(last), last);
    RestoreSelection(pad_, TPoint(0, first), end, end);
    if (mode != qzbmLine) pad_.SetBlockMode(mode);
    pad_.EndUpdate();
}

bool TQzPadTransform::InsertAutoNumber(const std::string& format, double start, double step, int count)
{
    // A read-only editor or a format that CheckFormat turns down for start inserts nothing and
    // returns false.
    if (ReadOnly() || !CheckFormat(format, start)) return false;
    std::string text;
    double value = start;
    // Each number is followed by CRLF, so the inserted block ends with a line break.
    for (int k = 0; k < count; ++k) {
        try {
            text += FormatIncNo(format, value);
        } catch (const EConvertError&) {
            break;  // the running value left the range the format can show
        }
        text += "\r\n";
        value += step;
    }
    // A count of 0, or a first value the format cannot show, inserts nothing but still returns
    // true.
    if (text.empty()) return true;

    pad_.BeginUpdate();
    // The place before the insertion is recorded for the macro step.
    const TPoint before = pad_.GetSelectAvail() ? pad_.GetSelStart() : pad_.CaretPos();
    const TQzBlockMode mode = pad_.BlockMode();
    if (mode != qzbmLine) pad_.SetBlockMode(qzbmLine);
    // Without a selection an empty one at the caret makes SetSelText insert; with one, the
    // selected text is replaced.
    if (!pad_.GetSelectAvail()) pad_.SetSelStart(pad_.CaretPos());
    pad_.SetSelText(text);
    if (IQzPadMacroRecorder* macro = pad_.Macro(); macro && macro->Recording())
        macro->AddStep(qzcInsertBlock, pad_.CaretPos(), before, pad_.CaretPos(), text);
    // The selection collapses at the caret, which stands after the inserted text.
    pad_.SetSelStart(pad_.CaretPos());
    if (mode != qzbmLine) pad_.SetBlockMode(mode);
    pad_.EndUpdate();
    return true;
}

int TQzPadTransform::AlignWidth() const
{
    // Under window wrap the width is the edit area's width in characters; the max keeps a zero
    // character width from dividing by zero.
    if (pad_.WordWrap() == qzwwWindow) return pad_.EditRect().Width() / std::max(pad_.CharWidth(), 1);
    return pad_.ColumnCount();
}

void TQzPadTransform::AlignLine(TQzAlignment alignment)
{
    if (ReadOnly()) return;
    const int width = AlignWidth();
    // Without a selection only the caret's row is aligned.
    int first = pad_.CaretY();
    int last = first;
    if (pad_.GetSelectAvail()) {
        first = pad_.GetSelStart().Y;
        last = pad_.GetSelEnd().Y;
    }
    last = std::min(last, pad_.Lines().Count() - 1);
    // Nothing is done when the text has no rows or the range is empty.
    if (first < 0 || first > last) return;
    // Under word wrap the logical lines are aligned, each as a whole.
    first = pad_.LogicalFirst(first);
    last = pad_.LogicalLast(pad_.LogicalFirst(last));

    std::vector<std::string> out;
    for (int y = first; y <= last; y = pad_.LogicalLast(y) + 1) {
        const std::string line = pad_.LogicalLine(y);
        // Left justify only drops leading blanks, so the line starts at column 0; the other
        // alignments trim both ends first.
        std::string t = alignment == qztaLeftJustify ? TrimLeft(line) : Trim(line);
        const int len = static_cast<int>(t.size());
        // A line as wide as the width or wider stays trimmed only, and left justify adds nothing
        // in any case.
        if (len < width) {
            if (alignment == qztaRightJustify) {
                t.insert(0, static_cast<size_t>(width - len), ' ');
            } else if (alignment == qztaCenter) {
                // Center pads both sides with half the gap, rounded down: width 10 and a 5-byte
                // text give 2 blanks each side, 9 bytes.
                const size_t n = static_cast<size_t>((width - len) / 2);
                t = std::string(n, ' ') + t + std::string(n, ' ');
            }
        }
        out.push_back(std::move(t));
    }
    const TPoint anchor = pad_.SelAnchor();
    const TPoint end = pad_.SelMovingEnd();
    const TPoint caret = pad_.CaretPos();
    pad_.BeginUpdate();
    // One text per line, so when any line spans more than one row the counts differ and
    // ReplaceLines keeps no bookmarks.
    ReplaceLines(first, last, out);
    RestoreSelection(pad_, anchor, end, caret);
    pad_.EndUpdate();
}

void TQzPadTransform::JoinLines()
{
    // Joining needs a selection over at least two rows.
    if (ReadOnly() || !pad_.GetSelectAvail()) return;
    const TPoint s = pad_.GetSelStart();
    const TPoint e = pad_.GetSelEnd();
    const int last = std::min(e.Y, pad_.Lines().Count() - 1);
    if (last <= s.Y) return;

    std::string joined;
    // Rows are joined tab-expanded with nothing between them.
    for (int y = s.Y; y <= last; ++y) joined += pad_.ExpandedLine(y);
    const int lastLen = pad_.ExpandedLineLength(last);
    // The end column is the selection's end clamped to the last row's length, or that row's whole
    // length when the selection ends past the last row.
    const int endX = last == e.Y ? std::min(e.X, lastLen) : lastLen;
    // The end keeps its distance from the joined text's end: rows "ab" and "cde" with the end at
    // column 1 give "abcde" and x = 5 - (3 - 1) = 3.
    const TPoint newEnd(static_cast<int>(joined.size()) - (lastLen - endX), s.Y);

    pad_.BeginUpdate();
    ReplaceLines(s.Y, last, {joined});
    RestoreSelection(pad_, s, newEnd, newEnd);
    pad_.EndUpdate();
}

bool TQzPadTransform::FillBlock(const std::string& text, TQzFillBlockOptions options, double start, double step)
{
    // Filling needs a column block selection and an editor that is not read-only.
    if (ReadOnly() || pad_.BlockMode() != qzbmColumn || !pad_.GetSelectAvail()) return false;
    const bool autoInc = (options & pfboUseAutoInc) != 0;
    // With auto increment the text is a number format, checked against start.
    if (autoInc && !CheckFormat(text, start)) return false;

    const TPoint a = pad_.SelAnchor();
    const TPoint b = pad_.SelMovingEnd();
    const TPoint caret = pad_.CaretPos();
    const int top = std::min(a.Y, b.Y);
    const int bottom = std::min(std::max(a.Y, b.Y), pad_.Lines().Count() - 1);
    const int left = std::min(a.X, b.X);
    const int right = std::max(a.X, b.X);
    const bool overwrite = pad_.EditMode() == qzmOverwrite;

    std::vector<std::string> out;
    double value = start;
    for (int y = top; y <= bottom; ++y) {
        std::string line = pad_.ExpandedLine(y);
        // A row shorter than the left column is padded with blanks so the fill lands at the
        // block's left edge.
        if (static_cast<int>(line.size()) < left) line.append(static_cast<size_t>(left) - line.size(), ' ');
        const int len = static_cast<int>(line.size());
        const int l = QzAdjustEdge(line, left);
        // Both edges are moved off trail bytes; past the row's end the right edge stays at the
        // block's column, and it never goes left of l.
        const int r = std::max(right < len ? QzAdjustEdge(line, right) : right, l);
        std::string t = text;
        if (autoInc) {
            try {
                // A value the format cannot show leaves an empty text, giving blanks or nothing by
                // the options, and the value still steps on.
                t = FormatIncNo(text, value);
            } catch (const EConvertError&) {
                t.clear();
            }
            value += step;
        }
        const std::string fill = MakeFill(t, static_cast<size_t>(r - l), options);
        // Overwrite removes the block's existing bytes within the row first; insert mode pushes
        // them right.
        if (overwrite) line.erase(static_cast<size_t>(l), static_cast<size_t>(std::min(r, len) - l));
        line.insert(static_cast<size_t>(l), fill);
        out.push_back(std::move(line));
    }
    pad_.BeginUpdate();
    ReplaceLines(top, bottom, out);
    RestoreSelection(pad_, a, b, caret);
    pad_.EndUpdate();
    return true;
}

void TQzPadTransform::ConvertSelText(TQzTextConvertType type)
{
    if (ReadOnly() || !pad_.GetSelectAvail()) return;
    // A conversion type outside these four leaves the text as it is.
    auto convert = [type](std::string_view s) -> std::string {
        switch (type) {
        case ptctUpper: return LocaleUpperCase(s);
        case ptctLower: return LocaleLowerCase(s);
        case ptctInvert: return InvertCase(s);
        case ptctCapitalize: return Capitalize(s);
        }
        return std::string(s);
    };
    // Converts bytes [from, to) of a line, both edges kept off trail bytes.
    auto convertRange = [&convert](std::string line, int from, int to) {
        const int len = static_cast<int>(line.size());
        // Both edges are also clamped to the line's length, so columns past its end convert
        // nothing.
        from = std::min(QzAdjustEdge(line, from), len);
        to = std::min(QzAdjustEdge(line, to), len);
        if (from >= to) return line;
        const std::string piece = convert(std::string_view(line).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
        line.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), piece);
        return line;
    };

    const TPoint anchor = pad_.SelAnchor();
    const TPoint end = pad_.SelMovingEnd();
    const TPoint caret = pad_.CaretPos();
    const int count = pad_.Lines().Count();
    std::vector<std::string> out;
    int first, last;
    // A column block converts the same columns on each of its rows.
    if (pad_.BlockMode() == qzbmColumn) {
        first = std::min(anchor.Y, end.Y);
        last = std::min(std::max(anchor.Y, end.Y), count - 1);
        const int left = std::min(anchor.X, end.X);
        const int right = std::max(anchor.X, end.X);
        for (int y = first; y <= last; ++y) out.push_back(convertRange(pad_.ExpandedLine(y), left, right));
    } else {
        const TPoint s = pad_.GetSelStart();
        const TPoint e = pad_.GetSelEnd();
        first = s.Y;
        last = std::min(e.Y, count - 1);
        // A stream converts from its start column on the first row to its end column on the last,
        // and whole rows between.
        for (int y = first; y <= last; ++y) {
            const std::string line = pad_.ExpandedLine(y);
            const int from = y == s.Y ? s.X : 0;
            const int to = y == e.Y ? e.X : static_cast<int>(line.size());
            out.push_back(convertRange(line, from, to));
        }
    }
    // first > last when the selection starts past the last row; nothing is done then.
    if (first > last) return;
    pad_.BeginUpdate();
    ReplaceLines(first, last, out);
    RestoreSelection(pad_, anchor, end, caret);
    pad_.EndUpdate();
}

void TQzPadTransform::TabToSpace()
{
    pad_.BeginUpdate();
    bool changed = false;
    // One undo step over all rows; only rows holding a tab are rewritten, expanded.
    pad_.RewriteStep(0, pad_.Lines().Count() - 1, [&] {
        for (int i = 0; i < pad_.Lines().Count(); ++i) {
            if (pad_.Lines()[i].find('\t') == std::string::npos) continue;
            pad_.SetLine(i, pad_.ExpandedLine(i));
            changed = true;
        }
        return pad_.Lines().Count() - 1;
    });
    // Nothing is marked modified when no row held a tab.
    if (changed) {
        pad_.SetModified(true);
        pad_.Invalidate();
    }
    pad_.EndUpdate();
}

bool TQzPadTransform::InsertFile(const std::string& fileName, TQzInsertPos pos)
{
    if (!FileExists(fileName)) return false;
    TStringList file;
    if (!file.LoadFromFile(fileName)) return false;
    // An empty file inserts nothing but counts as success.
    if (file.Count() == 0) return true;
    const std::string text = JoinCrLf(file.Strings);

    pad_.BeginUpdate();
    const int last = pad_.Lines().Count() - 1;
    switch (pos) {
    case pfpTop:
        // The trailing line break puts the file's lines above the first row.
        InsertAt(TPoint(0, 0), text + "\r\n");
        break;
    case pfpCurrent: {
        const TPoint c = pad_.CaretPos();
        // Mid-row the file's lines go on lines of their own between the text before and after the
        // caret, the column clamped to the row's length; at column 0 they go above the caret's
        // row.
        if (c.X != 0)
            InsertAt(TPoint(std::min(c.X, pad_.ExpandedCurLineLength()), c.Y), "\r\n" + text + "\r\n");
        else
            InsertAt(TPoint(0, c.Y), text + "\r\n");
        break;
    }
    case pfpEnd:
        // After the last line, also when that line is empty.
        if (last < 0)
            InsertAt(TPoint(0, 0), text);
        else
            InsertAt(TPoint(pad_.ExpandedLineLength(last), last), "\r\n" + text);
        break;
    }
    pad_.EndUpdate();
    return true;
}

bool TQzPadTransform::Reload()
{
    const std::string fileName = pad_.FileName();
    if (fileName.empty()) return false;
    // The top line and caret are saved before loading and put back afterwards.
    const int top = pad_.TopLine();
    const TPoint caret = pad_.CaretPos();
    // A file that no longer exists returns false before anything is loaded.
    if (!FileExists(fileName)) return false;
    try {
        pad_.LoadFromFile(fileName);
    } catch (const EFOpenError&) {
        return false;  // nothing was changed
    }
    // The top line is clamped to the last row of the reloaded text.
    pad_.SetTopLine(std::min(top, pad_.Lines().Count() - 1));
    pad_.SetCaretPosition(caret);
    // The selection collapses at the caret as SetCaretPosition left it.
    pad_.SetSelStart(pad_.CaretPos());
    pad_.UpdateVertScrollBar();
    pad_.UpdateHorzScrollBar();
    pad_.Invalidate();
    return true;
}
