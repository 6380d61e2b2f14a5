/*
 * Turns a renderer's callbacks for one frame into a list of ops in call order, with draws,
 * programs, vertices and indices kept in side arrays that are referred to by index. Recording
 * starts at frameBegan, which empties everything first, and isReplayable needs frameEnded as well.
 * The arrays grow by appending, so an index handed out stays right until the next clear.
 * countFilledPixels later walks the same list without touching GL, rebuilding viewport, scissor
 * and colour mask as it goes.
 */
#include "bench/replay/FrameCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace bench {

namespace {

struct Point {
  double x, y;
};

// The area of a triangle's part inside a rectangle (Sutherland-Hodgman, one edge at a time).
double clippedArea(const Point (&triangle)[3], double x0, double y0, double x1, double y1) {
  std::vector<Point> poly(std::begin(triangle), std::end(triangle)), out;
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    // Signed distance to the current edge, positive or zero on the inner side, so a point lying on
    // the edge is kept.
    const auto inside = [&](const Point& p) {
      switch (edge) {
        case 0:
          return p.x - x0;
        case 1:
          return x1 - p.x;
        case 2:
          return p.y - y0;
        default:
          return y1 - p.y;
      }
    };
    out.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const Point& p = poly[i];
      const Point& q = poly[(i + 1) % poly.size()];
      const double vp = inside(p), vq = inside(q);
      if (vp >= 0.0) out.push_back(p);
      // The side from p to q crosses the line. One value is negative and the other is not, so the
      // divisor cannot be zero. With x1 = 2, p.x = 0 and q.x = 4 the values are 2 and -2, t is 0.5
      // and the new point lies at x = 2.
      if ((vp >= 0.0) != (vq >= 0.0)) {
        const double t = vp / (vp - vq);
        out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    poly.swap(out);
  }
  // Shoelace sum: twice the signed area. Its sign follows the winding, which fabs drops, so
  // mirrored projections count the same; a polygon clipped away entirely gives 0.
  double twice = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& p = poly[i];
    const Point& q = poly[(i + 1) % poly.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) / 2.0;
}

}  // namespace

void FrameCapture::clear() {
  ops_.clear();
  draws_.clear();
  programs_.clear();
  programSources_.clear();
  vertices_.clear();
  indices_.clear();
  viewport_ = {};
  customCommands_ = 0;
  began_ = ended_ = false;
}

// Finds the program by address, or appends its sources. programSources_ and programs_ grow
// together, so a position in one is valid in the other, and a program used by many draws is copied
// once per frame.
std::size_t FrameCapture::programIndex(const engine::GLProgram* program) {
  const auto it = std::find(programSources_.begin(), programSources_.end(), program);
  if (it != programSources_.end()) return static_cast<std::size_t>(it - programSources_.begin());
  programSources_.push_back(program);
  programs_.push_back({program->getVertexSource(), program->getFragmentSource()});
  return programs_.size() - 1;
}

void FrameCapture::frameBegan(const engine::Rect& viewport) {
  // A recorder left on records only the latest frame.
  clear();
  began_ = true;
  viewport_ = viewport;
  Op op;
  op.kind = Op::Kind::BEGIN;
  op.rect = viewport;
  ops_.push_back(op);
}

void FrameCapture::colorCleared(const engine::Color4F& color) {
  Op op;
  op.kind = Op::Kind::CLEAR;
  op.color = color;
  ops_.push_back(op);
}

void FrameCapture::viewportSet(const engine::Rect& pixels) {
  Op op;
  op.kind = Op::Kind::VIEWPORT;
  op.rect = pixels;
  ops_.push_back(op);
}

void FrameCapture::targetBound(std::uint32_t framebuffer, bool cleared,
                               const engine::Color4F& clear) {
  Op op;
  op.kind = Op::Kind::TARGET;
  op.framebuffer = framebuffer;
  op.flag = cleared;
  op.color = clear;
  ops_.push_back(op);
}

void FrameCapture::scissorSet(bool enabled, int x, int y, int width, int height) {
  Op op;
  op.kind = Op::Kind::SCISSOR;
  op.flag = enabled;
  op.box[0] = x, op.box[1] = y, op.box[2] = width, op.box[3] = height;
  ops_.push_back(op);
}

void FrameCapture::stencilSet(const Stencil& stencil) {
  Op op;
  op.kind = Op::Kind::STENCIL;
  op.stencil = stencil;
  ops_.push_back(op);
}

void FrameCapture::drawn(const Draw& draw) {
  // A draw without a program, vertices or indices leaves no trace, neither a call nor an op.
  if (!draw.program || !draw.vertices || !draw.indices) return;
  DrawCall call;
  call.program = programIndex(draw.program);
  if (draw.programState) {
    for (const auto& u : draw.programState->getUniforms()) {
      Uniform value;
      value.name = u.name;
      value.type = u.type;
      std::copy(std::begin(u.values), std::end(u.values), std::begin(value.values));
      value.intValue = u.intValue;
      value.texture = u.texture ? u.texture->getName() : 0;
      value.unit = u.textureUnit;
      call.uniforms.push_back(std::move(value));
    }
  }
  if (draw.projection) std::memcpy(call.projection, draw.projection, sizeof(call.projection));
  call.texture = draw.texture;
  call.blend = draw.blend;
  // Offsets are taken before the append. If the first draw had 4 vertices and 6 indices, the
  // second starts at 4 and 6; its indices still count from its own first vertex.
  call.firstVertex = vertices_.size();
  call.vertexCount = draw.vertexCount;
  call.firstIndex = indices_.size();
  call.indexCount = draw.indexCount;
  vertices_.insert(vertices_.end(), draw.vertices, draw.vertices + draw.vertexCount);
  indices_.insert(indices_.end(), draw.indices, draw.indices + draw.indexCount);
  Op op;
  op.kind = Op::Kind::DRAW;
  op.draw = draws_.size();
  draws_.push_back(std::move(call));
  ops_.push_back(op);
}

double FrameCapture::countFilledPixels() const {
  engine::Rect viewport;
  bool scissorOn = false, colorWrite = true;
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  double filled = 0.0;
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Op::Kind::VIEWPORT:
        viewport = op.rect;
        break;
      case Op::Kind::SCISSOR:
        scissorOn = op.flag;
        for (int i = 0; i < 4; ++i) box[i] = op.box[i];
        break;
      case Op::Kind::STENCIL:
        colorWrite = op.stencil.colorWrite;
        break;
      case Op::Kind::DRAW: {
        if (!colorWrite) break;
        const DrawCall& d = draws_[op.draw];
        const float* m = d.projection;
        double x0 = viewport.getMinX(), y0 = viewport.getMinY();
        double x1 = viewport.getMaxX(), y1 = viewport.getMaxY();
        if (scissorOn) {
          x0 = std::max(x0, box[0]), y0 = std::max(y0, box[1]);
          x1 = std::min(x1, box[0] + box[2]), y1 = std::min(y1, box[1] + box[3]);
        }
        if (x1 <= x0 || y1 <= y0) break;
        // Column-major matrix applied to x and y, then -1..1 stretched over the viewport: ndcX 0
        // in an 800-wide viewport at 0 gives 400. w is left out, so it must stay 1 for the result
        // to hold.
        const auto toPixels = [&](const engine::Vertex& v) {
          const double ndcX = m[0] * v.x + m[4] * v.y + m[12];
          const double ndcY = m[1] * v.x + m[5] * v.y + m[13];
          return Point{viewport.getMinX() + (ndcX + 1.0) * 0.5 * viewport.size.width,
                       viewport.getMinY() + (ndcY + 1.0) * 0.5 * viewport.size.height};
        };
        // Indices left over after the last full triangle are ignored: 7 indices give two
        // triangles.
        for (std::size_t i = 0; i + 2 < d.indexCount; i += 3) {
          const Point triangle[3] = {
              toPixels(vertices_[d.firstVertex + indices_[d.firstIndex + i]]),
              toPixels(vertices_[d.firstVertex + indices_[d.firstIndex + i + 1]]),
              toPixels(vertices_[d.firstVertex + indices_[d.firstIndex + i + 2]])};
          filled += clippedArea(triangle, x0, y0, x1, y1);
        }
        break;
      }
      default:
        break;
    }
  }
  return filled;
}

void FrameCapture::customCommandRun() {
  ++customCommands_;
  Op op;
  op.kind = Op::Kind::CUSTOM;
  ops_.push_back(op);
}

void FrameCapture::frameEnded() {
  ended_ = true;
  Op op;
  op.kind = Op::Kind::END;
  ops_.push_back(op);
}

}  // namespace bench
