#pragma once

// What every Quick test runs with, whatever the machine has set. The font is the program's
// family at one pixel size, so text metrics, elision and screenshots do not depend on the
// machine's fonts or DPI.
namespace rig {

// The program's own family (program/InterfaceFont), served from its resources.
constexpr const char *kFontFamily = "Inter";
constexpr int kFontPixelSize = 14;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

} // namespace rig
