// Pictures by relative resource name, loaded once and shared.
#pragma once

#include <map>
#include <string>

namespace eng {

class Texture;

class TextureCache {
public:
    /// The process-wide cache.
    static TextureCache& getInstance();
    /// The texture for a relative resource name, loaded on first use and held by the cache. A missing or
    /// unreadable picture gives the shared placeholder texture (not cached under the name) and logs one
    /// warning naming the file.
    Texture* addImage(const std::string& relativePath);
    /// The cached texture for a name, or null.
    Texture* getTextureForKey(const std::string& relativePath) const;
    /// Drops every cached texture (textures still in use stay alive through their users).
    void removeAllTextures();
    /// Drops the cached textures that nothing else holds.
    void removeUnusedTextures();
    /// Drops one texture from the cache (its users keep it alive); unknown textures are ignored.
    void removeTexture(Texture* texture);
    /// Number of cached textures.
    size_t getCachedCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    std::map<std::string, Texture*> textures_;
};

} // namespace eng
