#include "widget/LayoutAnimation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "action/Action.h"
#include "action/ActionManager.h"
#include "app/Director.h"
#include "base/Log.h"
#include "widget/Widget.h"

namespace eng {

namespace {

// Every live animation, so that a widget going away can be forgotten by all that point at it. Never
// deleted: widgets may still be deleted during the process's static clean-up.
std::set<LayoutAnimation*>& liveAnimations() {
    static auto* animations = new std::set<LayoutAnimation*>;
    return *animations;
}

ActionManagerEx*& managerInstance() {
    static ActionManagerEx* instance = nullptr;
    return instance;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The key frames around `frame` that set a value, as (before, after, weight of after); null when no key
// frame sets it. Before the first one and after the last one the value holds.
template <class Has>
bool bracket(const std::vector<LayoutKeyframe>& keys, int frame, Has has, const LayoutKeyframe*& a,
             const LayoutKeyframe*& b, float& t) {
    a = nullptr;
    b = nullptr;
    for (const LayoutKeyframe& key : keys) {
        if (!has(key)) continue;
        if (key.frame <= frame) {
            a = &key;
        } else {
            b = &key;
            break;
        }
    }
    if (!a && !b) return false;
    if (!a) a = b;
    if (!b) b = a;
    t = b->frame == a->frame ? 0.f : float(frame - a->frame) / float(b->frame - a->frame);
    return true;
}

// Sets every value of a timeline for one frame on its widget.
void applyFrame(const LayoutTimeline& timeline, int frame, Widget* widget) {
    const auto& keys = timeline.keyframes;
    const LayoutKeyframe* a = nullptr;
    const LayoutKeyframe* b = nullptr;
    float t = 0.f;
    if (bracket(
            keys, frame, [](const LayoutKeyframe& k) { return k.position.has_value(); }, a, b, t))
        widget->setPosition(
            Vec2(lerp(a->position->x, b->position->x, t), lerp(a->position->y, b->position->y, t)));
    if (bracket(
            keys, frame, [](const LayoutKeyframe& k) { return k.scale.has_value(); }, a, b, t))
        widget->setScale(lerp(a->scale->x, b->scale->x, t), lerp(a->scale->y, b->scale->y, t));
    if (bracket(
            keys, frame, [](const LayoutKeyframe& k) { return k.rotation.has_value(); }, a, b, t))
        widget->setRotation(lerp(*a->rotation, *b->rotation, t));
    if (bracket(
            keys, frame, [](const LayoutKeyframe& k) { return k.opacity.has_value(); }, a, b, t))
        widget->setOpacity(uint8_t(std::lround(lerp(float(*a->opacity), float(*b->opacity), t))));
    // Visibility does not tween: the latest key frame that sets it wins (the first one before it).
    if (bracket(
            keys, frame, [](const LayoutKeyframe& k) { return k.visible.has_value(); }, a, b, t))
        widget->setVisible(a->frame <= frame ? *a->visible : *b->visible);
}

} // namespace

/// The action that steps one run of a layout animation on its root widget.
class LayoutAnimationAction : public Action {
public:
    static LayoutAnimationAction* create(LayoutAnimation* owner, std::function<void()> onEnd) {
        return autoreleased(new LayoutAnimationAction(owner, std::move(onEnd)));
    }
    ~LayoutAnimationAction() override { detach(); }

    Action* clone() const override { return create(owner_.get(), onEnd_); }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        auto* root = dynamic_cast<Widget*>(target);
        targets_.clear();
        for (const LayoutTimeline& timeline : owner_->data_->timelines) {
            Widget* widget = root ? Helper::seekWidgetByName(root, timeline.widgetName) : nullptr;
            if (widget) targets_.emplace_back(&timeline, RefPtr<Widget>(widget));
        }
        elapsed_ = 0.0;
        done_ = false;
        show(0);
    }

    void step(float dt) override {
        if (done_) return;
        elapsed_ += double(dt);
        const int last = owner_->data_->lastFrame;
        // The small slack keeps float frame times that add up to a hair under a whole frame on that frame.
        const int frame = std::min(last, int(std::floor(elapsed_ * kLayoutAnimationFps + 1e-3)));
        show(frame);
        if (frame < last) return;
        done_ = true;
        // No longer playing before the callback runs, so the callback may play it again or remove the
        // whole layout; the owner stays alive through the call.
        RefPtr<LayoutAnimation> owner = owner_;
        detach();
        std::function<void()> onEnd;
        onEnd.swap(onEnd_);
        if (onEnd) onEnd();
    }

    bool isDone() const override { return done_; }

    void stop() override {
        Action::stop();
        detach();
    }

private:
    LayoutAnimationAction(LayoutAnimation* owner, std::function<void()> onEnd)
        : owner_(owner), onEnd_(std::move(onEnd)) {}

    void show(int frame) {
        owner_->currentFrame_ = frame;
        for (auto& [timeline, widget] : targets_) applyFrame(*timeline, frame, widget.get());
    }

    void detach() {
        if (owner_ && owner_->running_ == this) owner_->running_ = nullptr;
    }

    RefPtr<LayoutAnimation> owner_;
    std::function<void()> onEnd_;
    std::vector<std::pair<const LayoutTimeline*, RefPtr<Widget>>> targets_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

// ----- LayoutAnimation -----

LayoutAnimation* LayoutAnimation::create(std::shared_ptr<const LayoutAnimationData> data, Widget* root) {
    if (!data) return nullptr;
    auto* animation = new LayoutAnimation(std::move(data), root);
    animation->autorelease();
    return animation;
}

LayoutAnimation::LayoutAnimation(std::shared_ptr<const LayoutAnimationData> data, Widget* root)
    : data_(std::move(data)), root_(root) {
    liveAnimations().insert(this);
}

LayoutAnimation::~LayoutAnimation() {
    liveAnimations().erase(this);
}

bool LayoutAnimation::play(std::function<void()> onEnd) {
    if (!root_) return false;
    stop();
    LayoutAnimationAction* action = LayoutAnimationAction::create(this, std::move(onEnd));
    running_ = action;
    root_->runAction(action);
    return true;
}

void LayoutAnimation::stop() {
    if (!running_) return;
    Action* running = running_;
    running_ = nullptr;
    Director::getInstance()->getActionManager()->removeAction(running);
}

// ----- ActionManagerEx -----

ActionManagerEx& ActionManagerEx::getInstance() {
    ActionManagerEx*& instance = managerInstance();
    if (!instance) instance = new ActionManagerEx;
    return *instance;
}

ActionManagerEx* ActionManagerEx::existingInstance() {
    return managerInstance();
}

void ActionManagerEx::destroyInstance() {
    ActionManagerEx*& instance = managerInstance();
    delete instance;
    instance = nullptr;
}

ActionManagerEx::~ActionManagerEx() = default;

std::string ActionManagerEx::keyFor(const std::string& layoutFile) {
    const size_t slash = layoutFile.find_last_of('/');
    return slash == std::string::npos ? layoutFile : layoutFile.substr(slash + 1);
}

LayoutAnimation* ActionManagerEx::getActionByName(const std::string& layoutFile,
                                                  const std::string& name) const {
    auto binding = bindings_.find(keyFor(layoutFile));
    if (binding == bindings_.end()) return nullptr;
    auto found = binding->second.animations.find(name);
    return found == binding->second.animations.end() ? nullptr : found->second.get();
}

LayoutAnimation* ActionManagerEx::playActionByName(const std::string& layoutFile, const std::string& name,
                                                   std::function<void()> onEnd) {
    const std::string key = keyFor(layoutFile);
    auto binding = bindings_.find(key);
    if (binding == bindings_.end()) {
        logWarning("layout animation \"%s\": no layout \"%s\" has been loaded", name.c_str(), key.c_str());
        return nullptr;
    }
    LayoutAnimation* animation = getActionByName(key, name);
    if (!animation) {
        logWarning("layout \"%s\" has no animation \"%s\"", key.c_str(), name.c_str());
        return nullptr;
    }
    // Kept alive through play: a callback of a run it stops cannot drop it.
    RefPtr<LayoutAnimation> keep(animation);
    if (!animation->play(std::move(onEnd))) {
        logWarning("layout animation \"%s\" of \"%s\": the layout's widgets are gone", name.c_str(),
                   key.c_str());
        return nullptr;
    }
    return animation;
}

void ActionManagerEx::stopActionByName(const std::string& layoutFile, const std::string& name) {
    if (LayoutAnimation* animation = getActionByName(layoutFile, name)) animation->stop();
}

void ActionManagerEx::bindLayout(const std::string& layoutFile, Widget* root,
                                 const std::vector<std::shared_ptr<const LayoutAnimationData>>& animations) {
    Binding binding;
    binding.root = root;
    for (const auto& data : animations)
        if (data) binding.animations[data->name] = LayoutAnimation::create(data, root);
    // A run still playing on an earlier tree of this file carries on: its action holds its animation.
    bindings_[keyFor(layoutFile)] = std::move(binding);
}

void ActionManagerEx::forgetRoot(const Widget* root) {
    if (!root) return;
    for (LayoutAnimation* animation : liveAnimations())
        if (animation->root_ == root) animation->root_ = nullptr;
    if (ActionManagerEx* manager = existingInstance())
        for (auto& entry : manager->bindings_)
            if (entry.second.root == root) entry.second.root = nullptr;
}

void ActionManagerEx::releaseActions() {
    std::map<std::string, Binding> bindings;
    bindings.swap(bindings_);
    for (auto& entry : bindings)
        for (auto& animation : entry.second.animations) animation.second->stop();
}

} // namespace eng
