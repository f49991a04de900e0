#pragma once

namespace LottieQuick {

// Where an animation item stands among its frames: the frame its next paint shows and the passes
// played since the last start. A pass ends when the frame after the shown one falls outside
// 0 .. frameCount - 1; loops above 0 plays that many passes, 0 plays one, a negative count plays
// without end. After the last pass the current frame stays outside the range until restart().
struct LottiePlayback
{
    int frameCount = 0;
    int loops = 1;
    int direction = 1;
    int currentFrame = 0;
    int loopCounter = 0;

    bool inRange() const { return currentFrame >= 0 && currentFrame < frameCount; }
    // The last pass has ended: the current frame lies outside the range and no pass is left.
    bool finished() const { return !inRange() && loops == loopCounter; }
    // The first frame in the direction of play, no pass played.
    void restart();
    // Steps past the frame just shown, counting and wrapping passes.
    void advance();
};

} // namespace LottieQuick
