/*
 * Turns the tool's command line into one rendered picture and an exit status. Arguments are
 * checked first, then the resource root is set, because both the layout and the backdrop are
 * looked up under it. The layout file becomes a widget tree, the design size and pixel size are
 * settled, and renderLayoutPicture draws backdrop and tree off-screen and saves the result. Each
 * failure writes one message to the error stream and returns at once, so no picture is drawn after
 * a bad argument.
 */
#include "widget/LayoutPreview.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AppInfo.h"
#include "base/ArgParse.h"
#include "platform/FileUtils.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "widget/LayoutReader.h"
#include "widget/Widget.h"

namespace eng {

namespace {

// Keep a preview within what a picture viewer opens comfortably.
constexpr int kMaxPixels = 8192;

const char* kUsage = "usage: layoutpreview [--resources DIR] FILE OUT.png [--size WxH] [--backdrop PICTURE]";

// A FILE typed as a path on disk (tab completion gives "Resources/UI/x.ExportJson") becomes its name
// under the resource root; anything else is taken as a resource name already.
std::string resourceNameOf(const std::string& file, const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made absolute and canonical before they are compared, so
    // "./Resources/UI/x.ExportJson" and a root of "Resources" still give "UI/x.ExportJson". The
    // error_code overloads report trouble without throwing. A relative path that starts with ".."
    // lies outside the root, and an empty one means the two share no common base; both return the
    // name as typed.
    if (root.empty() || !fs::is_regular_file(file, ec)) return file;
    const fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
    const fs::path rel = full.lexically_relative(base);
    if (rel.empty() || rel.begin()->string() == "..") return file;
    return rel.generic_string();
}

// The backdrop as a resource name, else as a picture file on disk; null when neither reads.
Texture* loadBackdrop(const std::string& picture) {
    // A path on disk is not a safe resource name; asking the resources about it would only warn.
    if (FileUtils::isSafeRelativePath(picture) && FileUtils::getInstance().isFileExist(picture)) {
        Texture* t = TextureCache::getInstance().addImage(picture);
        // The cache answers a picture it cannot read with the shared placeholder, so that pointer
        // has to be turned into null for the caller to report the failure.
        return t == Texture::getPlaceholder() ? nullptr : t;
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(picture, ec)) return Texture::createFromFile(picture);
    return nullptr;
}

} // namespace

bool renderLayoutPicture(Widget* root, Texture* backdrop, float designWidth, float designHeight, int width,
                         int height, const std::string& outPath) {
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(width, height);
    if (!renderer || designWidth <= 0.f || designHeight <= 0.f) return false;
    // Each axis gets its own scale: a 960 x 640 design drawn into 480 x 320 pixels scales by 0.5
    // both ways, while 960 x 960 pixels would scale by 1 and 1.5 and stretch the picture. The size
    // check above has to come first, as these divisions need sizes above 0.
    renderer->setViewTransform(
        Renderer::makeViewTransform(float(height), float(width) / designWidth, float(height) / designHeight));
    renderer->beginFrame(Color4B(0, 0, 0, 0));
    if (backdrop) {
        const Size px = backdrop->getContentSize();
        const Vec2 corners[4] = {Vec2(0.f, 0.f), Vec2(designWidth, 0.f), Vec2(designWidth, designHeight),
                                 Vec2(0.f, designHeight)};
        renderer->drawTexturedQuad(backdrop, Rect(0.f, 0.f, px.width, px.height), corners,
                                   Color4B(255, 255, 255, 255));
    }
    // Drawn after the backdrop so that the widgets lie on top of it.
    root->visit(*renderer, AffineTransform::identity(), 1.f);
    renderer->endFrame();
    return renderer->saveScreenshot(outPath);
}

int runLayoutPreview(const std::vector<std::string>& args, std::ostream& err) {
    std::string resources;
    std::string backdropName;
    std::vector<std::string> positional;
    int width = 0;
    int height = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--resources" && hasValue) {
            resources = args[++i];
        } else if (a == "--backdrop" && hasValue) {
            backdropName = args[++i];
        } else if (a == "--size" && hasValue) {
            if (!parseSizeArg(args[++i], width, height)) {
                err << "layoutpreview: --size wants WxH in pixels, not \"" << args[i] << "\"\n";
                return kLayoutPreviewBadArguments;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            // An option that needs a value but stands last also ends here, because the branches
            // above require hasValue. A lone "-" is one character long and counts as a positional
            // argument.
            err << "layoutpreview: unknown or incomplete option \"" << a << "\"\n" << kUsage << "\n";
            return kLayoutPreviewBadArguments;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        err << kUsage << "\n";
        return kLayoutPreviewBadArguments;
    }
    const std::string& out = positional[1];

    FileUtils& files = FileUtils::getInstance();
    if (!resources.empty() && !files.setResourceRoot(resources)) {
        err << "layoutpreview: resource folder \"" << resources << "\" is not a folder\n";
        return kLayoutPreviewBadArguments;
    }
    const std::string file = resourceNameOf(positional[0], files.getResourceRoot());
    // The RefPtr holds a reference to the tree until the function returns, so it outlives the
    // drawing.
    RefPtr<Widget> root(LayoutReader::getInstance().widgetFromJsonFile(file));
    if (!root) {
        err << "layoutpreview: \"" << file << "\" is not a readable layout file (see the warning above)\n";
        return kLayoutPreviewBadArguments;
    }
    Texture* backdrop = nullptr;
    if (!backdropName.empty()) {
        backdrop = loadBackdrop(backdropName);
        if (!backdrop) {
            err << "layoutpreview: backdrop \"" << backdropName << "\" is not a readable picture\n";
            return kLayoutPreviewBadArguments;
        }
    }
    // A root without a size of its own fills the program's design screen.
    const Size box = root->getSize();
    const Size screen = getAppInfo().designSize;
    // Each side falls back by itself: a root of 300 x 0 on a 960 x 640 design screen is drawn as
    // 300 x 640.
    const float designW = box.width > 0.f ? box.width : screen.width;
    const float designH = box.height > 0.f ? box.height : screen.height;
    if (!(designW > 0.f) || !(designH > 0.f)) {
        err << "layoutpreview: \"" << file << "\" has no size of its own and no design screen is known\n";
        return kLayoutPreviewBadArguments;
    }
    // Width is still 0 when no --size was given; one pixel per design unit is used then, rounded
    // to the nearest whole pixel.
    if (width == 0) {
        width = int(std::lround(designW));
        height = int(std::lround(designH));
    }
    if (width > kMaxPixels || height > kMaxPixels) {
        err << "layoutpreview: a picture of " << width << " x " << height << " pixels is too large\n";
        return kLayoutPreviewBadArguments;
    }
    if (!renderLayoutPicture(root.get(), backdrop, designW, designH, width, height, out)) {
        err << "layoutpreview: cannot write \"" << out << "\"\n";
        return kLayoutPreviewWriteFailed;
    }
    return kLayoutPreviewOk;
}

} // namespace eng
