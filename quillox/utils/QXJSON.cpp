/*
 * Turns JSON text into RapidJSON documents and engine values into JSON text. Text goes through the
 * strict parser into a document that the caller owns. Engine values are converted recursively into
 * JSON values built with an allocator, and toJSON feeds such a value to a compact writer. The
 * parse overloads that fill variables share one loop and differ only in the type test made before
 * a member is stored. A value built with an allocator must not outlive the document that owns that
 * allocator.
 */
#include "quillox/utils/QXJSON.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "engine/base/JsonText.h"

namespace {

// Members are looked up by exact length so that keys with zero bytes cannot match a prefix.
const rapidjson::Value* findMember(const rapidjson::Value& object, const std::string& key) {
  // FindMember may only be called on an object, so the root left by a failed parse has to be
  // turned away here.
  if (!object.IsObject()) return nullptr;
  // The name refers to the key's bytes without copying them, which is enough because key outlives
  // the lookup.
  rapidjson::Value name(
      rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size())));
  auto it = object.FindMember(name);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

template <typename Target, typename Store>
void copyMembers(const rapidjson::Value& object, const std::vector<std::string>& keys,
                 const std::vector<Target*>& targets, Store store) {
  std::size_t count = std::min(keys.size(), targets.size());
  for (std::size_t i = 0; i < count; ++i) {
    // A null target skips its key; later pairs keep their positions.
    if (!targets[i]) continue;
    if (const rapidjson::Value* member = findMember(object, keys[i])) store(*member, *targets[i]);
  }
}

}  // namespace

rapidjson::Document QXJSON::parse(const std::string& text) {
  rapidjson::Document document;
  engine::parseJsonStrict(document, text);
  return document;
}

bool QXJSON::isJSON(const std::string& text) { return !parse(text).HasParseError(); }

rapidjson::Value QXJSON::value(const engine::Value& variant, Allocator& allocator) {
  using Type = engine::Value::Type;
  // A fresh value is null, and the cases below that set nothing return it like that.
  rapidjson::Value out;
  switch (variant.getType()) {
    case Type::INTEGER:
      out.SetInt(variant.asInt());
      break;
    case Type::UNSIGNED:
      out.SetUint(variant.asUnsignedInt());
      break;
    case Type::FLOAT:
      // Widening keeps the float's exact value, so 0.1f is written as 0.10000000149011612, not
      // 0.1.
      out.SetDouble(static_cast<double>(variant.asFloat()));
      break;
    case Type::DOUBLE:
      out.SetDouble(variant.asDouble());
      break;
    case Type::BOOLEAN:
      out.SetBool(variant.asBool());
      break;
    case Type::STRING:
      out = value(variant.asString(), allocator);
      break;
    case Type::VECTOR: {
      const auto& list = variant.asValueVector();
      out.SetArray();
      out.Reserve(static_cast<rapidjson::SizeType>(list.size()), allocator);
      for (const auto& element : list) out.PushBack(value(element, allocator), allocator);
      break;
    }
    case Type::MAP:
      out.SetObject();
      for (const auto& [key, element] : variant.asValueMap())
        out.AddMember(value(key, allocator), value(element, allocator), allocator);
      break;
    case Type::NONE:
    case Type::BYTE:
    case Type::INT_KEY_MAP:
      break;
  }
  return out;
}

rapidjson::Value QXJSON::value(const std::string& text, Allocator& allocator) {
  return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

std::string QXJSON::toJSON(const engine::Value& variant) {
  rapidjson::Document document;
  // The document is there only for its allocator. It is declared first, so it outlives the
  // converted value that points into its memory.
  rapidjson::Value converted = value(variant, document.GetAllocator());
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  // The writer stops at a NaN or infinite number, and the half-written buffer is dropped.
  if (!converted.Accept(writer)) return {};
  return std::string(buffer.GetString(), buffer.GetSize());
}

void QXJSON::parse(const rapidjson::Value& object, Allocator&, const std::vector<std::string>& keys,
                   const std::vector<int*>& targets) {
  copyMembers(object, keys, targets, [](const rapidjson::Value& member, int& target) {
    // IsInt is false for 2.0 and for 3000000000, so both leave the default.
    if (member.IsInt()) target = member.GetInt();
  });
}

void QXJSON::parse(const rapidjson::Value& object, Allocator&, const std::vector<std::string>& keys,
                   const std::vector<float*>& targets) {
  copyMembers(object, keys, targets, [](const rapidjson::Value& member, float& target) {
    // IsNumber accepts integers as well: a member 5 is stored as 5.0f.
    if (member.IsNumber()) target = static_cast<float>(member.GetDouble());
  });
}

void QXJSON::parse(const rapidjson::Value& object, Allocator&, const std::vector<std::string>& keys,
                   const std::vector<std::string*>& targets) {
  copyMembers(object, keys, targets, [](const rapidjson::Value& member, std::string& target) {
    if (member.IsString()) target.assign(member.GetString(), member.GetStringLength());
  });
}
