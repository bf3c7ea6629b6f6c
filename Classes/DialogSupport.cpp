/*
 * Builds the common parts of a dialog: a shade, a stretched background, a layout in its own UI
 * layer, and button wiring. A dialog calls addLayout first, then passes the returned layer to
 * find, bind and placeForNativeAd, which accept null, so a layout that failed to load needs no
 * check before each call. Touches that reach a bound listener can go through releasedButton, which
 * does the press scaling and passes on just the release.
 */
#include "DialogSupport.h"

#include "BoardConstants.h"
#include "OpJni.h"

namespace dialog {

eng::LayerColor* addShade(eng::Node* parent, uint8_t opacity) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* shade =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, opacity), visible.width, visible.height);
    if (shade && parent) parent->addChild(shade);
    return shade;
}

eng::Sprite* screenBackground(const std::string& file) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Sprite* background = eng::Sprite::create(file);
    background->setPosition(visible.width / 2.f, visible.height / 2.f);
    const eng::Size texture = background->getContentSize();
    // A picture without a size would make these divisions by zero, so it keeps its own scale. Each
    // axis scales by itself: a 400 x 800 picture on an 800 x 1200 area gets 2 and 1.5.
    if (texture.width > 0.f && texture.height > 0.f)
        background->setScale(visible.width / texture.width, visible.height / texture.height);
    return background;
}

eng::UILayer* addLayout(eng::Node* parent, const std::string& file, int z, int priority) {
    eng::Widget* root = eng::LayoutReader::getInstance().widgetFromJsonFile(file);
    // Both are checked before the UI layer exists, so a failure leaves the parent as it was.
    if (!root || !parent) return nullptr;
    eng::UILayer* ui = eng::UILayer::create();
    if (!ui) return nullptr;
    ui->addWidget(root);
    ui->setTouchPriority(priority);
    parent->addChild(ui, z);
    return ui;
}

eng::Widget* find(eng::UILayer* ui, const std::string& file, const std::string& name) {
    eng::Widget* widget = ui ? ui->getWidgetByName(name) : nullptr;
    if (!widget && ui) eng::logWarning("layout \"%s\" has no widget \"%s\"", file.c_str(), name.c_str());
    return widget;
}

float placeForNativeAd(eng::UILayer* ui, eng::Widget* panel, eng::Widget* holder, eng::Widget* button,
                       float* shift) {
    // The layouts are made for the design height; a shorter screen cuts from both ends.
    // Room kept below the dialog when no native ad takes the place, design units.
    constexpr float kPanelMargin = 30.f;
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    // Half of the height the screen lacks is cut from the bottom. With a design height of 1280, a
    // screen of 1000 and a panel at 640, d is 640 - 140 = 500.
    const float d = (panel ? panel->getPositionY() : 0.f) - (board::kDesignHeight - visibleHeight) / 2.f;
    if (shift) *shift = 0.f;
    if (OpJni::isNativeAdsAvailable()) {
        const float panelScale = panel ? panel->getScaleY() : 1.f;
        const float holderY = holder ? holder->getPositionY() : 0.f;
        const float holderScale = holder ? holder->getScaleY() : 1.f;
        const float height = button ? button->getContentSize().height : 0.f;
        OpJni::showNativeAdByPostion((d + holderY * panelScale - height * holderScale * 0.5f) /
                                     visibleHeight);
    } else if (ui) {
        // Moving the layer by this leaves the panel 30 above the middle of the screen: with d =
        // 500 on a height of 1000, down is -30 and the layer rises by 30. The returned d is the
        // height before this move.
        const float down = d - visibleHeight / 2.f - kPanelMargin;
        ui->setPositionY(ui->getPositionY() - down);
        if (shift) *shift = down;
    }
    return d;
}

eng::Widget* bind(eng::UILayer* ui, const std::string& file, const std::string& name, int tag,
                  const eng::TouchEventListener& listener) {
    eng::Widget* widget = find(ui, file, name);
    if (widget) {
        widget->setTag(tag);
        widget->addTouchEventListener(listener);
    }
    return widget;
}

eng::Widget* releasedButton(eng::Ref* sender, eng::TouchEventType type, float down, float up, float seconds) {
    auto* button = dynamic_cast<eng::Widget*>(sender);
    if (!button) return nullptr;
    if (type == eng::TouchEventType::BEGAN || type == eng::TouchEventType::CANCELED) {
        pressFeedback(button, type, down, up, seconds);
        return nullptr;
    }
    // The release answers the button without scaling it back, so a caller that keeps its dialog
    // open runs pressFeedback for ENDED itself.
    return type == eng::TouchEventType::ENDED ? button : nullptr;
}

void setLabel(eng::Widget* label, const std::string& text) {
    if (auto* atlas = dynamic_cast<eng::AtlasLabel*>(label))
        atlas->setStringValue(text);
    else if (auto* words = dynamic_cast<eng::TextLabel*>(label))
        words->setText(text);
}

void pressFeedback(eng::Widget* button, eng::TouchEventType type, float down, float up, float seconds) {
    if (!button) return;
    if (type == eng::TouchEventType::BEGAN)
        button->runAction(eng::ScaleTo::create(seconds, down));
    else if (type == eng::TouchEventType::ENDED || type == eng::TouchEventType::CANCELED)
        button->runAction(eng::ScaleTo::create(seconds, up));
}

} // namespace dialog
