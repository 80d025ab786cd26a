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

namespace ui {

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
    // Memory is low when less than the reserve is free: views built then are refused.
    bool lowMemory() const { return freeBytes() < reserve(); }
    std::size_t reserve() const;

private:
    friend class MovableBuffer;
    bool take(std::size_t bytes);
    void giveBack(std::size_t bytes);

    std::size_t budgetBytes;
    std::size_t usedBytes = 0;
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
