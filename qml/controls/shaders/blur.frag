#version 440

// A Gaussian blur of the source in one pass: 5 x 5 taps texelStep apart (sigma 1.25 taps),
// each read from the source's mipmap level lod, whose texels are about a tap wide, so that the
// taps see all of the source between them; clamped at the edges. Masked to a rectangle with
// round corners of cornerRadius pixels whose edge fades over one pixel. Output is premultiplied.

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 texelStep;
    vec2 itemSize;
    float cornerRadius;
    float lod;
};

layout(binding = 1) uniform sampler2D source;

const float weights[5] = float[5](0.0924, 0.2414, 0.3324, 0.2414, 0.0924);

void main()
{
    vec4 sum = vec4(0.0);
    for (int y = 0; y < 5; ++y) {
        vec4 row = vec4(0.0);
        for (int x = 0; x < 5; ++x)
            row += weights[x] * textureLod(source, qt_TexCoord0 + vec2(float(x - 2), float(y - 2)) * texelStep, lod);
        sum += weights[y] * row;
    }

    vec2 half_ = 0.5 * itemSize;
    float radius = min(cornerRadius, min(half_.x, half_.y));
    vec2 q = abs((qt_TexCoord0 - 0.5) * itemSize) - (half_ - radius);
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float inside = clamp(0.5 - distance, 0.0, 1.0);

    fragColor = sum * (inside * qt_Opacity);
}
