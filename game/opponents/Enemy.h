#pragma once

#include "engine/data/Reflect.h"
#include "game/track_contents/Obstacle.h"

class ControllerEnemyRandom;

// A random police car's obstacle side: the general obstacle machinery (contact dispatch, hit
// direction, shield check, thrown copies, death logging) with its own rule for the player's
// car. Touching a running police car, or one the player stopped, only bounces the player back
// to its lane; driving head-on into a wreck is a front crash; landing on top pays the reward.
class Enemy : public Obstacle {
    BV_COMPONENT(Enemy)
public:
    // False with ageless mode, a dead player, a sprint or an active shield.
    bool HitObstaclePlayer(Controller* player) override;

private:
    void SmashedBySprint(Controller& player);
    // The contact without a sprint; true when no shield was on.
    bool Touched(Controller& player);
    // A stopped car the player did not stop: it crashed into something or skidded out.
    bool IsWreck() const;
};
