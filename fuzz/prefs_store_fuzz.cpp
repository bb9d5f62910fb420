// The preference store's reader on arbitrary files: each input is a store file and, after it, the
// write-ahead log beside it (the first 4 bytes, little-endian, give the store file's length). The
// store opens (or sets the file aside, or refuses it, each reported), every entry reads back through
// the typed getters, and a set goes through, whatever the bytes were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/preference_store.hpp"
#include "fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    folder.clear();
    const std::filesystem::path file = folder.path() / "prefs.sqlite3";
    std::size_t storeBytes = size;
    if (size >= 4) {
        storeBytes =
            std::size_t(data[0]) | std::size_t(data[1]) << 8 | std::size_t(data[2]) << 16 | std::size_t(data[3]) << 24;
        data += 4;
        size -= 4;
        if (storeBytes > size) storeBytes = size;
    }
    fuzz::writeBytes(file, data, storeBytes);
    if (storeBytes < size) fuzz::writeBytes(file.string() + "-wal", data + storeBytes, size - storeBytes);

    int problems = 0;
    const auto store = engine::PreferenceStore::open(file.string(), [&problems](std::string_view) { ++problems; });
    for (const engine::PreferenceStore::Entry& entry : store->entries()) {
        // Each entry reads back under its own type and as the default under the others.
        const bool isInt = entry.type == engine::PreferenceStore::Type::Int;
        const bool isString = entry.type == engine::PreferenceStore::Type::String;
        if (!isInt && store->getInt(entry.key, 7) != 7) std::abort();
        if (!isString && store->getString(entry.key, "d") != "d") std::abort();
        if (isString && store->getString(entry.key) != entry.value) std::abort();
        static_cast<void>(store->getFloat(entry.key));
    }
    store->setInt("TotalCoins", 100);
    if (store->getInt("TotalCoins") != 100 && problems == 0) std::abort();  // a failed set is reported
    return 0;
}
