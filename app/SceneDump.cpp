/*
 * Turns the running scene into one JSON text and can save it to a file. toJSON() first flattens
 * the scene tree, and then the overlay's, into a list in draw order; each position in that list
 * becomes a node's id. It then writes one object per node, with its box converted to window
 * pixels. write() stores that text through a temporary file. Values are rounded and map keys
 * sorted, so equal scenes give equal text.
 */
#include "app/SceneDump.h"

#include <cxxabi.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/ImageView.h"

namespace tessaroam {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Hundredths of a pixel are plenty, and keep 359.99998 out of the files.
double rounded(double value) { return std::round(value * 100.0) / 100.0; }

// Writes one value and calls itself for the items of arrays and maps, so nesting is followed to
// its full depth. Both map kinds become JSON objects.
void writeValue(Writer& out, const engine::Value& value) {
  using Type = engine::Value::Type;
  switch (value.getType()) {
    case Type::NONE:
      out.Null();
      break;
    case Type::BYTE:
    case Type::INTEGER:
      out.Int(value.asInt());
      break;
    case Type::UNSIGNED:
      out.Uint(value.asUnsignedInt());
      break;
    case Type::FLOAT:
    case Type::DOUBLE:
      out.Double(value.asDouble());
      break;
    case Type::BOOLEAN:
      out.Bool(value.asBool());
      break;
    case Type::STRING: {
      const std::string text = value.asString();
      // The explicit length keeps text with embedded zero bytes whole.
      out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
      break;
    }
    case Type::VECTOR:
      out.StartArray();
      for (const auto& item : value.asValueVector()) writeValue(out, item);
      out.EndArray();
      break;
    case Type::MAP: {
      // Sorted, so that two dumps of the same scene are the same text.
      std::vector<const engine::ValueMap::value_type*> entries;
      // Pointers are sorted instead of the pairs, which avoids copying nested values.
      for (const auto& entry : value.asValueMap()) entries.push_back(&entry);
      std::sort(entries.begin(), entries.end(),
                [](const auto* a, const auto* b) { return a->first < b->first; });
      out.StartObject();
      for (const auto* entry : entries) {
        out.Key(entry->first.c_str(), static_cast<rapidjson::SizeType>(entry->first.size()));
        writeValue(out, entry->second);
      }
      out.EndObject();
      break;
    }
    case Type::INT_KEY_MAP: {
      std::vector<const engine::ValueMapIntKey::value_type*> entries;
      for (const auto& entry : value.asIntKeyMap()) entries.push_back(&entry);
      // Keys are compared as integers before they become text, so 2 comes before 10, where sorting
      // the strings would reverse them.
      std::sort(entries.begin(), entries.end(),
                [](const auto* a, const auto* b) { return a->first < b->first; });
      out.StartObject();
      for (const auto* entry : entries) {
        out.Key(std::to_string(entry->first).c_str());
        writeValue(out, entry->second);
      }
      out.EndObject();
      break;
    }
  }
}

void writeString(Writer& out, const std::string& text) {
  out.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// The resolved path back to the name the game loaded it by.
std::string resourceName(const std::string& path) {
  if (path.empty()) return path;
  for (const std::string& root : engine::FileSystem::getInstance()->getSearchPaths()) {
    if (root.empty()) continue;
    // The closing slash stops the root /data/res from matching /data/resources/a.png. The first
    // search path that matches decides the name, and a path under none of them is returned in
    // full.
    const std::string prefix = root.back() == '/' ? root : root + "/";
    if (path.compare(0, prefix.size(), prefix) == 0) return path.substr(prefix.size());
  }
  return path;
}

// Nodes that are neither image views nor sprites give an empty string.
std::string textureOf(const engine::Node& node) {
  if (const auto* image = dynamic_cast<const engine::ui::ImageView*>(&node))
    return image->getFileName();
  // A sprite on a shared texture page names its own picture, not the page.
  if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node))
    return resourceName(sprite->getTexturePath());
  return {};
}

// One node of the flattened tree. visible already includes the ancestors' state, and parentId
// stays -1 for a root.
struct Entry {
  const engine::Node* node;
  const engine::Node* parent;
  bool visible;
  int parentId = -1;
};

std::vector<const engine::Node*> childrenInDrawOrder(const engine::Node& node) {
  std::vector<const engine::Node*> children(node.getChildren().begin(), node.getChildren().end());
  // The order visit() sorts them into; sorting a copy leaves the node untouched.
  std::stable_sort(children.begin(), children.end(),
                   [](const engine::Node* a, const engine::Node* b) {
                     if (a->getLocalZOrder() != b->getLocalZOrder())
                       return a->getLocalZOrder() < b->getLocalZOrder();
                     // Siblings with equal z keep the order in which they were added.
                     return a->getOrderOfArrival() < b->getOrderOfArrival();
                   });
  return children;
}

// Children with negative z, then the node, then the others: the order in which they draw.
// A child drawn before its parent names the parent's id, which comes later in the list.
void collect(const engine::Node& node, const engine::Node* parent, bool parentVisible,
             std::vector<Entry>& entries) {
  // Hiding a node marks its whole subtree as hidden, yet the nodes are still listed.
  const bool visible = parentVisible && node.isVisible();
  const std::vector<const engine::Node*> children = childrenInDrawOrder(node);
  std::size_t i = 0;
  // Stops at the first child with z of 0 or more, and the loop after the node goes on from the
  // same index. For a childless trio with z -1, 0 and 2, the list reads: the -1 child, the node,
  // the 0 child, the 2 child.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    collect(*children[i], &node, visible, entries);
  entries.push_back({&node, parent, visible});
  for (; i < children.size(); ++i) collect(*children[i], &node, visible, entries);
}

// Parent ids need a second pass, because a child with negative z is listed before its parent,
// whose position is not known until collection ends. The ids are list positions, which toJSON()
// relies on when it numbers the nodes.
std::vector<Entry> entriesOf(const engine::Node* scene, const engine::Node* overlay) {
  std::vector<Entry> entries;
  if (scene) collect(*scene, nullptr, true, entries);
  if (overlay) collect(*overlay, nullptr, true, entries);
  std::unordered_map<const engine::Node*, int> ids;
  for (std::size_t i = 0; i < entries.size(); ++i)
    ids.emplace(entries[i].node, static_cast<int>(i));
  // at() finds each parent, since collect() adds an entry for every node it passes down as one.
  for (Entry& entry : entries)
    if (entry.parent) entry.parentId = ids.at(entry.parent);
  return entries;
}

void writeNode(Writer& out, int id, const Entry& entry, const engine::GLView& view) {
  const engine::Node& node = *entry.node;
  out.StartObject();
  out.Key("id");
  out.Int(id);
  out.Key("parent");
  out.Int(entry.parentId);
  out.Key("type");
  writeString(out, SceneDump::typeName(node));
  out.Key("name");
  writeString(out, node.getName());
  out.Key("tag");
  out.Int(node.getTag());
  out.Key("visible");
  out.Bool(entry.visible);

  // Design points (y up) to window pixels (y down), as GLView::convertWindowToDesign inverts.
  const engine::Size& content = node.getContentSize();
  // The transform is applied to the whole rectangle, so a rotated node gets the upright box that
  // encloses it.
  const engine::Rect world =
      node.getNodeToWorldTransform().apply(engine::Rect{0.f, 0.f, content.width, content.height});
  const engine::Rect& port = view.getViewPortRect();
  const double left = port.origin.x + world.getMinX() * view.getScaleX();
  const double right = port.origin.x + world.getMaxX() * view.getScaleX();
  const double frameHeight = view.getFrameSize().height;
  // The flip makes the world's upper edge the smaller window y. With a frame height of 800, a port
  // origin of 0 and a scale of 0.5, world y from 100 to 300 gives a top of 650 and a bottom of
  // 750.
  const double top = frameHeight - (port.origin.y + world.getMaxY() * view.getScaleY());
  const double bottom = frameHeight - (port.origin.y + world.getMinY() * view.getScaleY());
  out.Key("box");
  out.StartArray();
  out.Double(rounded(left));
  out.Double(rounded(top));
  // Sizes come from the unrounded edges, so rounding errors of two edges do not add up.
  out.Double(rounded(right - left));
  out.Double(rounded(bottom - top));
  out.EndArray();

  out.Key("texture");
  writeString(out, textureOf(node));
  out.Key("text");
  writeString(out, node.getDumpText());
  engine::ValueMap info;
  node.addDumpInfo(info);
  out.Key("info");
  writeValue(out, engine::Value(std::move(info)));
  out.EndObject();
}

}  // namespace

std::string SceneDump::typeName(const engine::Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter. If it fails, the
  // mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // engine::ui::Button -> Button; a template's arguments keep their own qualifiers.
  const std::size_t open = name.find('<');
  // Searching backwards from the first '<' ignores any "::" inside template arguments:
  // a::Box<b::Node> becomes Box<b::Node>. Without a '<', open is npos and the whole name is
  // searched.
  const std::size_t colons = name.rfind("::", open);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

std::string SceneDump::toJSON(int frame, engine::Scene* scene, const engine::GLView& view,
                              engine::Node* overlay, const engine::FrameStats* frameStats) {
  rapidjson::StringBuffer buffer;
  Writer out(buffer);
  bool transition = false;
  if (auto* running = dynamic_cast<engine::TransitionScene*>(scene)) {
    transition = true;
    // From here on scene means the incoming scene, so the name and the nodes below both describe
    // it and not the transition.
    scene = running->getInScene();
  }
  out.StartObject();
  out.Key("frame");
  out.Int(frame);
  out.Key("scene");
  // An unnamed scene is given by its class name. A null scene gives an empty name, and the node
  // list then holds just the overlay's nodes, if there are any.
  writeString(out, !scene                      ? std::string()
                   : !scene->getName().empty() ? scene->getName()
                                               : typeName(*scene));
  out.Key("transition");
  out.Bool(transition);
  out.Key("window");
  out.StartArray();
  out.Double(rounded(view.getFrameSize().width));
  out.Double(rounded(view.getFrameSize().height));
  out.EndArray();
  // Without frame statistics the "render" key is left out altogether, not written as zeros.
  if (frameStats) {
    out.Key("render");
    out.StartObject();
    out.Key("drawCalls");
    out.Uint(frameStats->drawCalls);
    out.Key("filledScreens");
    out.Double(rounded(frameStats->overdraw()));
    out.Key("textureMB");
    // Megabytes of a million bytes: 11,800,000 bytes are written as 11.8.
    out.Double(rounded(static_cast<double>(frameStats->textureBytes) / 1e6));
    out.EndObject();
  }
  out.Key("nodes");
  out.StartArray();
  const std::vector<Entry> entries = entriesOf(scene, overlay);
  for (std::size_t i = 0; i < entries.size(); ++i)
    writeNode(out, static_cast<int>(i), entries[i], view);
  out.EndArray();
  out.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool SceneDump::write(const std::string& path, int frame, engine::Scene* scene,
                      const engine::GLView& view, engine::Node* overlay,
                      const engine::FrameStats* frameStats) {
  const std::string text = toJSON(frame, scene, view, overlay, frameStats);
  // Beside the target, then renamed over it: the rename is atomic on one file system.
  const std::string partial = path + ".partial";
  {
    // The inner block closes the stream before the rename, so the file is complete when it takes
    // its final name.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Buffered output may fail as late as the flush, so the stream is tested after it. A failure
    // removes the partial file and leaves an earlier dump at the path as it was.
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    // Reusing ec is harmless because the result is already settled as false.
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace tessaroam
