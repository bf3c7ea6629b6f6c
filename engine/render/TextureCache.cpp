// Pictures by relative resource name. Missing pictures are drawn as the placeholder and never cached,
// so a file that appears later (a new asset, a test fixture) is picked up on the next request.
#include "render/TextureCache.h"

#include <SDL_image.h>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/Texture.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& relativePath) {
    auto found = textures_.find(relativePath);
    if (found != textures_.end()) return found->second;

    const std::string warnKey = "texture:" + relativePath;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(relativePath);
    if (fullPath.empty()) {
        // An unsafe name has had its warning from FileUtils already.
        if (FileUtils::isSafeRelativePath(relativePath))
            logWarningOnce(warnKey, "picture \"%s\" not found; drawing the placeholder",
                           relativePath.c_str());
        return Texture::getPlaceholder();
    }
    Texture* texture = Texture::createFromFile(fullPath);
    if (!texture) {
        logWarningOnce(warnKey, "picture \"%s\" cannot be read (%s); drawing the placeholder",
                       relativePath.c_str(), IMG_GetError());
        return Texture::getPlaceholder();
    }
    texture->setKey(relativePath);
    texture->retain();
    textures_.emplace(relativePath, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& relativePath) const {
    auto found = textures_.find(relativePath);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeAllTextures() {
    // Swap first: releasing a texture must never find the map half torn down.
    std::map<std::string, Texture*> dropped;
    dropped.swap(textures_);
    for (auto& entry : dropped) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One reference left is the cache's own. A picture loaded this frame still carries the release
        // pool's reference, so it stays until whoever asked for it had the chance to retain it.
        if (it->second->getReferenceCount() == 1) {
            Texture* texture = it->second;
            it = textures_.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

} // namespace eng
