#pragma once
// The cover a modal window lays over the whole canvas: an image that nobody sees but that takes the
// pointer, added as the window's first child, so that while the window shows only its own buttons
// (drawn after the cover) can be pressed, wherever the window's card ends.

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

engine::Image& AddModalCover(engine::Node& window);

}  // namespace game
