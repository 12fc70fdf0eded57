// A list as the course table keeps it: its entries plus what the table format carries
// beside them, the backing capacity and the modification counter. Keeping both lets a
// table be rewritten byte for byte as it was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <class T>
struct SerializedList {
    std::vector<T> items;  ///< the entries in use, in order
    /// Values held in the backing slots past the entries, as stored. Only lists of values
    /// keep them (a missing tail counts as default values); reference lists store nulls there.
    std::vector<T> spare;
    int32_t capacity = 0;  ///< length of the backing array; never below items.size()
    int32_t version = 0;   ///< modification counter, carried and never interpreted
    bool isNull = false;   ///< the table stored no list at all in this place

    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    T& operator[](size_t i) { return items[i]; }
    const T& operator[](size_t i) const { return items[i]; }

    /// Appends as the game's runtime list grows: capacity 4 at first, doubled when full,
    /// and one step of the modification counter.
    void Add(T value) {
        if (static_cast<int64_t>(items.size()) >= capacity) {
            capacity = capacity == 0 ? 4 : capacity * 2;
        }
        if (!spare.empty()) spare.erase(spare.begin());
        items.push_back(std::move(value));
        ++version;
        isNull = false;
    }
    /// Replaces entry i, counting one modification.
    void Set(size_t i, T value) {
        items[i] = std::move(value);
        ++version;
    }

    bool operator==(const SerializedList&) const = default;
};
