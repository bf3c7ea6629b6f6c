// Private to the render folder: how a texture hands its GPU copy back to the renderer that made it.
#pragma once

namespace eng {

class Texture;

namespace detail {

/// Frees the GPU copy `handle` of `texture` made by the renderer `owner` and makes that renderer
/// forget the texture. Does nothing when `owner` is no longer alive (it freed its copies on the way out).
void releaseGpuCopy(Texture* texture, void* handle, void* owner);

} // namespace detail
} // namespace eng
