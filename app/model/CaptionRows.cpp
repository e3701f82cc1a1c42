/*
 * Keeps the caption rows as fixed-size entries (sync, length, offset) over one shared text buffer,
 * plus `descents_`, the sorted indices where a row's sync drops below the one before it. Every
 * edit updates both. New texts are appended to the buffer, and replaced ones are counted as unused
 * until a repack. Descents are patched around the touched rows (UpdateDescent, ShiftDescents) or
 * rebuilt in one pass after bulk changes. Searches by sync or time binary-search each ordered run
 * between descents, while `autoSort_` keeps appends in key order until Sort turns it off.
 */
#include "app/model/CaptionRows.h"

#include <algorithm>
#include <climits>
#include <ostream>

#include "app/model/CaptionInfo.h"
#include "document/QzCaption.h"

// The key text comes from TQzCaption::GetSyncWidth, so Is, the string comparisons and
// CopyToCaption all use the document's own key format.
std::string TRowKey::Str() const { return TQzCaption::GetSyncWidth(sync_); }

bool TRowKey::Is(std::string_view key) const { return key == TQzCaption::GetSyncWidth(sync_); }

std::ostream& operator<<(std::ostream& out, const TRowKey& key) { return out << '"' << key.Str() << '"'; }

std::ostream& operator<<(std::ostream& out, const TRowText& text) { return out << '"' << text.View() << '"'; }

// Example: " -42x" skips the blank, takes the sign, reads 42 and stops at 'x', giving -42; "" or
// "abc" gives 0.
int TCaptionRows::ReadSync(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing on long digit runs and still
        // lets "-99999999999" become INT_MIN exactly; a positive value that large is cut to
        // INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

std::string TCaptionRows::BannerText() {
    return std::string(kApplicationTitle) + " Caption Editor for " + kMakerSite;
}

void TCaptionRows::AddBannerRow() {
    // Any row 0 with sync 0 counts as the banner, so calling this twice adds one row only.
    if (Count() > 0 && Sync(0) == 0) return;
    const std::string banner = BannerText();
    Append(int{0}, std::string_view(banner));
}

// Texts only ever grow here; the entry records where the bytes start before the append.
TCaptionRows::TStore::TEntry TCaptionRows::StoreText(int sync, std::string_view text) {
    TStore::TEntry e{sync, static_cast<uint32_t>(text.size()), store_.Texts.size()};
    store_.Texts.append(text.data(), text.size());
    return e;
}

void TCaptionRows::Forget(const TStore::TEntry& e) {
    store_.Unused += e.Length;
    // Packing waits until more than 4096 bytes and more than half the buffer are unused; e.g. a
    // 10000-byte buffer packs once 5001 bytes are unused, which keeps repacking rare on small
    // edits.
    if (store_.Unused > 4096 && store_.Unused * 2 > store_.Texts.size()) PackTexts();
}

void TCaptionRows::PackTexts() {
    std::string packed;
    // Texts.size() - Unused is exactly the bytes the rows still use, because every shrink or
    // replacement adds to Unused.
    packed.reserve(store_.Texts.size() - store_.Unused);
    for (TStore::TEntry& e : store_.Rows) {
        const uint64_t at = packed.size();
        // Texts are copied in row order, so after packing, the offsets rise with the row index and
        // there are no gaps.
        packed.append(store_.Texts, e.Offset, e.Length);
        e.Offset = at;
    }
    store_.Texts.swap(packed);
    store_.Unused = 0;
}

void TCaptionRows::UpdateDescent(int i) {
    // Row 0 has no row before it, and an index past the end has no pair, so neither can be a
    // descent.
    if (i < 1 || i >= Count()) return;
    // descents_ stays sorted, so lower_bound both finds an existing entry and gives the place to
    // insert a new one.
    auto at = std::lower_bound(descents_.begin(), descents_.end(), i);
    const bool present = at != descents_.end() && *at == i;
    const bool descent = Sync(i) < Sync(i - 1);
    if (descent && !present) descents_.insert(at, i);
    else if (!descent && present) descents_.erase(at);
}

void TCaptionRows::RebuildDescents() {
    descents_.clear();
    for (int i = 1; i < Count(); ++i)
        if (Sync(i) < Sync(i - 1)) descents_.push_back(i);
}

void TCaptionRows::ShiftDescents(int from, int delta) {
    // Example: descents {2, 5, 9} with from 5 and delta 2 become {2, 7, 11}; entries below `from`
    // stay.
    for (auto at = std::lower_bound(descents_.begin(), descents_.end(), from); at != descents_.end(); ++at) *at += delta;
}

void TCaptionRows::InsertEntries(int index, const TStore::TEntry* first, size_t count) {
    if (count == 0) return;
    // The pair (index - 1, index) is split by the new rows: its descent goes, the later ones move.
    auto at = std::lower_bound(descents_.begin(), descents_.end(), index);
    // Example: descents {3, 5} and two rows inserted at 3: 3 is dropped, 5 moves to 7, and then
    // rows 3..5 are checked against their new neighbours.
    if (at != descents_.end() && *at == index) descents_.erase(at);
    ShiftDescents(index, static_cast<int>(count));
    std::vector<TStore::TEntry>& rows = store_.Rows;
    // Capacity grows by at least half so that repeated single inserts do not reallocate and copy
    // every entry each time.
    if (rows.size() + count > rows.capacity()) rows.reserve(std::max(rows.size() + count, rows.size() * 3 / 2));
    rows.insert(rows.begin() + index, first, first + count);
    // Rows index through index + count cover each pair that now touches a new row, including the
    // pair between the last new row and the old row behind it.
    for (int i = index; i <= index + static_cast<int>(count); ++i) UpdateDescent(i);
}

int TCaptionRows::Append(int sync, std::string_view text) {
    int index = Count();
    // Readers append in key order: no search is needed then.
    if (autoSort_ && Count() > 0 && TRowKey::KeyLess(sync, Sync(Count() - 1))) {
        auto at = std::upper_bound(store_.Rows.begin(), store_.Rows.end(), sync,
                                   [](int s, const TStore::TEntry& r) { return TRowKey::KeyLess(s, r.Sync); });
        index = static_cast<int>(at - store_.Rows.begin());
    }
    // The text is stored before the entry is placed, so the entry already carries its offset.
    const TStore::TEntry e = StoreText(sync, text);
    if (index == Count()) {
        store_.Rows.push_back(e);
        UpdateDescent(index);
    } else {
        InsertEntries(index, &e, 1);
    }
    return index;
}

void TCaptionRows::InsertBlock(int index, const std::vector<TCaptionRow>& rows) {
    // An out-of-range index is clamped, so a negative index inserts at the front and a too-large
    // one appends.
    index = std::max(0, std::min(index, Count()));
    std::vector<TStore::TEntry> entries;
    entries.reserve(rows.size());
    for (const TCaptionRow& row : rows) entries.push_back(StoreText(row.Key.Sync(), row.Text));
    InsertEntries(index, entries.data(), entries.size());
}

void TCaptionRows::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    auto from = std::lower_bound(descents_.begin(), descents_.end(), index);
    auto to = from;
    while (to != descents_.end() && *to <= index + 1) ++to;
    descents_.erase(from, to);
    ShiftDescents(index + 2, -1);
    const TStore::TEntry gone = store_.Rows[static_cast<size_t>(index)];
    store_.Rows.erase(store_.Rows.begin() + index);
    // After the erase, row index - 1 and the row that moved into index form a new pair, which must
    // be checked.
    UpdateDescent(index);
    // The text bytes stay in the buffer and are only counted as unused, so other rows' offsets
    // stay valid.
    Forget(gone);
}

void TCaptionRows::SetSync(int row, int sync) {
    if (row < 0 || row >= Count()) return;
    store_.Rows[static_cast<size_t>(row)].Sync = sync;
    // Changing one sync affects both pairs this row belongs to: with the row before and with the
    // row after.
    UpdateDescent(row);
    UpdateDescent(row + 1);
}

void TCaptionRows::SetText(int row, std::string_view text) {
    if (row < 0 || row >= Count()) return;
    TStore::TEntry& e = store_.Rows[static_cast<size_t>(row)];
    if (text.size() <= e.Length) {
        // In place, front to back: the text may be a later part of this row's own text.
        std::copy(text.begin(), text.end(), store_.Texts.begin() + static_cast<std::ptrdiff_t>(e.Offset));
        // The tail the row no longer uses is counted as unused; e.g. 10 bytes shortened to 6 adds
        // 4.
        store_.Unused += e.Length - text.size();
        e.Length = static_cast<uint32_t>(text.size());
        return;
    }
    const std::string copy(text);  // `text` may point into the buffer that grows now
    const TStore::TEntry old = e;
    const TStore::TEntry fresh = StoreText(e.Sync, copy);
    store_.Rows[static_cast<size_t>(row)] = fresh;
    // The old bytes are forgotten only after the new entry is in place, because Forget may repack,
    // and repacking copies only texts that rows still point to.
    Forget(old);
}

void TCaptionRows::SetSyncsFrom(int from, const std::vector<int>& syncs) {
    from = std::max(0, from);
    // Syncs beyond the last row are ignored, so a list longer than the rows is cut off.
    for (size_t k = 0; k < syncs.size() && from + k < store_.Rows.size(); ++k) store_.Rows[from + k].Sync = syncs[k];
    // The descents before `from` stay; those from it on are found again.
    descents_.erase(std::lower_bound(descents_.begin(), descents_.end(), from), descents_.end());
    // Starting at max(from, 1) also checks the pair (from - 1, from), whose descent was erased
    // along with the later ones.
    for (int i = std::max(from, 1); i < Count(); ++i)
        if (Sync(i) < Sync(i - 1)) descents_.push_back(i);
}

void TCaptionRows::Clear() {
    // autoSort_ is left as it is; only the rows, texts and descents are reset.
    store_ = TStore();
    descents_.clear();
}

void TCaptionRows::Reserve(int count, size_t textBytes) {
    store_.Rows.reserve(static_cast<size_t>(std::max(count, 0)));
    store_.Texts.reserve(textBytes);
}

void TCaptionRows::ReserveMore(int rows, size_t textBytes) {
    // Grown by half at least, as inserting grows them, so that inserts one after another do not
    // copy every row each time.
    std::vector<TStore::TEntry>& list = store_.Rows;
    const size_t count = list.size() + static_cast<size_t>(std::max(rows, 0));
    if (count > list.capacity()) list.reserve(std::max(count, list.size() * 3 / 2));
    std::string& texts = store_.Texts;
    if (texts.size() + textBytes > texts.capacity()) texts.reserve(std::max(texts.size() + textBytes, texts.size() * 3 / 2));
}

TCaptionRows::TStore TCaptionRows::TakeAll() {
    TStore taken;
    // autoSort_ is left as it is, so a later Restore brings back the same state; Restore rebuilds
    // descents because they are not part of TStore.
    std::swap(taken, store_);
    descents_.clear();
    return taken;
}

void TCaptionRows::Restore(TStore rows) {
    store_ = std::move(rows);
    RebuildDescents();
}

int TCaptionRows::FindRowBySync(int sync) const {
    // Each ordered run is searched in turn; the first run holding the sync holds its first row.
    const auto& rows = store_.Rows;
    int begin = 0;
    for (size_t d = 0; d <= descents_.size(); ++d) {
        const int end = d < descents_.size() ? descents_[d] : Count();
        auto first = rows.begin() + begin, last = rows.begin() + end;
        // Within a run the syncs ascend, so lower_bound finds the first row of that sync; runs are
        // tried front to back. Example: syncs 0, 100, 50, 100 with descents {2} give row 1 from
        // the first run.
        auto at = std::lower_bound(first, last, sync, [](const TStore::TEntry& r, int s) { return r.Sync < s; });
        if (at != last && at->Sync == sync) return static_cast<int>(at - rows.begin());
        begin = end;
    }
    return -1;
}

int TCaptionRows::FindRowBySync(const std::string& syncText) const { return FindRowBySync(ReadSync(syncText)); }

int TCaptionRows::FindRowAtTime(int time) const {
    // A pair across a descent never holds the time; within an ordered run the first row above
    // the time ends the pair that does.
    const auto& rows = store_.Rows;
    int begin = 0;
    for (size_t d = 0; d <= descents_.size(); ++d) {
        const int end = d < descents_.size() ? descents_[d] : Count();
        auto first = rows.begin() + begin, last = rows.begin() + end;
        auto above = std::upper_bound(first, last, time, [](int t, const TStore::TEntry& r) { return t < r.Sync; });
        // Example: run 0, 100, 200 and time 150: the first row above is 2, so row 1 is returned.
        // When that row is the first of the run, the time lies below the whole run; when none is
        // above, the time lies past its end.
        if (above != first && above != last) return static_cast<int>(above - rows.begin()) - 1;
        begin = end;
    }
    // A time at or past the last row's sync falls to the last row, e.g. time 250 after syncs 0,
    // 100, 200 gives row 2.
    if (Sync(Count() - 1) <= time) return Count() - 1;
    return -1;
}

void TCaptionRows::Sort() {
    auto byKey = [](const TStore::TEntry& a, const TStore::TEntry& b) { return TRowKey::KeyLess(a.Sync, b.Sync); };
    // A load leaves the rows in key order already.
    if (!std::is_sorted(store_.Rows.begin(), store_.Rows.end(), byKey)) {
        std::stable_sort(store_.Rows.begin(), store_.Rows.end(), byKey);
        RebuildDescents();
    }
    // AutoSort goes off even when the rows were already sorted.
    autoSort_ = false;
}

int TCaptionRows::KeepKeyOrder(int row) {
    if (!autoSort_) return row;
    std::vector<size_t> order(store_.Rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort of indices rather than entries lets the loop below find where `row` ended up;
    // equal keys keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return TRowKey::KeyLess(store_.Rows[a].Sync, store_.Rows[b].Sync); });
    std::vector<TStore::TEntry> sorted;
    sorted.reserve(order.size());
    int moved = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        // A row that is -1 or out of range never matches, so the result stays -1.
        if (static_cast<int>(order[i]) == row) moved = static_cast<int>(i);
        sorted.push_back(store_.Rows[order[i]]);
    }
    store_.Rows.swap(sorted);
    RebuildDescents();
    return moved;
}

void TCaptionRows::CopyToCaption(TQzCaption& caption) const {
    // Row 0, the banner, is skipped by the loop below; each other row is written under its
    // formatted key text.
    TTarkiHash& table = caption.List();
    table.Clear();
    caption.ReserveEntries(Count());
    TTarkiHash& grown = caption.List();
    grown.Reserve(Count());
    for (int i = 1; i < Count(); ++i) grown.Set(TRowKey(Sync(i)).Str(), std::string(Text(i).View()));
}

void TCaptionRows::CopyFromCaption(const TQzCaption& caption) {
    const TTarkiHash& table = caption.List();
    size_t bytes = 0;
    // Summing the value sizes first lets the buffer be reserved once for the banner and every
    // text.
    for (int i = 0; i < table.Count(); ++i) bytes += table.Value(i).size();
    const std::string banner = BannerText();
    TStore store;
    store.Rows.reserve(static_cast<size_t>(table.Count()) + 1);
    store.Texts.reserve(bytes + banner.size());
    // The banner goes in at offset 0 with sync 0, ahead of the table's rows, which keep the
    // table's order.
    store.Rows.push_back(TStore::TEntry{0, static_cast<uint32_t>(banner.size()), 0});
    store.Texts.append(banner);
    for (int i = 0; i < table.Count(); ++i) {
        const std::string& text = table.Value(i);
        store.Rows.push_back(TStore::TEntry{ReadSync(table.Key(i)), static_cast<uint32_t>(text.size()), store.Texts.size()});
        store.Texts += text;
    }
    // The new store replaces the old one only once it is complete; autoSort_ is left as it is.
    store_ = std::move(store);
    RebuildDescents();
}
