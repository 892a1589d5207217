// The browser's save: the store's rows as items of a StorageArea (the page's
// localStorage), under one name so that nothing else of the origin is touched.
//
// Items, for a save named N:
//   N/format    the app's save format (its identity, "<app>-save 1"): whose
//               save this is, and its layout version
//   N/k/<key>   one per stored key: "i" and a decimal, "f" and the shortest
//               decimal that reads back as the same float, or "s" and the text
//   N/journal   only while a commit is being written (see below)
//
// A frame's changes must land all together or not at all, and a page can be
// closed between two item writes. So a commit first writes the whole change
// list as the single item N/journal (one item write is atomic), then applies
// it item by item, then removes the journal. Opening reads the rows and lays
// a journal still there over them, then finishes applying it: the save reads
// as before the commit or as after it, never half.
//
// A save that cannot be read (another format, a row or journal that does not
// parse) is copied whole under N-aside-<UTC time>/..., removed from N, and a
// fresh save begins; one warning names both. When the copy cannot be made
// (the quota is full) nothing is changed and the game plays on in memory.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/store/storage_area.h"
#include "engine/store/store_backend.h"
#include "engine/store/store_value.h"

namespace engine {

class BrowserStoreBackend final : public StoreBackend {
  public:
    // Appends the save's rows to `rows`. A save marked with anything but
    // `format` (not empty) cannot be read and goes aside. Null (logged) when
    // `area` is null or the save can neither be used nor kept aside; the store
    // then runs in memory.
    static std::unique_ptr<BrowserStoreBackend> Open(std::unique_ptr<StorageArea> area,
                                                     const std::string& name,
                                                     const std::string& format,
                                                     std::vector<StoreRow>& rows);

    bool Commit(bool clearAll, std::span<const StoreChange> changes) override;
    // The browser persists every item as it is set; there is nothing more to force.
    void Flush() override {}

    // A value as stored in an item, and back (false: not one of ours).
    static std::string Encode(const StoreValue& value);
    static bool Decode(const std::string& text, StoreValue& value);

    // The prefix a save kept aside went under in the latest Open; empty when none was.
    const std::string& keptAside() const { return keptAside_; }

  private:
    struct Journal {
        bool clearAll = false;
        // Key and encoded value; no value: deleted.
        std::vector<std::pair<std::string, std::optional<std::string>>> changes;
    };

    BrowserStoreBackend(std::unique_ptr<StorageArea> area, std::string name, std::string format);
    std::string RowItem(std::string_view key) const;
    std::vector<std::string> OwnItems() const;
    // Reads the save; false with `fault` set when it cannot be read.
    bool Read(std::vector<StoreRow>& rows, std::string& fault);
    bool KeepAside();
    // Writes a journal's changes into the rows; false when a write was refused.
    bool Apply(const Journal& journal);
    static std::string Serialise(const Journal& journal);
    static bool Parse(const std::string& text, Journal& journal);
    bool Fail(std::string_view what);

    std::unique_ptr<StorageArea> area_;
    std::string name_;
    std::string format_;
    std::string keptAside_;
    // A write has failed and no commit got through since: logged once.
    bool failing_ = false;
};

}  // namespace engine
