// The browser save's items and journal. Values are encoded with a one-letter
// kind; the journal's fields carry their byte length ("5:coins"), so any key
// or text survives whatever it holds. Reading checks the format item against
// the app's, decodes every row and lays an unfinished journal over them; a
// save kept aside is copied item by item under a UTC-stamped name before the
// originals are removed, so a full quota halfway leaves the save untouched.
#include "engine/store/browser_store_backend.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {

// Rows get a level of their own, so a stored key named "format" or "journal" cannot collide with
// the save's own two items.
constexpr std::string_view kRows = "k/";

// Journal records: "C\n" (clear all), then per change "S<n>:<key><m>:<value>"
// or "D<n>:<key>", lengths in bytes, so any text survives as it was.
void PutField(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Takes one field off the front of `in`: from "5:coins2:i7" it gives "coins" and leaves "2:i7". On
// failure both `in` and `field` are as they were.
bool TakeField(std::string_view& in, std::string& field) {
    const size_t colon = in.find(':');
    // At most nine digits may stand before the colon, which keeps the length within a 32-bit
    // size_t.
    if (colon == std::string_view::npos || colon == 0 || colon > 9) return false;
    size_t length = 0;
    auto [end, ec] = std::from_chars(in.data(), in.data() + colon, length);
    // The end check refuses a length such as "5x". The length is compared with what remains after
    // the colon, so a cut-off field fails instead of reading past the text.
    if (ec != std::errc() || end != in.data() + colon || length > in.size() - colon - 1)
        return false;
    field.assign(in.substr(colon + 1, length));
    in.remove_prefix(colon + 1 + length);
    return true;
}

// The stamp is 16 characters, well within the buffer. It resolves only to the second, so KeepAside
// has to tell equal stamps apart itself.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

BrowserStoreBackend::BrowserStoreBackend(std::unique_ptr<StorageArea> area, std::string name,
                                         std::string format)
    : area_(std::move(area)), name_(std::move(name)), format_(std::move(format)) {}

std::string BrowserStoreBackend::RowItem(std::string_view key) const {
    std::string item = name_ + "/";
    item += kRows;
    item += key;
    return item;
}

// Returns a list of its own, so callers can remove items while walking it. The slash in the prefix
// keeps out other saves whose names merely begin with this one, the "-aside-" copies among them.
std::vector<std::string> BrowserStoreBackend::OwnItems() const {
    std::vector<std::string> own;
    const std::string prefix = name_ + "/";
    for (std::string& key : area_->Keys())
        if (key.starts_with(prefix)) own.push_back(std::move(key));
    return own;
}

// The int 7 becomes "i7", the float 0.5 "f0.5" and an empty text just "s", so an encoded value is
// never empty.
std::string BrowserStoreBackend::Encode(const StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return "f" + fmt::format("{}", *f);
    return "s" + std::get<std::string>(value);
}

// Writes `value` only on success. Numbers must use up the whole body, so "i7x" is refused, while a
// text may hold anything, even nothing.
bool BrowserStoreBackend::Decode(const std::string& text, StoreValue& value) {
    if (text.empty()) return false;
    const std::string_view body = std::string_view(text).substr(1);
    switch (text[0]) {
        case 'i': {
            int i = 0;
            auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), i);
            if (body.empty() || ec != std::errc() || end != body.data() + body.size()) return false;
            value = i;
            return true;
        }
        case 'f': {
            // strtof, not from_chars: the browser's C++ library has no float from_chars.
            const std::string copy(body);
            // A range error on the way down is a float too small for normal form,
            // which is still the value stored; on the way up it reads as infinite.
            char* end = nullptr;
            // strtof needs a terminated string, which a view does not promise, hence the copy.
            const float f = std::strtof(copy.c_str(), &end);
            // The empty check is needed: with nothing to read, `end` stays at the start, which is
            // also the end of an empty copy, and "f" alone would pass as 0.
            if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(f))
                return false;
            value = f;
            return true;
        }
        case 's':
            value = std::string(body);
            return true;
        default:
            return false;
    }
}

// Clearing all, setting coins to 7 and deleting hp gives "C\nS5:coins2:i7D2:hp". Changes keep
// their order, which matters when a key occurs twice, as the later one must win.
std::string BrowserStoreBackend::Serialise(const Journal& journal) {
    std::string out = journal.clearAll ? "C\n" : "";
    for (const auto& [key, value] : journal.changes) {
        out += value ? 'S' : 'D';
        PutField(out, key);
        if (value) PutField(out, *value);
    }
    return out;
}

// Undoes Serialise. An empty text is a valid journal without changes. On false the journal may be
// partly filled, so the caller must drop it.
bool BrowserStoreBackend::Parse(const std::string& text, Journal& journal) {
    std::string_view in = text;
    if (in.starts_with("C\n")) {
        journal.clearAll = true;
        in.remove_prefix(2);
    }
    while (!in.empty()) {
        const char op = in.front();
        if (op != 'S' && op != 'D') return false;
        in.remove_prefix(1);
        std::string key;
        if (!TakeField(in, key)) return false;
        std::optional<std::string> value;
        if (op == 'S') {
            std::string encoded;
            StoreValue check;
            // Every value is decoded here once as a check, so one bad value refuses the journal
            // before any of it is applied.
            if (!TakeField(in, encoded) || !Decode(encoded, check)) return false;
            value = std::move(encoded);
        }
        journal.changes.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// Gathers everything in a local list and appends to `rows` only at the end, so a failed read adds
// nothing to them.
bool BrowserStoreBackend::Read(std::vector<StoreRow>& rows, std::string& fault) {
    const std::string prefix = name_ + "/";
    const std::vector<std::string> own = OwnItems();
    const std::optional<std::string> format = area_->Get(prefix + "format");
    if (!format) {
        // Only a name with no items at all counts as a new save. Items without a mark could be
        // anyone's, so they are refused rather than adopted.
        if (!own.empty()) {
            fault = "its items have no format mark";
            return false;
        }
        // The mark must be stored before any commit, since Commit does not write it and rows
        // without it would be refused at the next opening.
        if (!area_->Set(prefix + "format", format_)) {
            fault = "the browser refused to store its format mark";
            return false;
        }
        return true;
    }
    if (*format != format_) {
        fault = "it is marked \"" + *format + "\", not \"" + format_ + "\"";
        return false;
    }
    std::vector<StoreRow> read;
    const std::string rowPrefix = prefix + std::string(kRows);
    for (const std::string& item : own) {
        if (item == prefix + "format" || item == prefix + "journal") continue;
        // An unknown item makes the whole save unreadable, as does a bad row below; neither is
        // skipped, so no partial save is passed off as complete.
        if (!item.starts_with(rowPrefix)) {
            fault = "item '" + item + "' is none of a save's";
            return false;
        }
        StoreRow row{item.substr(rowPrefix.size()), 0};
        const std::optional<std::string> text = area_->Get(item);
        if (!text || !Decode(*text, row.value)) {
            fault = "item '" + item + "' holds \"" + text.value_or("") + "\", not a value";
            return false;
        }
        read.push_back(std::move(row));
    }
    if (const std::optional<std::string> pending = area_->Get(prefix + "journal")) {
        Journal journal;
        if (!Parse(*pending, journal)) {
            fault = "its unfinished commit does not parse";
            return false;
        }
        // The commit the page was writing when it went: it counts in full.
        if (journal.clearAll) read.clear();
        // Erasing the key before adding its new row leaves one row per changed key, and the last
        // change to a key wins.
        for (const auto& change : journal.changes) {
            const std::string& key = change.first;
            std::erase_if(read, [&key](const StoreRow& r) { return r.key == key; });
            if (change.second) {
                StoreRow row{key, 0};
                // The result can be ignored because Parse has already decoded this same text
                // successfully.
                Decode(*change.second, row.value);
                read.push_back(std::move(row));
            }
        }
        // The rows in memory already include the journal, so a refused write does not fail the
        // read. The journal then stays, and applying it again does no harm, since each change sets
        // or removes a key outright.
        if (Apply(journal)) area_->Remove(prefix + "journal");
    }
    std::move(read.begin(), read.end(), std::back_inserter(rows));
    return true;
}

// Copies each item, format mark and any journal included, under the new name with the rest of its
// key unchanged. Until the originals go, the storage has to hold both copies.
bool BrowserStoreBackend::KeepAside() {
    const std::string prefix = name_ + "/";
    const std::string stamp = UtcStamp();
    const std::vector<std::string> keys = area_->Keys();
    auto taken = [&keys](const std::string& aside) {
        return std::any_of(keys.begin(), keys.end(),
                           [&aside](const std::string& k) { return k.starts_with(aside + "/"); });
    };
    std::string aside = name_ + "-aside-" + stamp;
    // A second save kept aside within the same second gets "-2" after the stamp, the next "-3", so
    // an earlier copy is not overwritten.
    for (int n = 2; taken(aside); ++n) aside = name_ + "-aside-" + stamp + "-" + std::to_string(n);
    const std::vector<std::string> own = OwnItems();
    std::vector<std::string> copied;
    for (const std::string& item : own) {
        const std::string target = aside + "/" + item.substr(prefix.size());
        if (!area_->Set(target, area_->Get(item).value_or(""))) {
            // Half a copy helps nobody: take it back, leave the save as found.
            for (const std::string& c : copied) area_->Remove(c);
            return false;
        }
        copied.push_back(target);
    }
    // Reached only once every copy has been stored; removing originals any earlier could lose data
    // when a later copy is refused.
    for (const std::string& item : own) area_->Remove(item);
    keptAside_ = aside + "/";
    return true;
}

// Tries to read the save. If that fails it moves the save aside and reads again, now finding the
// name empty and so starting a new save. An empty `format` is a caller's mistake and throws.
std::unique_ptr<BrowserStoreBackend> BrowserStoreBackend::Open(std::unique_ptr<StorageArea> area,
                                                               const std::string& name,
                                                               const std::string& format,
                                                               std::vector<StoreRow>& rows) {
    if (format.empty()) throw Error("BrowserStoreBackend::Open needs the app's save format");
    // No message here: LocalStorageArea logs for itself when it has no storage to give.
    if (!area) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<BrowserStoreBackend> backend(
        new BrowserStoreBackend(std::move(area), name, format));
    std::string fault;
    std::vector<StoreRow> read;
    if (backend->Read(read, fault)) {
        std::move(read.begin(), read.end(), std::back_inserter(rows));
        return backend;
    }
    if (!backend->KeepAside()) {
        Log::Error(
            "Saved data '" + name + "' in the browser's storage cannot be read (" + fault +
            ") nor kept aside (the storage is full); it is left as it is and progress lasts this "
            "visit only");
        return nullptr;
    }
    Log::Warning("Saved data '" + name + "' in the browser's storage cannot be read (" + fault +
                 "); kept aside as '" + backend->keptAside() + "' and starting fresh");
    // `read` is still empty here, and this second Read only stores the format mark, so `rows`
    // gains nothing.
    std::string again;
    if (!backend->Read(read, again)) {
        Log::Error("Saved data '" + name + "': a fresh save cannot be started (" + again +
                   "); progress lasts this visit only");
        return nullptr;
    }
    return backend;
}

// Clears first, then makes the changes in order, so keys set in the same commit survive the
// clearing. It stops at the first refused write with the rows half changed; callers must keep the
// journal until this returns true.
bool BrowserStoreBackend::Apply(const Journal& journal) {
    const std::string rowPrefix = name_ + "/" + std::string(kRows);
    // Only row items go: the format mark must stay, and the journal is still needed should the
    // page close during the clearing.
    if (journal.clearAll)
        for (const std::string& item : OwnItems())
            if (item.starts_with(rowPrefix)) area_->Remove(item);
    for (const auto& [key, value] : journal.changes) {
        if (!value)
            area_->Remove(RowItem(key));
        else if (!area_->Set(RowItem(key), *value))
            return false;
    }
    return true;
}

// Logs the first failure of a run and stays quiet until a commit succeeds, so repeated attempts do
// not flood the log. Always returns false, for Commit to pass on.
bool BrowserStoreBackend::Fail(std::string_view what) {
    if (!failing_)
        Log::Error("Saved data '" + name_ + "': " + std::string(what) +
                   "; the changes stay in memory and are offered again");
    failing_ = true;
    return false;
}

// Writes the journal, applies it and removes it, strictly in that order. While this runs, the
// changed values are stored twice, so a nearly full storage can refuse a commit whose rows alone
// would fit.
bool BrowserStoreBackend::Commit(bool clearAll, std::span<const StoreChange> changes) {
    Journal journal;
    journal.clearAll = clearAll;
    journal.changes.reserve(changes.size());
    for (const StoreChange& change : changes)
        journal.changes.emplace_back(
            std::string(change.key),
            change.value ? std::optional(Encode(*change.value)) : std::nullopt);
    const std::string item = name_ + "/journal";
    // If this is refused, no row has been touched yet.
    if (!area_->Set(item, Serialise(journal)))
        return Fail("the browser refused to store a commit (storage full?)");
    // From here the commit counts: a page closed now replays the journal when it opens.
    if (!Apply(journal)) return Fail("the browser refused to store a changed key (storage full?)");
    // Comes last because the journal is what completes half-written rows at the next opening. A
    // failed Apply returns before this and leaves it in place.
    area_->Remove(item);
    failing_ = false;
    return true;
}

}  // namespace engine
