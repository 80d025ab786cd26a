/*
 * Counts memory against a budget and keeps the movable buffers in step with that count. A growing
 * buffer takes its extra bytes from the pool before it touches the heap and gives them back if the
 * heap refuses. Charged bytes are part of the used count as well, so a refund lowers both. When a
 * take falls short, the registered reclaimers are asked first, and what they give back shows up as
 * free bytes.
 */
#include "platform/ui/buffer_pool.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ui {

namespace {

constexpr std::size_t maxBudgetKb = 4u * 1024 * 1024; // 4 GiB: beyond it a typo, not a wish
constexpr std::size_t fullReserve = 64u * 1024;

} // namespace

std::size_t BufferPool::budgetFromEnvironment() {
    const char* text = std::getenv("QUIBREN_POOL_KB");
    if (!text || !*text)
        return defaultBudget;
    std::string_view s(text);
    std::size_t kb = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), kb);
    // The whole text must be a number: "512x" stops at the x and gives the default, as do zero and
    // a value past the limit.
    if (ec != std::errc() || end != s.data() + s.size() || kb == 0 || kb > maxBudgetKb)
        return defaultBudget;
    return kb * 1024;
}

std::size_t BufferPool::reserve() const {
    // A small pool (a test's, say) keeps an eighth in reserve instead of 64 KiB.
    return std::min(fullReserve, budgetBytes / 8);
}

bool BufferPool::take(std::size_t bytes) {
    // The flag stops a take made from inside a reclaimer from starting a second round; it succeeds
    // or fails on what is free then.
    if (bytes > freeBytes() && !reclaiming && !reclaimers.empty()) {
        reclaiming = true;
        // A reclaimer may take itself out while it gives back; walk a copy.
        std::vector<PoolReclaimer*> asked = reclaimers;
        for (PoolReclaimer* r : asked) {
            if (bytes <= freeBytes())
                break;
            // Only the remaining shortfall is asked for: with 100 bytes wanted and 30 free the
            // first is asked for 70, and if that frees 50 the next is asked for 20.
            r->reclaim(bytes - freeBytes());
        }
        reclaiming = false;
    }
    if (bytes > freeBytes())
        return false;
    usedBytes += bytes;
    return true;
}

bool BufferPool::charge(std::size_t bytes) {
    if (bytes > freeBytes())
        return false;
    usedBytes += bytes;
    chargedBytes += bytes;
    return true;
}

void BufferPool::refund(std::size_t bytes) {
    // Capped so that too large a refund cannot eat into the bytes counted for buffers.
    bytes = std::min(bytes, chargedBytes);
    chargedBytes -= bytes;
    giveBack(bytes);
}

void BufferPool::addReclaimer(PoolReclaimer& r) {
    reclaimers.push_back(&r);
}

void BufferPool::removeReclaimer(PoolReclaimer& r) {
    reclaimers.erase(std::remove(reclaimers.begin(), reclaimers.end(), &r), reclaimers.end());
}

void BufferPool::giveBack(std::size_t bytes) {
    usedBytes -= std::min(bytes, usedBytes);
}

BufferPool& bufferPool() {
    static BufferPool pool(BufferPool::budgetFromEnvironment());
    return pool;
}

MovableBuffer::MovableBuffer(MovableBuffer&& other) noexcept
    : pool(other.pool)
    , bytes(other.bytes)
    , length(other.length) {
    other.bytes = nullptr;
    other.length = 0;
}

MovableBuffer& MovableBuffer::operator=(MovableBuffer&& other) noexcept {
    if (this != &other) {
        // Must come before the pool pointer changes, since the old bytes go back to the old pool.
        release();
        pool = other.pool;
        bytes = other.bytes;
        length = other.length;
        other.bytes = nullptr;
        other.length = 0;
    }
    return *this;
}

bool MovableBuffer::resize(std::size_t newSize) {
    if (newSize == length)
        return true;
    if (newSize == 0) {
        release();
        return true;
    }
    if (newSize > length && !pool->take(newSize - length))
        return false;
    auto* moved = static_cast<std::uint8_t*>(std::realloc(bytes, newSize));
    // A failed realloc leaves the old block valid, so only the count has to be undone.
    if (!moved) {
        if (newSize > length)
            pool->giveBack(newSize - length);
        return false;
    }
    if (newSize > length)
        std::memset(moved + length, 0, newSize - length);
    else
        pool->giveBack(length - newSize);
    bytes = moved;
    length = newSize;
    return true;
}

void MovableBuffer::release() {
    if (bytes) {
        std::free(bytes);
        pool->giveBack(length);
    }
    bytes = nullptr;
    length = 0;
}

} // namespace ui
