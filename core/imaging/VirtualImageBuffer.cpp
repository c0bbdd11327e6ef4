/*
 * Keeps a float RGBA image as a grid of tiles whose pixels live either in blocks from a shared
 * MemoryBudget or in files inside a per-image folder under a process-wide temporary root.
 * CreateTiles lays out empty tiles, and Store, Allocate and HoldInMemory then give a tile storage,
 * preferring budget memory over a file. WriteRegion, ReadRegion, Read and StoreImage move pixels
 * through a TileView, which is either the tile's memory or a mapping of its file that lasts for
 * one copy. With a budget, the folder is made only when the first file is needed.
 */
#include "core/imaging/VirtualImageBuffer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/files/PrivateFiles.h"
#include "platform/paths/Paths.h"

namespace {

constexpr size_t kPixelBytes = sizeof(FloatPixelRGBA);
// Folder numbers taken by other processes sharing the root are skipped, never shared.
constexpr int kFolderAttempts = 10000;

// A function-local static, so the root is one string for the whole process; TempRoot fills it
// lazily and SetTempRoot replaces it.
std::string& TempRootStorage() {
    static std::string root;
    return root;
}
// Atomic and shared by all images of the process, so increments made from images on different
// threads still yield distinct folder numbers.
std::atomic<int> folderCounter{0};

// An empty folder gives the bare name, and a folder already ending in a slash or backslash gets no
// second separator.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}

// Zero-padded to at least four digits: ("Tile", 7) gives Tile0007, while 12345 gives Tile12345.
std::string NumberedName(const char* prefix, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%04d", prefix, number);
    return text;
}

// When a and b do not overlap, the result has right ≤ left or bottom ≤ top; callers test it with
// IsEmpty.
VirtualImageBuffer::Rect Intersect(const VirtualImageBuffer::Rect& a, const VirtualImageBuffer::Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// A tile's pixels for the length of one copy: its memory, or a mapped view of its file.
class TileView {
public:
    // A tile without memory is mapped from its file. A null view shows up as a null Pixels(),
    // which each caller checks before copying.
    TileView(const VirtualImageBuffer::Tile& tile, size_t bytes, bool writable)
        : bytes_(bytes), mapped_(!tile.memory),
          view_(tile.memory ? static_cast<void*>(tile.memory) : Platform::MapFile(tile.file, bytes, writable)) {}
    // Only a mapped view is unmapped; tile memory stays with the tile.
    ~TileView() {
        if (mapped_) Platform::UnmapFile(view_, bytes_);
    }
    TileView(const TileView&) = delete;
    TileView& operator=(const TileView&) = delete;
    FloatPixelRGBA* Pixels() const { return static_cast<FloatPixelRGBA*>(view_); }

private:
    size_t bytes_;
    bool mapped_;
    void* view_;
};

// std::aligned_alloc needs a size that is a multiple of the alignment, so 100 bytes becomes 128.
// The budget still counts the unrounded size.
size_t RoundedBlock(size_t bytes) { return (bytes + 63) / 64 * 64; }

}  // namespace

// ---- MemoryBudget

VirtualImageBuffer::MemoryBudget::~MemoryBudget() { FreeKept(); }

// Lowering the limit frees only idle kept blocks. Blocks that tiles are using stay, so Held() can
// remain above the new limit.
void VirtualImageBuffer::MemoryBudget::SetLimit(size_t bytes) {
    limit_ = bytes;
    if (held_ > limit_) FreeKept();
}

void* VirtualImageBuffer::MemoryBudget::Take(size_t bytes) {
    // An idle block of exactly this size is reused first and swap-removed from the list. It is
    // already counted in held_, so reusing it leaves the total unchanged.
    for (size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].bytes != bytes) continue;
        void* block = kept_[i].memory;
        kept_[i] = kept_.back();
        kept_.pop_back();
        return block;
    }
    if (bytes == 0) return nullptr;
    // Over the limit, idle blocks are freed before giving up. Example: limit 100, held 80
    // including one idle 30-byte block, Take(40): no match, 120 > 100, freeing leaves 50, and 90
    // fits.
    if (held_ + bytes > limit_) FreeKept();
    if (held_ + bytes > limit_) return nullptr;
    void* block = std::aligned_alloc(64, RoundedBlock(bytes));
    if (block) held_ += bytes;
    return block;
}

// A block given back while held_ is within the limit stays allocated and counted, ready for Take.
// Otherwise, or when recording it throws, the block is freed and uncounted.
void VirtualImageBuffer::MemoryBudget::Give(void* block, size_t bytes) {
    if (!block) return;
    try {
        if (held_ <= limit_) {
            kept_.push_back({block, bytes});
            return;
        }
    } catch (...) {
    }
    std::free(block);
    held_ -= bytes;
}

void VirtualImageBuffer::MemoryBudget::FreeKept() {
    for (const Block& b : kept_) {
        std::free(b.memory);
        held_ -= b.bytes;
    }
    kept_.clear();
}

// ---- Tile

VirtualImageBuffer::Tile::Tile(VirtualImageBuffer* image, std::string name)
    : path(JoinPath(image->folder, name)), owner(image), name_(std::move(name)) {}

// ReleaseFile gives memory back to its budget and removes the file, so deleting a tile is enough
// to drop its pixels.
VirtualImageBuffer::Tile::~Tile() {
    ReleaseFile();
    path.clear();
    rect = {};
}

// Memory returns to the budget it was taken from (memoryFrom_), which may differ from the owner's
// current one after UseMemory. The file is removed by name through the owner's folder handle,
// which Clear keeps open until every tile is deleted.
void VirtualImageBuffer::Tile::ReleaseFile() {
    if (memory) {
        memoryFrom_->Give(memory, memoryBytes_);
        memory = nullptr;
        memoryBytes_ = 0;
    }
    if (file < 0) return;
    Platform::CloseHandle(file);
    file = -1;
    Platform::RemoveFileAt(owner->folderHandle_, name_.c_str());
}

// Memory of exactly the needed size is kept as it is. Anything else is dropped, then budget memory
// is tried, and failing that a new file in the image folder is made. Only the memory path needs
// explicit zeroing.
bool VirtualImageBuffer::Tile::Hold(bool zeroed) {
    const size_t bytes = FileBytes();
    if (!memory || memoryBytes_ != bytes) {
        ReleaseFile();
        if (owner->memory_) {
            memory = static_cast<FloatPixelRGBA*>(owner->memory_->Take(bytes));
            if (memory) {
                memoryBytes_ = bytes;
                memoryFrom_ = owner->memory_;
            }
        }
    }
    if (memory) {
        if (zeroed) std::memset(static_cast<void*>(memory), 0, bytes);
        return true;
    }
    // A file of the new size reads as zeros until it is written.
    if (!owner->EnsureFolder()) return false;
    file = Platform::CreateFileExclusiveAt(owner->folderHandle_, name_.c_str());
    return file >= 0 && Platform::SetFileSize(file, bytes);
}

// Computed in size_t: a 50000 × 50000 tile already overflows a 32-bit int in its pixel count
// alone.
size_t VirtualImageBuffer::Tile::FileBytes() const {
    return static_cast<size_t>(rect.Width()) * static_cast<size_t>(rect.Height()) * kPixelBytes;
}

bool VirtualImageBuffer::Tile::Store(const FloatBufferRGBA& source, int32_t x, int32_t y) {
    if (source.width <= 0 || source.height <= 0 || !source.pixels) return false;
    // A tile whose far edge would leave the int range lies in no image.
    if (int64_t{x} + source.width > INT32_MAX || int64_t{y} + source.height > INT32_MAX) return false;
    // The rectangle is set before storage is sought, so a failed Hold leaves the tile with its new
    // rect and no pixels.
    rect = {x, y, x + source.width, y + source.height};
    if (!Hold(false)) return false;
    const TileView view(*this, FileBytes(), true);
    if (!view.Pixels()) return false;
    // Copied row by row because source rows are reached through Row(), while the tile's pixels are
    // packed with no gap between rows.
    const size_t rowBytes = static_cast<size_t>(source.width) * kPixelBytes;
    for (int32_t row = 0; row < source.height; ++row)
        std::memcpy(view.Pixels() + static_cast<size_t>(row) * static_cast<size_t>(source.width), source.Row(row), rowBytes);
    return true;
}

bool VirtualImageBuffer::Tile::HoldInMemory(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0 || !owner->memory_) return false;
    if (int64_t{x} + w > INT32_MAX || int64_t{y} + h > INT32_MAX) return false;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * kPixelBytes;
    // The new block is taken before the old storage is let go, so a full budget leaves the tile as
    // it was. Memory of the same byte count is reused even when its shape differs, with whatever
    // contents it had.
    if (!memory || memoryBytes_ != bytes) {
        void* block = owner->memory_->Take(bytes);
        if (!block) return false;
        ReleaseFile();
        memory = static_cast<FloatPixelRGBA*>(block);
        memoryBytes_ = bytes;
        memoryFrom_ = owner->memory_;
    }
    rect = {x, y, x + w, y + h};
    return true;
}

bool VirtualImageBuffer::Tile::Allocate(const Rect& r) {
    // A tile whose earlier store failed has its rectangle but no file: it is made again.
    if (r == rect && Held()) return true;
    // An empty rectangle gets no storage, and the tile keeps its old rect.
    if (r.IsEmpty()) return false;
    rect = r;
    return Hold(true);
}

bool VirtualImageBuffer::Tile::Read(FloatBufferRGBA& destination) const {
    if (rect.IsEmpty() || !Held()) return false;
    if (!destination.AllocatePixels(rect.Width(), rect.Height(), false)) return false;
    const TileView view(*this, FileBytes(), false);
    if (!view.Pixels()) return false;
    const size_t rowBytes = static_cast<size_t>(rect.Width()) * kPixelBytes;
    for (int32_t row = 0; row < rect.Height(); ++row)
        std::memcpy(destination.Row(row), view.Pixels() + static_cast<size_t>(row) * static_cast<size_t>(rect.Width()), rowBytes);
    return true;
}

// ---- VirtualImageBuffer

VirtualImageBuffer::VirtualImageBuffer() = default;

VirtualImageBuffer::~VirtualImageBuffer() { Clear(); }

const std::string& VirtualImageBuffer::TempRoot() {
    std::string& root = TempRootStorage();
    // Built from the ProgramData known folder. If that lookup gives nothing, the root stays empty
    // and is looked up again on the next call, and MakeFolder makes no folder.
    if (root.empty()) {
        const std::string cache = Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, false);
        if (!cache.empty()) root = cache + "/Revivazero/Temp";
    }
    return root;
}

void VirtualImageBuffer::SetTempRoot(std::string root) { TempRootStorage() = std::move(root); }

void VirtualImageBuffer::Clear() {
    // Tiles go first, because each one removes its file through folderHandle_. The folder handle
    // is then closed before the folder is removed through the root handle. An empty folderName_
    // means no folder of this image exists, so nothing is removed.
    for (Tile* tile : tiles) delete tile;
    tiles.clear();
    Platform::CloseHandle(folderHandle_);
    folderHandle_ = -1;
    if (rootHandle_ >= 0 && !folderName_.empty()) Platform::RemoveFolderAt(rootHandle_, folderName_.c_str());
    Platform::CloseHandle(rootHandle_);
    rootHandle_ = -1;
    folderName_.clear();
    folder.clear();
    folderWanted_ = false;
    width = height = columns = rows = 0;
}

bool VirtualImageBuffer::EnsureFolder() {
    // The deferred folder is attempted once: a failed attempt has already cleared folderWanted_,
    // so later calls just report false. Tile paths are rebuilt because folder was empty when the
    // tiles were named.
    if (folderWanted_) {
        folderWanted_ = false;
        MakeFolder();
        for (Tile* tile : tiles) tile->path = JoinPath(folder, tile->name_);
    }
    return folderHandle_ >= 0;
}

bool VirtualImageBuffer::Paged() const {
    // Tiles held in memory have file -1, so only file-backed tiles count.
    return std::any_of(tiles.begin(), tiles.end(), [](const Tile* tile) { return tile->file >= 0; });
}

void VirtualImageBuffer::MakeFolder() {
    const std::string root = TempRoot();
    Platform::CloseHandle(folderHandle_);
    Platform::CloseHandle(rootHandle_);
    folderHandle_ = rootHandle_ = -1;
    folderName_ = NumberedName("VTVodiruImageTemp", ++folderCounter);
    folder = JoinPath(root, folderName_);
    // Missing parents are made too: on a fresh system no installer has made them.
    if (root.empty() || root[0] != '/' || Platform::EnsureDirectoryTree(root) < 0) return;
    rootHandle_ = Platform::OpenPrivateFolder(root);
    if (rootHandle_ < 0) return;
    // A name that already exists (EEXIST), or a folder that could not be opened locked, moves on
    // to the next number. Any other creation error stops the search at once.
    for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
        const int error = Platform::CreateFolderAt(rootHandle_, folderName_.c_str());
        if (error == 0) {
            // Locked for as long as the image lives: another process's clean-up removes only the
            // folders of processes that have ended. One it removed meanwhile costs another name.
            folderHandle_ = Platform::OpenLockedFolderAt(rootHandle_, folderName_.c_str());
            if (folderHandle_ >= 0) return;
        } else if (error != EEXIST) {
            break;
        }
        folderName_ = NumberedName("VTVodiruImageTemp", ++folderCounter);
        folder = JoinPath(root, folderName_);
    }
    folderName_.clear();  // nothing of ours to remove
}

bool VirtualImageBuffer::CreateTiles(int32_t w, int32_t h, int32_t cols, int32_t rowCount) {
    if (w == width && h == height && cols == columns && rowCount == rows) return true;
    Clear();
    // With a budget, a frame held in memory makes nothing on disk.
    if (memory_) folderWanted_ = true;
    else MakeFolder();
    // The tile count is computed in 64 bits so cols × rowCount cannot overflow, and a zero or
    // negative count makes no tiles. A failed allocation returns false with the geometry left at 0
    // by Clear.
    const int64_t count = static_cast<int64_t>(cols) * rowCount;
    try {
        if (count > 0) tiles.reserve(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            Tile* tile = new Tile(this, NumberedName("Tile", static_cast<int>(i)));
            tiles.push_back(tile);
        }
    } catch (...) {
        return false;
    }
    width = w;
    height = h;
    columns = cols;
    rows = rowCount;
    return true;
}

bool VirtualImageBuffer::MatchLayout(const VirtualImageBuffer& other) {
    if (!CreateTiles(other.width, other.height, other.columns, other.rows)) return false;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const Tile* theirs = other.GetTile(column, row);
            Tile* mine = GetTile(column, row);
            if (!theirs || !mine) return false;
            // A tile of the other image that was never stored stays without a file here too.
            if (theirs->rect.IsEmpty()) continue;
            // Allocate keeps a tile that already has exactly this rectangle and storage, so on an
            // unchanged geometry the existing pixels survive.
            if (!mine->Allocate(theirs->rect)) return false;
        }
    }
    return true;
}

bool VirtualImageBuffer::StoreImage(const VirtualImageBuffer& other) {
    if (&other == this) return true;
    if (!CreateTiles(other.width, other.height, other.columns, other.rows)) return false;
    if (tiles.size() != other.tiles.size()) return false;
    // Tiles are paired by index, since both grids use the same row-major layout.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile* theirs = other.tiles[i];
        Tile* mine = tiles[i];
        // A source tile with nothing stored empties the matching tile and frees its storage, so no
        // stale pixels remain.
        if (theirs->rect.IsEmpty() || !theirs->Held()) {
            mine->ReleaseFile();
            mine->rect = {};
            continue;
        }
        const TileView view(*theirs, theirs->FileBytes(), false);
        if (!view.Pixels()) return false;
        // The mapped pixels stand in as the source image; the view owns nothing.
        FloatBufferRGBA source;
        source.pixels = view.Pixels();
        source.width = theirs->rect.Width();
        source.height = theirs->rect.Height();
        // The rows are packed, because the view has no padding between them.
        source.rowBytes = static_cast<int32_t>(static_cast<size_t>(source.width) * kPixelBytes);
        const bool stored = mine->Store(source, theirs->rect.left, theirs->rect.top);
        // Cleared before source goes out of scope, so source no longer points into the view once
        // the view unmaps.
        source.pixels = nullptr;
        if (!stored) return false;
    }
    return true;
}

VirtualImageBuffer::Tile* VirtualImageBuffer::GetTile(int32_t column, int32_t row) const {
    // Row-major, computed in 64 bits; any index outside the vector gives null.
    const int64_t index = static_cast<int64_t>(row) * columns + column;
    if (index < 0 || index >= static_cast<int64_t>(tiles.size())) return nullptr;
    return tiles[static_cast<size_t>(index)];
}

bool VirtualImageBuffer::WriteRegion(const Rect& r, const FloatBufferRGBA& source) {
    if (source.width != r.Width() || source.height != r.Height()) return false;
    for (Tile* tile : tiles) {
        const Rect part = Intersect(r, tile->rect);
        if (tile->rect.IsEmpty() || part.IsEmpty()) continue;
        const TileView view(*tile, tile->FileBytes(), true);
        if (!view.Pixels()) return false;
        const size_t bytes = static_cast<size_t>(part.Width()) * kPixelBytes;
        for (int32_t y = part.top; y < part.bottom; ++y) {
            // Example: for tile rect (256, 0, 512, 256), part starting at x 300 and row y 10, the
            // offset is 10 × 256 + 44 pixels into the tile. The source pixel is 300 − r.left in
            // source row 10 − r.top.
            const size_t at = static_cast<size_t>(y - tile->rect.top) * static_cast<size_t>(tile->rect.Width()) +
                              static_cast<size_t>(part.left - tile->rect.left);
            std::memcpy(view.Pixels() + at, source.Row(y - r.top) + (part.left - r.left), bytes);
        }
    }
    return true;
}

bool VirtualImageBuffer::ReadRegion(const Rect& r, FloatBufferRGBA& destination) const {
    if (!destination.AllocatePixels(r.Width(), r.Height(), false)) return false;
    for (const Tile* tile : tiles) {
        const Rect part = Intersect(r, tile->rect);
        if (tile->rect.IsEmpty() || part.IsEmpty()) continue;
        const TileView view(*tile, tile->FileBytes(), false);
        if (!view.Pixels()) return false;
        const size_t bytes = static_cast<size_t>(part.Width()) * kPixelBytes;
        for (int32_t y = part.top; y < part.bottom; ++y) {
            const size_t at = static_cast<size_t>(y - tile->rect.top) * static_cast<size_t>(tile->rect.Width()) +
                              static_cast<size_t>(part.left - tile->rect.left);
            std::memcpy(destination.Row(y - r.top) + (part.left - r.left), view.Pixels() + at, bytes);
        }
    }
    return true;
}
