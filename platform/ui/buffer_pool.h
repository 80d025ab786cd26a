#pragma once
// The movable buffer pool: a fixed budget of bytes from which text buffers are taken, grown
// and shrunk. A buffer may move whenever its size changes, so holders keep the buffer, never
// a pointer into it across a resize. When the budget is spent a request fails honestly; the
// caller tells the user ("Not enough memory available.") and nothing is half-done.
//
// The program's pool is set up before the application (its budget decides how much the
// editors get), so it is reached through bufferPool() rather than through the application.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

// A holder of memory it can give up when buffers need it more (an editor's undo history).
class PoolReclaimer {
public:
    // Give back what can be given, wanted bytes if there are that many.
    virtual void reclaim(std::size_t wanted) = 0;

protected:
    ~PoolReclaimer() = default;
};

class BufferPool {
public:
    explicit BufferPool(std::size_t budget)
        : budgetBytes(budget) {}
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // 16 MiB, or QUIBREN_POOL_KB kibibytes when that holds a number from 1 to 4194304.
    static std::size_t budgetFromEnvironment();
    static constexpr std::size_t defaultBudget = 16u * 1024 * 1024;

    std::size_t budget() const { return budgetBytes; }
    // Changing the budget never takes memory back from buffers: a budget below what is used
    // only makes every growing request fail until enough is given back.
    void setBudget(std::size_t bytes) { budgetBytes = bytes; }
    std::size_t used() const { return usedBytes; }
    std::size_t freeBytes() const { return usedBytes < budgetBytes ? budgetBytes - usedBytes : 0; }
    // Memory is low when less than the reserve is free, counting what reclaimers would give
    // back: views built then are refused.
    bool lowMemory() const { return freeBytes() + chargedBytes < reserve(); }
    std::size_t reserve() const;

    // Bytes held outside the pool's buffers that count against the budget all the same (an
    // undo history on the heap). Charging never asks the reclaimers: such memory only ever
    // makes room for itself.
    bool charge(std::size_t bytes);
    void refund(std::size_t bytes);
    std::size_t charged() const { return chargedBytes; }
    // When a buffer cannot grow, the reclaimers are asked for the difference before it is
    // refused. A reclaimer takes itself out before it goes.
    void addReclaimer(PoolReclaimer& r);
    void removeReclaimer(PoolReclaimer& r);

private:
    friend class MovableBuffer;
    bool take(std::size_t bytes);
    void giveBack(std::size_t bytes);

    std::size_t budgetBytes;
    std::size_t usedBytes = 0; // buffers and charged bytes together
    std::size_t chargedBytes = 0;
    std::vector<PoolReclaimer*> reclaimers;
    bool reclaiming = false;
};

// The program's pool; its budget comes from the environment when first used.
BufferPool& bufferPool();

class MovableBuffer {
public:
    MovableBuffer()
        : MovableBuffer(bufferPool()) {}
    explicit MovableBuffer(BufferPool& owner)
        : pool(&owner) {}
    ~MovableBuffer() { release(); }
    MovableBuffer(MovableBuffer&& other) noexcept;
    MovableBuffer& operator=(MovableBuffer&& other) noexcept;
    MovableBuffer(const MovableBuffer&) = delete;
    MovableBuffer& operator=(const MovableBuffer&) = delete;

    // Grows or shrinks to newSize bytes, keeping the bytes that fit (new bytes are zero).
    // False, with the buffer as it was, when the pool or the system cannot give the memory.
    bool resize(std::size_t newSize);
    void release();

    std::uint8_t* data() { return bytes; }
    const std::uint8_t* data() const { return bytes; }
    std::size_t size() const { return length; }
    bool empty() const { return length == 0; }

private:
    BufferPool* pool;
    std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
};

} // namespace ui
