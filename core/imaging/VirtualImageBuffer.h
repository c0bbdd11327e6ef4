#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tools/GenericWorld.h"

// A float RGBA image kept in tile files on disk, so whole images far larger than memory can be
// processed band by band. Pixels move only through short-lived mapped views of one tile at a time.
// An image given a memory budget keeps its tiles in memory while they fit in it, and makes its
// folder and files only for the tiles beyond. Operations report through bool and never throw. One
// thread at a time uses an image.
class VirtualImageBuffer {
public:
    // Memory the tiles of one owner's images may hold instead of files. Blocks the tiles give back
    // are kept for the next image of the same tile sizes (a frame after frame), within the limit.
    class MemoryBudget {
    public:
        explicit MemoryBudget(size_t limitBytes = 0) : limit_(limitBytes) {}
        ~MemoryBudget();
        MemoryBudget(const MemoryBudget&) = delete;
        MemoryBudget& operator=(const MemoryBudget&) = delete;
        void SetLimit(size_t bytes);
        // A block of bytes, 64-byte aligned; null when it would take the memory held past the limit.
        void* Take(size_t bytes);
        void Give(void* block, size_t bytes);
        // Frees the kept blocks.
        void FreeKept();
        size_t Held() const { return held_; }

    private:
        struct Block {
            void* memory;
            size_t bytes;
        };
        size_t limit_;
        size_t held_ = 0;  // blocks in use and kept
        std::vector<Block> kept_;
    };

    // Left, top, right, bottom; right and bottom exclusive.
    struct Rect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool IsEmpty() const { return right <= left || bottom <= top; }
        int32_t Width() const { return right - left; }
        int32_t Height() const { return bottom - top; }
        bool operator==(const Rect&) const = default;
    };

    // One headerless file of raw float RGBA rows, top row first; sized by the first block stored.
    class Tile {
    public:
        Rect rect;
        std::string path;
        VirtualImageBuffer* owner = nullptr;
        int file = -1;
        FloatPixelRGBA* memory = nullptr;  // the pixels, rows packed, when held in memory instead of a file

        Tile(VirtualImageBuffer* image, std::string name);
        virtual ~Tile();
        Tile(const Tile&) = delete;
        Tile& operator=(const Tile&) = delete;

        // The tile becomes source's size at (x, y), in a file of its own. A tile that already has a
        // file gets a new one (the old file is removed first).
        bool Store(const FloatBufferRGBA& source, int32_t x, int32_t y);
        // The tile becomes r with every pixel zero, unless it already is exactly r.
        bool Allocate(const Rect& r);
        // The tile becomes width x height at (x, y), held in memory that the caller then fills (its
        // earlier pixels are not kept); false, with the tile unchanged, when the owner's budget has no
        // room for it.
        bool HoldInMemory(int32_t x, int32_t y, int32_t w, int32_t h);
        // Sizes destination to the tile and copies the whole tile into it.
        bool Read(FloatBufferRGBA& destination) const;
        // Whether the tile has pixels (a file or memory).
        bool Held() const { return file >= 0 || memory; }

    private:
        friend class VirtualImageBuffer;
        std::string name_;
        size_t memoryBytes_ = 0;
        MemoryBudget* memoryFrom_ = nullptr;
        // Gives the tile's memory back to the budget, or closes and removes its file.
        void ReleaseFile();
        // Storage for rect: memory within the owner's budget, else a file; zeroed when asked.
        bool Hold(bool zeroed);
        size_t FileBytes() const;
    };

    int32_t width = 0, height = 0;
    int32_t columns = 0, rows = 0;
    std::vector<Tile*> tiles;  // owned; index row x columns + column
    std::string folder;

    VirtualImageBuffer();
    virtual ~VirtualImageBuffer();
    VirtualImageBuffer(const VirtualImageBuffer&) = delete;
    VirtualImageBuffer& operator=(const VirtualImageBuffer&) = delete;

    // Deletes every tile file and the image folder; the geometry becomes 0.
    void Clear();
    // Picks and creates a new image folder under the temporary root.
    void MakeFolder();
    // A grid for a new geometry (no tile file yet); the same geometry keeps every tile as it is.
    bool CreateTiles(int32_t w, int32_t h, int32_t cols, int32_t rowCount);
    // This image's geometry and tile rectangles become other's; tiles laid out anew hold zeros.
    bool MatchLayout(const VirtualImageBuffer& other);
    // This image becomes a copy of other: geometry, tile rectangles and pixels.
    bool StoreImage(const VirtualImageBuffer& other);
    Tile* GetTile(int32_t column, int32_t row) const;
    // source (exactly r's size) into every tile that r touches.
    bool WriteRegion(const Rect& r, const FloatBufferRGBA& source);
    // Sizes destination to r and copies what the tiles hold of r; uncovered pixels keep their values.
    bool ReadRegion(const Rect& r, FloatBufferRGBA& destination) const;

    // The process-wide folder the image folders go in. Until set, the editor's default
    // ($XDG_CACHE_HOME/Revivazero/Temp); the render engine sets its own at initialisation.
    static const std::string& TempRoot();
    static void SetTempRoot(std::string root);

    // Tiles laid out or stored from now on are held in budget's memory while it has room (null:
    // files only). The budget must outlive the image.
    void UseMemory(MemoryBudget* budget) { memory_ = budget; }
    // Whether any tile is kept in a file.
    bool Paged() const;

private:
    MemoryBudget* memory_ = nullptr;
    bool folderWanted_ = false;  // laid out with a budget: the folder is made with the first file
    // The folder for a tile file, made now when it was put off.
    bool EnsureFolder();
    int folderHandle_ = -1;
    int rootHandle_ = -1;
    std::string folderName_;
};
