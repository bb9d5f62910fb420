#pragma once
// Built navigation meshes kept for reuse, so that each distinct set of walkable boxes, obstacles and
// build settings is built once: in memory for the life of the process (a second world, or a reload
// of the same scene, takes the mesh from there), and on disk across runs.
//
// A mesh is keyed by a 64-bit hash of its inputs: the build settings that shape tiles, the build
// code's version and every box, in a canonical order (the same boxes enabled in another order give
// the same key). Memory keeps the last few meshes; tiles shared by two of them (a door open and shut)
// are kept once.
//
// On disk, each mesh is one file, `<key as 16 hex digits>.navmesh`, in folder(): a format version,
// the key, the inputs byte by byte, every tile's Detour data and a check sum. A file is used only when
// all of these match what is being built; any other file (corrupt, cut short, of another version or
// for other inputs) is ignored and the mesh is built and written anew. Files are written whole under
// a temporary name and then renamed, so a crash never leaves half a file behind. Deleting the folder
// clears the cache; nothing else refers to it.
//
// A cache may also have a shipped folder: meshes baked ahead of time and delivered with the game's
// content (read only). A look-up tries memory, then the shipped folder, then its own folder, with the
// same checks for each file; nothing is ever written to the shipped folder.
//
// The process-wide cache, global(), writes to the folder defaultFolder() names. Safe to use from
// several threads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>

namespace engine {

struct NavBuildPlan;
struct NavTileSet;

class NavMeshCache {
public:
    // What the cache has done since it was made.
    struct Stats {
        std::size_t tilesBuilt = 0;     // tiles built by meshes that use this cache
        std::size_t memoryHits = 0;     // meshes taken whole from memory
        std::size_t fileHits = 0;       // meshes read from a file (shipped ones included)
        std::size_t shippedHits = 0;    // meshes read from the shipped folder
        std::size_t filesRejected = 0;  // files found for a key and not used
        std::size_t filesWritten = 0;
    };

    // A cache that keeps its files in `folder`; an empty path keeps meshes in memory only.
    explicit NavMeshCache(std::filesystem::path folder = {});

    // The process-wide cache that every world's navigation uses unless told otherwise.
    static const std::shared_ptr<NavMeshCache>& global();

    // The folder for the process-wide cache: CITYDRIVE_NAV_CACHE when set (empty: no files), else
    // $XDG_CACHE_HOME/citydrive/navmesh when that is an absolute path, else ~/.cache/citydrive/navmesh.
    static std::filesystem::path defaultFolder();
    // The same rule on given values; a null pointer stands for an unset variable.
    static std::filesystem::path folderFor(const char* override, const char* xdgCacheHome, const char* home);

    std::filesystem::path folder() const;
    // Where files are read and written from now on; an empty path stops using files.
    void setFolder(std::filesystem::path folder);

    std::filesystem::path shippedFolder() const;
    // Where baked meshes are read from before the own folder; an empty path reads none.
    void setShippedFolder(std::filesystem::path folder);

    Stats stats() const;

    // Used by NavMesh. The tiles for the plan's inputs, from memory or (with `useFile`) from the
    // plan's file; null when neither has them.
    std::shared_ptr<const NavTileSet> find(const NavBuildPlan& plan, bool useFile);
    // Keeps a set of tiles, of which `tilesBuilt` were just built, in memory and (with `useFile`) in
    // its file.
    void store(const std::shared_ptr<const NavTileSet>& tiles, std::size_t tilesBuilt, bool useFile);
    // The file for a key in `folder`.
    static std::filesystem::path fileFor(const std::filesystem::path& folder, std::uint64_t key);

private:
    // Meshes kept in memory; the least recently used goes first.
    static constexpr std::size_t memoryLimit = 8;

    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    std::filesystem::path shipped_;
    std::list<std::shared_ptr<const NavTileSet>> recent_;  // most recently used first
    Stats stats_;
};

}  // namespace engine
