/*
 * Searches caption texts for a word and keeps the find history. A match is tried at each character
 * start, where a byte accepted by IsDbcsLeadByte takes the next byte with it, and only ASCII
 * letters fold when case is ignored. TFindHistory keeps the newest word first and at most
 * FindHistoryMax words. After a failed read other than a missing file, it refuses to save to that
 * same path. FindCaptionRow scans the rows after or before a start row and never looks at row 0.
 */
#include "app/model/FindLogic.h"

#include <algorithm>

#include "app/model/CaptionRows.h"
#include "platform/core/Cp949.h"
#include "platform/core/FileUtils.h"

namespace {

unsigned char FoldAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Whether `word` matches `text` at `at` (which the caller keeps on a character boundary). The
// trail byte of a double-byte character in the word is compared exactly; a lead byte never folds.
bool MatchesAt(std::string_view text, size_t at, std::string_view word, bool matchCase)
{
    // `at` never exceeds the text size at the caller, so this unsigned subtraction gives the bytes
    // left.
    if (text.size() - at < word.size())
        return false;
    if (matchCase)
        return text.compare(at, word.size(), word) == 0;
    for (size_t k = 0; k < word.size(); ++k) {
        const auto w = static_cast<unsigned char>(word[k]);
        const auto t = static_cast<unsigned char>(text[at + k]);
        // A two-byte character is compared byte for byte and skipped as a unit, so its trail byte
        // is never folded as if it were an ASCII letter.
        if (IsDbcsLeadByte(w) && k + 1 < word.size()) {
            if (w != t || word[k + 1] != text[at + k + 1])
                return false;
            ++k;
            continue;
        }
        if (FoldAscii(w) != FoldAscii(t))
            return false;
    }
    return true;
}

}  // namespace

bool TFindHistory::Record(const std::string& word)
{
    if (word.empty())
        return false;
    // A word already present moves to the front instead of appearing twice.
    const int at = items_.IndexOf(word);
    if (at >= 0)
        items_.Delete(at);
    items_.Insert(0, word);
    while (items_.Count() > FindHistoryMax)
        items_.Delete(items_.Count() - 1);
    return true;
}

bool TFindHistory::LoadFromFile(const std::string& path)
{
    std::string data;
    const TFileRead read = ReadRegularFile(path, data);
    // A missing file is not remembered, so the history may later be saved there; any other failure
    // remembers the path.
    unreadFile_ = read == TFileRead::Ok || read == TFileRead::Missing ? std::string() : path;
    if (read != TFileRead::Ok) {
        items_.Clear();
        return false;
    }
    items_.SetText(data);
    return true;
}

bool TFindHistory::SaveToFile(const std::string& path, std::string* kept) const
{
    if (kept)
        kept->clear();
    if (!unreadFile_.empty() && path == unreadFile_)
        return false;
    return items_.SaveToFile(path, kept);
}

std::string TFindHistory::Completion(std::string_view typed) const
{
    if (typed.empty())
        return std::string();
    for (const std::string& item : items_.Strings) {
        // Only an item longer than the typed text counts, and the first such item in order wins;
        // e.g. typed "ab" with "abc" gives "c".
        if (item.size() > typed.size() && item.compare(0, typed.size(), typed) == 0)
            return item.substr(typed.size());
    }
    return std::string();
}

bool TextContainsWord(std::string_view text, std::string_view word, bool matchCase)
{
    if (word.empty())
        return false;
    size_t i = 0;
    while (i < text.size()) {
        if (MatchesAt(text, i, word, matchCase))
            return true;
        // Step over a whole character; a lead byte at the very end stands alone.
        i += IsDbcsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return false;
}

int FindCaptionRow(const TCaptionRows& rows, std::string_view word, int start, bool up, bool matchCase)
{
    const int last = rows.Count() - 1;
    // With fewer than two rows only the banner exists, so there is nothing to search.
    if (last < 1 || word.empty())
        return -1;
    start = std::clamp(start, 0, last);
    if (up) {
        // Searching up from row 0 wraps to the last row; searching down from the last row finds
        // nothing.
        for (int row = start > 0 ? start - 1 : last; row >= 1; --row)
            if (TextContainsWord(rows[row].Text, word, matchCase))
                return row;
    } else {
        for (int row = start + 1; row <= last; ++row)
            if (TextContainsWord(rows[row].Text, word, matchCase))
                return row;
    }
    return -1;
}
