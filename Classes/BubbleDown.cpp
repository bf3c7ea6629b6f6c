#include "BubbleDown.h"

#include <cstdio>

#include "BoardConstants.h"
#include "armature/Armature.h"

namespace {

const char* const kHitMovement = "star_Hit";
const char* const kIdleMovement = "star_Static";

} // namespace

BubbleDown* BubbleDown::create(const DOWNDATA& item, MapLayer*) {
    auto* object = new BubbleDown;
    if (!object->init() || !object->initWithItem(item)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool BubbleDown::initWithItem(const DOWNDATA& item) {
    data_ = DownData::SharedDownDate()->GetDownDateByKey(item.key);
    armature_ = eng::Armature::create(data_.armature);
    // Without its art the object still holds its cell; it just draws nothing.
    if (armature_) {
        char idle[64] = {0};
        std::snprintf(idle, sizeof idle, "%s_Static", data_.armature.c_str());
        armature_->getAnimation()->play(idle);
        addChild(armature_, board::kZPicture, board::kTagCover);
    }
    return true;
}

void BubbleDown::playHit() {
    if (!armature_) return;
    armature_->getAnimation()->play(kHitMovement);
    armature_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature*, eng::MovementEventType type, const std::string&) {
            // The start of the hit is reported too; the hit returns to idle when it has played.
            if (type != eng::MovementEventType::START) HitCallback();
        });
}

void BubbleDown::HitCallback() {
    if (!armature_) return;
    armature_->getAnimation()->setMovementEventCallFunc(nullptr);
    armature_->getAnimation()->play(kIdleMovement);
}
