#include "DialogSupport.h"

namespace dialog {

eng::LayerColor* addShade(eng::Node* parent, uint8_t opacity) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::LayerColor* shade = eng::LayerColor::create(eng::Color4B(0, 0, 0, opacity), visible.width, visible.height);
    if (shade && parent) parent->addChild(shade);
    return shade;
}

eng::UILayer* addLayout(eng::Node* parent, const std::string& file, int z, int priority) {
    eng::Widget* root = eng::LayoutReader::getInstance().widgetFromJsonFile(file);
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

void pressFeedback(eng::Widget* button, eng::TouchEventType type, float down, float up, float seconds) {
    if (!button) return;
    if (type == eng::TouchEventType::BEGAN)
        button->runAction(eng::ScaleTo::create(seconds, down));
    else if (type == eng::TouchEventType::ENDED || type == eng::TouchEventType::CANCELED)
        button->runAction(eng::ScaleTo::create(seconds, up));
}

} // namespace dialog
