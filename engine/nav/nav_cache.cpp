/*
 * Finds and keeps built navigation tiles in a short in-memory list backed by files. find() tries
 * the list, then reads and decodes a file from each folder in turn, and puts what it accepts at
 * the front of the list; store() does the same for newly built tiles and then writes them out.
 * encode() and decode() must agree on the layout field by field. The mutex guards the folders,
 * list and counters, and is released around disk work, so paths are copied out under it first.
 */
#include "engine/nav/nav_cache.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/nav/nav_tiles.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The file layout, all numbers in this machine's byte order:
//   magic "CDNAVMSH", u32 format version, u64 key,
//   u64 input size, the inputs,
//   u32 tile count, then per tile: i32 x, i32 z, u64 tile key, u32 data size, the data,
//   u64 FNV-1a of every byte before it.
constexpr std::array<char, 8> magic{'C', 'D', 'N', 'A', 'V', 'M', 'S', 'H'};
// decode() refuses any other number, so raising it with a change of layout turns older files away.
constexpr std::uint32_t formatVersion = 1;

std::vector<unsigned char> encode(const NavTileSet& set) {
    // The 32 covers version, key, input size, tile count and check sum (4 + 8 + 8 + 4 + 8). A
    // tile's fixed part takes 20 bytes, so 24 leaves a little room; this is only a reservation,
    // and the real length comes from what is appended.
    std::size_t size = magic.size() + 32 + set.inputs.size() + set.tiles.size() * 24;
    for (const NavTile& tile : set.tiles) size += tile.data ? tile.data->size() : 0;
    std::vector<unsigned char> out;
    out.reserve(size);
    appendBytes(out, magic);
    appendBytes(out, formatVersion);
    appendBytes(out, set.key);
    appendBytes(out, static_cast<std::uint64_t>(set.inputs.size()));
    out.insert(out.end(), set.inputs.begin(), set.inputs.end());
    appendBytes(out, static_cast<std::uint32_t>(set.tiles.size()));
    for (const NavTile& tile : set.tiles) {
        appendBytes(out, static_cast<std::int32_t>(tile.x));
        appendBytes(out, static_cast<std::int32_t>(tile.z));
        appendBytes(out, tile.key);
        // A tile without data is written with size 0, which decode() turns back into a null
        // pointer.
        const std::size_t size = tile.data ? tile.data->size() : 0;
        appendBytes(out, static_cast<std::uint32_t>(size));
        if (tile.data) out.insert(out.end(), tile.data->begin(), tile.data->end());
    }
    // The sum is taken before it is appended, so it covers everything but itself.
    appendBytes(out, hashBytes(out.data(), out.size()));
    return out;
}

// Reads plain values off the front of a byte range; every read fails once one has run past the end.
class Reader {
public:
    // Keeps pointers only, so the bytes must outlive the reader.
    Reader(const unsigned char* begin, const unsigned char* end) : at_(begin), end_(end) {}

    template <typename T>
    std::optional<T> read() {
        T value;
        if (!take(&value, sizeof(T))) return std::nullopt;
        return value;
    }
    bool take(void* out, std::size_t size) {
        // Compares with what is left before moving. A failed read leaves the position unchanged,
        // so the caller has to stop at the first failure; decode() does, because an empty optional
        // never equals an expected value.
        if (static_cast<std::size_t>(end_ - at_) < size) return false;
        std::memcpy(out, at_, size);
        at_ += size;
        return true;
    }
    const unsigned char* at() const { return at_; }
    bool atEnd() const { return at_ == end_; }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// Whether `data` is Detour tile data for the tile at (x, z), of the Detour version this program uses.
bool isTileData(const std::vector<unsigned char>& data, int x, int z) {
    dtMeshHeader header;
    if (data.size() < sizeof(header)) return false;
    std::memcpy(&header, data.data(), sizeof(header));
    // Detour calls the second grid coordinate y; here it is z.
    return header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION && header.x == x && header.y == z;
}

// The plan's tiles from a file's bytes, or null when the bytes are not exactly such a file.
std::shared_ptr<const NavTileSet> decode(const std::vector<unsigned char>& bytes, const NavBuildPlan& plan) {
    constexpr std::size_t sumSize = sizeof(std::uint64_t);
    // Ensures that stepping back over the check sum stays inside the buffer. The sum is checked
    // before any field is read, so a damaged or shortened file is normally turned away here.
    if (bytes.size() < magic.size() + sumSize) return nullptr;
    const unsigned char* sumAt = bytes.data() + bytes.size() - sumSize;
    std::uint64_t sum = 0;
    std::memcpy(&sum, sumAt, sumSize);
    if (sum != hashBytes(bytes.data(), bytes.size() - sumSize)) return nullptr;

    // Ending the reader at the check sum lets atEnd() below mean that the content was used up
    // exactly.
    Reader in(bytes.data(), sumAt);
    std::array<char, magic.size()> fileMagic{};
    if (!in.take(fileMagic.data(), fileMagic.size()) || fileMagic != magic) return nullptr;
    if (in.read<std::uint32_t>() != formatVersion || in.read<std::uint64_t>() != plan.key) return nullptr;
    // The size must equal the plan's before the buffer is made, so its length comes from the plan.
    // The inputs are then compared in full, because two different sets could share a 64-bit key.
    if (in.read<std::uint64_t>() != plan.inputs.size()) return nullptr;
    std::vector<unsigned char> inputs(plan.inputs.size());
    if (!in.take(inputs.data(), inputs.size()) || inputs != plan.inputs) return nullptr;
    if (in.read<std::uint32_t>() != plan.tiles.size()) return nullptr;

    auto set = std::make_shared<NavTileSet>();
    set->key = plan.key;
    set->inputs = std::move(inputs);
    // Tiles must come in the plan's order: each is checked against the one at the same place.
    for (const auto& expected : plan.tiles) {
        const auto x = in.read<std::int32_t>();
        const auto z = in.read<std::int32_t>();
        const auto key = in.read<std::uint64_t>();
        const auto size = in.read<std::uint32_t>();
        if (x != expected.x || z != expected.z || key != expected.key || !size) return nullptr;
        NavTile tile{expected.x, expected.z, expected.key, nullptr};
        if (*size > 0) {
            std::vector<unsigned char> data(*size);
            if (!in.take(data.data(), data.size()) || !isTileData(data, tile.x, tile.z)) return nullptr;
            tile.data = std::make_shared<const std::vector<unsigned char>>(std::move(data));
        }
        set->tiles.push_back(std::move(tile));
    }
    if (!in.atEnd()) return nullptr;
    return set;
}

// A file that can't be opened gives nullopt, while an empty one gives an empty vector, which
// decode() refuses and find() counts as rejected.
std::optional<std::vector<unsigned char>> readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code ignored;
    // An error here is not looked at, because a missing folder makes the write below fail anyway.
    fs::create_directories(path.parent_path(), ignored);
    fs::path temporary = path;
    // The process id keeps two processes that write the same mesh from sharing a temporary file.
    // It lies beside the final file, so the rename stays within one folder.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out write errors while the file can still be dropped; a failed open ends
        // here too. The enclosing block closes the stream before the rename.
        if (!file.flush()) {
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) fs::remove(temporary, ignored);
    return !renamed;
}

}  // namespace

NavMeshCache::NavMeshCache(fs::path folder) : folder_(std::move(folder)) {}

const std::shared_ptr<NavMeshCache>& NavMeshCache::global() {
    // Made on the first call, so later changes to the environment do not move it; setFolder()
    // does.
    static const auto cache = std::make_shared<NavMeshCache>(defaultFolder());
    return cache;
}

fs::path NavMeshCache::defaultFolder() {
    return folderFor(std::getenv("CITYDRIVE_NAV_CACHE"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

fs::path NavMeshCache::folderFor(const char* override, const char* xdgCacheHome, const char* home) {
    // An empty override still counts as set and returns an empty path, which means no files. A
    // relative XDG path is passed over: with "cache" there and "/home/u" as home, the result
    // starts with /home/u/.cache.
    if (override) return override;
    const fs::path leaf = fs::path("citydrive") / "navmesh";
    if (xdgCacheHome && fs::path(xdgCacheHome).is_absolute()) return xdgCacheHome / leaf;
    if (home && *home != '\0') return fs::path(home) / ".cache" / leaf;
    return {};
}

// Returns a copy, since another thread may replace the path once the lock is released.
fs::path NavMeshCache::folder() const {
    const std::scoped_lock lock(mutex_);
    return folder_;
}

void NavMeshCache::setFolder(fs::path folder) {
    const std::scoped_lock lock(mutex_);
    folder_ = std::move(folder);
}

fs::path NavMeshCache::shippedFolder() const {
    const std::scoped_lock lock(mutex_);
    return shipped_;
}

void NavMeshCache::setShippedFolder(fs::path folder) {
    const std::scoped_lock lock(mutex_);
    shipped_ = std::move(folder);
}

NavMeshCache::Stats NavMeshCache::stats() const {
    const std::scoped_lock lock(mutex_);
    return stats_;
}

fs::path NavMeshCache::fileFor(const fs::path& folder, std::uint64_t key) {
    // Sixteen digits and the terminating zero. Leading zeros keep names equally long: key 255
    // gives 00000000000000ff.navmesh.
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(key));
    return folder / (std::string(hex.data()) + ".navmesh");
}

std::shared_ptr<const NavTileSet> NavMeshCache::find(const NavBuildPlan& plan, bool useFile) {
    std::array<fs::path, 2> folders;  // the shipped folder first
    {
        const std::scoped_lock lock(mutex_);
        for (auto it = recent_.begin(); it != recent_.end(); ++it) {
            if ((*it)->key != plan.key || (*it)->inputs != plan.inputs) continue;
            // splice moves the node itself to the front, so the entry found is the one returned,
            // and old entries drift towards the end, where they are dropped.
            recent_.splice(recent_.begin(), recent_, it);
            ++stats_.memoryHits;
            return recent_.front();
        }
        // Memory is searched even when files are not wanted.
        if (!useFile) return nullptr;
        folders = {shipped_, folder_};
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folders[i].empty()) continue;
        // The file is read outside the lock: other threads' look-ups need not wait for the disk.
        const auto bytes = readBytes(fileFor(folders[i], plan.key));
        if (!bytes) continue;
        std::shared_ptr<const NavTileSet> set = decode(*bytes, plan);
        const std::scoped_lock lock(mutex_);
        // A refused shipped file does not end the search; the cache's own folder is tried next.
        if (!set) {
            ++stats_.filesRejected;
            continue;
        }
        ++stats_.fileHits;
        // A shipped hit counts in both numbers, so 3 file hits with 1 shipped hit mean 2 from the
        // cache's own folder.
        if (i == 0) ++stats_.shippedHits;
        recent_.push_front(set);
        if (recent_.size() > memoryLimit) recent_.pop_back();
        return set;
    }
    return nullptr;
}

void NavMeshCache::store(const std::shared_ptr<const NavTileSet>& tiles, std::size_t tilesBuilt, bool useFile) {
    fs::path folder;
    {
        const std::scoped_lock lock(mutex_);
        stats_.tilesBuilt += tilesBuilt;
        // An equal set is removed first, so that storing a mesh again renews its place instead of
        // taking a second of the few slots.
        std::erase_if(recent_,
                      [&](const auto& kept) { return kept->key == tiles->key && kept->inputs == tiles->inputs; });
        recent_.push_front(tiles);
        if (recent_.size() > memoryLimit) recent_.pop_back();
        if (!useFile || folder_.empty()) return;
        folder = folder_;
    }
    // Encoding and writing happen without the lock. If the write fails, the mesh is still in
    // memory and only the counter shows the difference.
    const bool written = writeBytes(fileFor(folder, tiles->key), encode(*tiles));
    const std::scoped_lock lock(mutex_);
    if (written) ++stats_.filesWritten;
}

}  // namespace engine
