/*
 * Implements a variant that holds nothing, a scalar, a string or a heap-allocated container.
 * Copying clones containers in depth, since each nested element is copied as a Value in turn,
 * while moving leaves the source null. The scalar getters return the stored alternative directly
 * when it matches; otherwise they parse text or go through a common double reading. The container
 * getters convert nothing and need the exact type.
 */
#include "engine/base/Value.h"

#include <cassert>
#include <cstdlib>
#include <sstream>

namespace engine {

const Value Value::Null;

Value::Value() = default;
Value::Value(std::uint8_t v) : storage_(v) {}
Value::Value(int v) : storage_(v) {}
Value::Value(unsigned int v) : storage_(v) {}
Value::Value(float v) : storage_(v) {}
Value::Value(double v) : storage_(v) {}
Value::Value(bool v) : storage_(v) {}
// A null pointer becomes an empty string, so the type is STRING and not NONE.
Value::Value(const char* v) : storage_(std::string(v ? v : "")) {}
Value::Value(std::string v) : storage_(std::move(v)) {}
Value::Value(ValueVector v)
    : storage_(Box<ValueVector>{std::make_unique<ValueVector>(std::move(v))}) {}
Value::Value(ValueMap v) : storage_(Box<ValueMap>{std::make_unique<ValueMap>(std::move(v))}) {}
Value::Value(ValueMapIntKey v)
    : storage_(Box<ValueMapIntKey>{std::make_unique<ValueMapIntKey>(std::move(v))}) {}

namespace {
template <typename T>
auto cloneBox(const T& box) {
  return T{box.ptr ? std::make_unique<typename decltype(box.ptr)::element_type>(*box.ptr)
                   : nullptr};
}
}  // namespace

// storage_ starts out as monostate, so the assignment has a valid value to replace.
Value::Value(const Value& other) { *this = other; }
Value::Value(Value&& other) noexcept : storage_(std::move(other.storage_)) {
  // A moved-from variant keeps its alternative, which would leave a container type with a null
  // box; resetting it makes the source a proper null value.
  other.storage_ = std::monostate{};
}
Value& Value::operator=(const Value& other) {
  if (this == &other) return *this;
  std::visit(
      [this](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Box<ValueVector>> || std::is_same_v<V, Box<ValueMap>> ||
                      std::is_same_v<V, Box<ValueMapIntKey>>) {
          // The clone is complete before the old storage goes. The source may therefore be a
          // container nested inside this value, and a failed allocation leaves this value as it
          // was.
          Storage copy{cloneBox(v)};
          storage_ = std::move(copy);
        } else {
          storage_ = v;
        }
      },
      other.storage_);
  return *this;
}
Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    storage_ = std::move(other.storage_);
    other.storage_ = std::monostate{};
  }
  return *this;
}
Value::~Value() = default;

// Relies on Type listing its kinds in the order of the alternatives in Storage: index 7 is
// std::string and STRING. A new kind must go at the same place in both.
Value::Type Value::getType() const { return static_cast<Type>(storage_.index()); }

// Booleans and numeric text are not numbers here, although the getters convert them.
bool Value::isNumber() const {
  switch (getType()) {
    case Type::BYTE:
    case Type::INTEGER:
    case Type::UNSIGNED:
    case Type::FLOAT:
    case Type::DOUBLE:
      return true;
    default:
      return false;
  }
}

namespace {
// The numeric reading of any scalar; containers and null read as 0.
template <typename Storage>
double numeric(const Storage& s) {
  return std::visit(
      [](const auto& v) -> double {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          // Parses the longest numeric prefix: "2.5px" gives 2.5 and "abc" gives 0.
          return std::strtod(v.c_str(), nullptr);
        } else if constexpr (std::is_arithmetic_v<V>) {
          return static_cast<double>(v);
        } else {
          return 0.0;
        }
      },
      s);
}
}  // namespace

std::uint8_t Value::asByte() const {
  if (auto* v = std::get_if<std::uint8_t>(&storage_)) return *v;
  // Keeps the low eight bits: 300 becomes 44.
  return static_cast<std::uint8_t>(asInt());
}
int Value::asInt() const {
  if (auto* v = std::get_if<int>(&storage_)) return *v;
  // Text is read as a whole number, so "1e3" gives 1 here but 1000 from asDouble.
  if (auto* s = std::get_if<std::string>(&storage_)) return std::atoi(s->c_str());
  return static_cast<int>(static_cast<long long>(numeric(storage_)));
}
unsigned int Value::asUnsignedInt() const {
  if (auto* v = std::get_if<unsigned int>(&storage_)) return *v;
  if (auto* s = std::get_if<std::string>(&storage_))
    return static_cast<unsigned int>(std::strtoul(s->c_str(), nullptr, 10));
  // The step through long long lets negative numbers wrap: -1 becomes 4294967295, where a direct
  // cast from double would be undefined.
  return static_cast<unsigned int>(static_cast<long long>(numeric(storage_)));
}
float Value::asFloat() const {
  if (auto* v = std::get_if<float>(&storage_)) return *v;
  return static_cast<float>(numeric(storage_));
}
double Value::asDouble() const { return numeric(storage_); }
bool Value::asBool() const {
  if (auto* v = std::get_if<bool>(&storage_)) return *v;
  // Only the empty string, "0" and "false" are false; "0.0" and "False" count as true.
  if (auto* s = std::get_if<std::string>(&storage_))
    return !s->empty() && *s != "0" && *s != "false";
  return numeric(storage_) != 0.0;
}
std::string Value::asString() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, bool>) {
          // Must come before the integral branch, because bool is an integral type and would print
          // as 1 or 0.
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, std::uint8_t>) {
          return std::to_string(static_cast<int>(v));
        } else if constexpr (std::is_integral_v<V>) {
          return std::to_string(v);
        } else if constexpr (std::is_floating_point_v<V>) {
          std::ostringstream out;
          // Rounds to digits the type can hold, so 0.1f prints as "0.1" without its binary error;
          // 1.0 prints as "1".
          out.precision(std::is_same_v<V, float> ? 7 : 15);
          out << v;
          return out.str();
        } else {
          return std::string();
        }
      },
      storage_);
}

ValueVector& Value::asValueVector() {
  // With asserts compiled out, a wrong type makes std::get throw std::bad_variant_access.
  assert(getType() == Type::VECTOR);
  return *std::get<Box<ValueVector>>(storage_).ptr;
}
const ValueVector& Value::asValueVector() const {
  assert(getType() == Type::VECTOR);
  return *std::get<Box<ValueVector>>(storage_).ptr;
}
ValueMap& Value::asValueMap() {
  assert(getType() == Type::MAP);
  return *std::get<Box<ValueMap>>(storage_).ptr;
}
const ValueMap& Value::asValueMap() const {
  assert(getType() == Type::MAP);
  return *std::get<Box<ValueMap>>(storage_).ptr;
}
ValueMapIntKey& Value::asIntKeyMap() {
  assert(getType() == Type::INT_KEY_MAP);
  return *std::get<Box<ValueMapIntKey>>(storage_).ptr;
}
const ValueMapIntKey& Value::asIntKeyMap() const {
  assert(getType() == Type::INT_KEY_MAP);
  return *std::get<Box<ValueMapIntKey>>(storage_).ptr;
}

bool Value::operator==(const Value& other) const {
  // No conversion takes place: the integer 1 and the double 1.0 differ.
  if (getType() != other.getType()) return false;
  switch (getType()) {
    case Type::NONE:
      return true;
    case Type::VECTOR:
      // Compares contents, recursing through this operator for the elements.
      return asValueVector() == other.asValueVector();
    case Type::MAP:
      return asValueMap() == other.asValueMap();
    case Type::INT_KEY_MAP:
      return asIntKeyMap() == other.asIntKeyMap();
    default:
      return storage_ == other.storage_;
  }
}

}  // namespace engine
