#include "examples/cube/scene.h"

#include "platform/graphics/graphics_library.h"
#include "pro/pro.h"

namespace {

// The floor: 8 x 8 squares of 40 pixels on height 0, from the picture plane 320 deep.
constexpr int kSquares = 8, kSquare = 40;
// The cube: its centre and half its edge, in world coordinates.
const punto kCentre(160, 160, 45);
constexpr double kHalf = 40;
// The eye stands in the middle, this high above the scene's bottom row.
constexpr int16_t kEyeHeight = 180;

void show_line(prospettiva& view, const punto& a, const punto& b, int16_t color) {
  linea l(a, b);
  l.color = color;
  view.show(l);
}

void draw_floor(prospettiva& view) {
  for (int i = 0; i <= kSquares; ++i) {
    const double at = kSquare * i, end = kSquare * kSquares;
    const auto color = int16_t(8 + 2 * i);  // greys, lighter toward the back
    show_line(view, punto(0, at, 0), punto(end, at, 0), color);
    show_line(view, punto(at, 0, 0), punto(at, end, 0), color);
  }
}

void draw_cube(prospettiva& view, const View& v) {
  // Corner k has bit 0 for x, bit 1 for y, bit 2 for h: -kHalf or +kHalf about the centre.
  punto corner[8] = {kCentre, kCentre, kCentre, kCentre, kCentre, kCentre, kCentre, kCentre};
  for (int k = 0; k < 8; ++k) {
    corner[k].x += (k & 1) ? kHalf : -kHalf;
    corner[k].y += (k & 2) ? kHalf : -kHalf;
    corner[k].h += (k & 4) ? kHalf : -kHalf;
    corner[k].rotax3D(kCentre, v.turn_xy, 0, v.turn_yh);
  }
  // The bottom face, the top face and the four upright edges, each in a colour of its own.
  constexpr int16_t kBottom = 44, kTop = 140, kUpright = 236;
  constexpr int kFace[4] = {0, 1, 3, 2};  // around a face
  for (int i = 0; i < 4; ++i) {
    const int a = kFace[i], b = kFace[(i + 1) % 4];
    show_line(view, corner[a], corner[b], kBottom);
    show_line(view, corner[a + 4], corner[b + 4], kTop);
    show_line(view, corner[a], corner[a + 4], kUpright);
  }
}

}  // namespace

void draw_scene(const View& v) {
  platform::setfillstyle(platform::kSolidFill, 0);
  platform::bar(0, 0, 319, kSceneBottom);
  prospettiva view(0, 0, 319, kSceneBottom);
  view.osservatore(160, v.eye_depth, kEyeHeight);
  draw_floor(view);
  draw_cube(view, v);
}
