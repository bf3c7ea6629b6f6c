// Everything about widget layouts and the list view in one include.
#pragma once

#include "widget/Button.h"
#include "widget/CheckBox.h"
#include "widget/ImageView.h"
#include "widget/Layout.h"
#include "widget/LayoutAnimation.h"
#include "widget/LayoutReader.h"
#include "widget/PictureNode.h"
#include "widget/ProgressBar.h"
#include "widget/Slider.h"
#include "widget/TableView.h"
#include "widget/TextLabel.h"
#include "widget/UILayer.h"
#include "widget/Widget.h"
