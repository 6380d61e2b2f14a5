#pragma once

#include <string>

namespace engine {
struct FrameStats;
class GLView;
class Node;
class Scene;
}  // namespace engine

namespace tessaroam {

// The running scene as a scripted session's `dump` writes it: one JSON object
//
//   {"frame": N, "scene": "MainScene", "transition": false, "window": [w, h], "nodes": [...]}
//
// with one entry per node in draw order (children with negative z, the node, the others):
//
//   {"id": 3, "parent": 0, "type": "QXButton", "name": "", "tag": -1, "visible": true,
//    "box": [x, y, w, h], "texture": "images/main/main_btn_easy.png", "text": "", "info": {}}
//
// "type" is the node's class without namespaces; "visible" is false when the node or an
// ancestor is hidden; "box" is the axis-aligned bounds of the node's content rectangle after
// its whole transform, in window pixels from the window's top-left (so its centre is where a
// tap on the node lands); "texture" is the picture a sprite or image view shows, relative to the
// resource folder it came from; "text" a label's or button's caption; "info" the node's own facts
// (Node::addDumpInfo). While a transition runs, the dump shows the incoming scene. The
// director's overlay, when there is one, draws last and so comes last. Given the renderer's
// counts of the frame just drawn, the dump adds them:
//
//   "render": {"drawCalls": 9, "filledScreens": 2.31, "textureMB": 11.8}
//
// (draw calls of the frame, the pixels it filled in screens' worth, the texture memory live).
class SceneDump {
 public:
  // `overlay`: what the director draws above the scene (a full-screen advert); its nodes
  // follow the scene's, under a second root (parent -1).
  static std::string toJSON(int frame, engine::Scene* scene, const engine::GLView& view,
                            engine::Node* overlay = nullptr,
                            const engine::FrameStats* frameStats = nullptr);
  // Written whole or not at all (a reader polling for the file never sees half of it).
  static bool write(const std::string& path, int frame, engine::Scene* scene,
                    const engine::GLView& view, engine::Node* overlay = nullptr,
                    const engine::FrameStats* frameStats = nullptr);
  // The class name of a node, demangled, without namespaces.
  static std::string typeName(const engine::Node& node);
};

}  // namespace tessaroam
