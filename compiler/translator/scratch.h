// Working vectors that recursive translator steps need once per call (the expression parser's stacks,
// the lists compiled aside for an expression). They are taken from a store kept with the thread and
// given back emptied but with their capacity, so that compiling an expression allocates nothing for
// them once the store has warmed up.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zantro::tr {

template <typename T>
std::vector<std::vector<T>>& scratchStore() {
    thread_local std::vector<std::vector<T>> store;
    return store;
}

// An empty vector, with the capacity of one given back earlier when there is one.
template <typename T>
std::vector<T> takeScratch() {
    std::vector<std::vector<T>>& store = scratchStore<T>();
    if (store.empty()) return {};
    std::vector<T> v = std::move(store.back());
    store.pop_back();
    return v;
}

// Empties the vector and keeps it for the next takeScratch; vectors grown unusually large are let go.
template <typename T>
void giveScratch(std::vector<T>& v) {
    constexpr size_t kKeptCapacity = 256;
    constexpr size_t kKeptVectors = 64;
    v.clear();
    std::vector<std::vector<T>>& store = scratchStore<T>();
    if (v.capacity() == 0 || v.capacity() > kKeptCapacity || store.size() >= kKeptVectors) return;
    store.push_back(std::move(v));
}

}  // namespace zantro::tr
