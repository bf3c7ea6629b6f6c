// An object of the lower zone (a star) lying under a bubble in its cell.
#pragma once

#include "DownData.h"
#include "Engine.h"
#include "LevelData.h"

class MapLayer;

namespace eng {
class Armature;
}

class BubbleDown : public eng::Node {
public:
    /// The object of a level item: its kind's animation playing "%s_Static" (tag 1, order 2).
    static BubbleDown* create(const DOWNDATA& item, MapLayer* board);

    int getRowIndex() const { return row_; }
    void setRowIndex(int row) { row_ = row; }
    int getColIndex() const { return col_; }
    void setColIndex(int col) { col_ = col; }
    void setRowColIndex(int row, int col) {
        row_ = row;
        col_ = col;
    }
    /// Plays "star_Hit", then "star_Static" again at its next movement event.
    void playHit();
    /// Movement callback of the hit: clears itself and returns to "star_Static".
    void HitCallback();

    /// The picture's animation, or null when its art is missing.
    eng::Armature* getArmature() const { return armature_; }
    const Down_Ddata& getDownData() const { return data_; }

protected:
    BubbleDown() = default;
    bool initWithItem(const DOWNDATA& item);

    int row_ = -1;
    int col_ = -1;
    eng::Armature* armature_ = nullptr;
    Down_Ddata data_;
};
