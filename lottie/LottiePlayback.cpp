/*
 * Steps frames and counts passes: 3 frames with loops 2 run 0, 1, 2, 0, 1, 2 and end at 3.
 */
#include "lottie/LottiePlayback.h"

namespace LottieQuick {

void LottiePlayback::restart()
{
    currentFrame = direction > 0 ? 0 : frameCount - 1;
    loopCounter = 0;
}

void LottiePlayback::advance()
{
    currentFrame += direction;
    if (inRange())
        return;
    if (loops > 0)
        ++loopCounter;
    if (loops != loopCounter)
        currentFrame = currentFrame < 0 ? frameCount - 1 : 0;
}

} // namespace LottieQuick
