#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A dynamically typed value: what JSON documents and loosely typed settings convert to.
// Conversions between scalar kinds follow the usual numeric rules; text converts to numbers
// by parsing its leading digits; a container never converts to a scalar (gives 0 / "" / false).
class Value {
 public:
  enum class Type {
    NONE,
    BYTE,
    INTEGER,
    UNSIGNED,
    FLOAT,
    DOUBLE,
    BOOLEAN,
    STRING,
    VECTOR,
    MAP,
    INT_KEY_MAP
  };

  Value();
  explicit Value(std::uint8_t v);
  explicit Value(int v);
  explicit Value(unsigned int v);
  explicit Value(float v);
  explicit Value(double v);
  explicit Value(bool v);
  explicit Value(const char* v);
  explicit Value(std::string v);
  explicit Value(ValueVector v);
  explicit Value(ValueMap v);
  explicit Value(ValueMapIntKey v);
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type getType() const;
  bool isNull() const { return getType() == Type::NONE; }
  bool isNumber() const;

  std::uint8_t asByte() const;
  int asInt() const;
  unsigned int asUnsignedInt() const;
  float asFloat() const;
  double asDouble() const;
  bool asBool() const;
  std::string asString() const;

  // Container access; calling these on a value of another type is a programming error.
  ValueVector& asValueVector();
  const ValueVector& asValueVector() const;
  ValueMap& asValueMap();
  const ValueMap& asValueMap() const;
  ValueMapIntKey& asIntKeyMap();
  const ValueMapIntKey& asIntKeyMap() const;

  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  static const Value Null;

 private:
  template <typename T>
  struct Box {
    std::unique_ptr<T> ptr;
    bool operator==(const Box& o) const { return ptr && o.ptr ? *ptr == *o.ptr : ptr == o.ptr; }
  };
  using Storage = std::variant<std::monostate, std::uint8_t, int, unsigned int, float, double, bool,
                               std::string, Box<ValueVector>, Box<ValueMap>, Box<ValueMapIntKey>>;
  Storage storage_;
};

}  // namespace engine
