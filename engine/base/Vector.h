/*
 * Wraps std::vector so that each non-null slot owns one reference, and an object stored twice is
 * retained twice. Adding retains before storing, and removing takes the pointer out before
 * releasing it, because a release can run a destructor that comes back to this container. Null
 * items are allowed and skipped in the counting. Readers get plain pointers without a reference of
 * their own.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A vector of Ref pointers that retains what it holds and releases what it drops.
template <typename T>
class Vector {
  static_assert(std::is_pointer_v<T>, "engine::Vector holds pointers to Ref objects");

 public:
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  Vector() = default;
  Vector(std::initializer_list<T> items) {
    for (T item : items) pushBack(item);
  }
  Vector(const Vector& other) : data_(other.data_) { retainAll(); }
  // The references travel with the pointers, so no count changes.
  Vector(Vector&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
  ~Vector() { clear(); }
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      // The copy retains the new items first; after the swap it holds the old ones and releases
      // them at the end of the block.
      Vector copy(other);
      swap(copy);
    }
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      // Drops this vector's own references before the pointers are overwritten; the incoming items
      // arrive already retained.
      clear();
      data_ = std::move(other.data_);
      other.data_.clear();
    }
    return *this;
  }
  void swap(Vector& other) noexcept { data_.swap(other.data_); }

  void pushBack(T item) {
    if (item) item->retain();
    data_.push_back(item);
  }
  void insert(std::size_t index, T item) {
    if (item) item->retain();
    // The index may equal the size, which appends; a larger one is out of bounds.
    data_.insert(data_.begin() + static_cast<std::ptrdiff_t>(index), item);
  }
  void popBack() {
    // The vector must not be empty.
    T item = data_.back();
    data_.pop_back();
    if (item) item->release();
  }
  // Removes the first occurrence of item, if any.
  void eraseObject(T item) {
    auto it = std::find(data_.begin(), data_.end(), item);
    // Releases one reference only; further occurrences of the item stay.
    if (it != data_.end()) erase(static_cast<std::size_t>(it - data_.begin()));
  }
  void erase(std::size_t index) {
    T item = data_[index];
    data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(index));
    if (item) item->release();
  }
  void replace(std::size_t index, T item) {
    // Retaining first keeps the object alive when the slot already holds the same item.
    if (item) item->retain();
    T old = data_[index];
    data_[index] = item;
    if (old) old->release();
  }
  void clear() {
    // The items move to a local vector, so a destructor run by the loop finds this container
    // already empty and cannot disturb the iteration.
    std::vector<T> old;
    old.swap(data_);
    for (T item : old)
      if (item) item->release();
  }
  void reserve(std::size_t n) { data_.reserve(n); }

  // Throws std::out_of_range on a bad index, while operator[] does not check.
  T at(std::size_t index) const { return data_.at(index); }
  T operator[](std::size_t index) const { return data_[index]; }
  T front() const { return data_.front(); }
  T back() const { return data_.back(); }
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  bool contains(T item) const { return std::find(data_.begin(), data_.end(), item) != data_.end(); }
  long getIndex(T item) const {
    auto it = std::find(data_.begin(), data_.end(), item);
    // Gives the first match, or -1 when the item is absent.
    return it == data_.end() ? -1 : static_cast<long>(it - data_.begin());
  }

  const_iterator begin() const { return data_.begin(); }
  const_iterator end() const { return data_.end(); }
  // Mutable iteration may reorder elements (sorting) but must not assign new pointers.
  iterator begin() { return data_.begin(); }
  iterator end() { return data_.end(); }
  const std::vector<T>& data() const { return data_; }

 private:
  void retainAll() {
    for (T item : data_)
      if (item) item->retain();
  }
  std::vector<T> data_;
};

}  // namespace engine
