#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace QV::FY3 {

/// What a pool shows of itself to the callback that refills it.
class MemoryPoolBase
{
public:
    virtual void allocateBlock() = 0;
    virtual ~MemoryPoolBase() = default;
};

struct DefaultOnAllocFunctor
{
    void operator()(MemoryPoolBase& pool) const { pool.allocateBlock(); }
};

/// Owns objects in blocks of slots. An object keeps its address until it is released or the pool ends. Has no lock.
template <typename T>
class MemoryPool final : public MemoryPoolBase
{
public:
    using tOnAlloc = std::function<void(MemoryPoolBase&)>;

    /// `onAlloc` has to add a block; it runs when fewer than `threshold` (at least 1) slots are left.
    MemoryPool(tOnAlloc onAlloc, std::size_t blockSize, std::size_t threshold)
        : m_onAlloc(std::move(onAlloc))
        , m_blockSize(blockSize)
        , m_threshold(threshold)
    {
        allocateBlock();
    }

    MemoryPool(MemoryPool const&) = delete;
    MemoryPool& operator=(MemoryPool const&) = delete;

    ~MemoryPool() override
    {
        for (auto* object : m_inUse) {
            std::destroy_at(object);
        }
    }

    void allocateBlock() override
    {
        auto const& block = m_blocks.emplace_back(std::make_unique_for_overwrite<tSlot[]>(m_blockSize));

        // Slots are taken from the end, so the older ones go first.
        m_free.insert(m_free.begin(), m_blockSize, nullptr);
        for (std::size_t index = 0; index < m_blockSize; ++index) {
            m_free[index] = &block[index];
        }
    }

    [[nodiscard]] T* getObject()
    {
        auto* const object = ::new (m_free.back()) T;
        m_free.pop_back();
        m_inUse.insert(object);
        if (m_free.size() < m_threshold) {
            m_onAlloc(*this);
        }
        return object;
    }

    /// Ignores an address that is not in use.
    void releaseObject(T* object)
    {
        if (m_inUse.erase(object) == 0) {
            return;
        }
        std::destroy_at(object);
        m_free.push_back(object);
    }

    [[nodiscard]] std::size_t getNumInUse() const { return m_inUse.size(); }

private:
    struct alignas(T) tSlot
    {
        std::byte bytes[sizeof(T)];
    };

    std::vector<std::unique_ptr<tSlot[]>> m_blocks;
    std::vector<void*> m_free;
    std::set<T*> m_inUse;
    tOnAlloc m_onAlloc;
    std::size_t m_blockSize;
    std::size_t m_threshold;
};

} // namespace QV::FY3
