// Everything the game needs from the engine in one include.
#pragma once

#include "base/Log.h"
#include "base/Ref.h"
#include "base/Types.h"

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/Director.h"
#include "app/Scheduler.h"

#include "action/Action.h"
#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "action/ActionManager.h"

#include "input/KeyboardDispatcher.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"

#include "notify/NotificationCenter.h"

#include "scene/Label.h"
#include "scene/LabelAtlas.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include "render/FontCache.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TextureCache.h"

#include "audio/AudioEngine.h"
#include "platform/FileUtils.h"
#include "store/KeyValueStore.h"

// Editor exports and physics outlines; guarded so the umbrella keeps working while a folder is absent.
#if __has_include("armature/Armature.h")
#include "armature/Armature.h"
#endif
#if __has_include("armature/ArmatureDataManager.h")
#include "armature/ArmatureDataManager.h"
#endif
#if __has_include("widget/Widgets.h")
#include "widget/Widgets.h"
#endif
#if __has_include("physics/ShapeLoader.h")
#include "physics/ShapeLoader.h"
#endif
