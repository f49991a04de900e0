#pragma once

#include <QPixmap>

class QSGTexture;

// The picture the software scene graph holds for a texture: its images and layers keep pixmaps.
// Null for any other texture.
//
// Reads Qt's private software textures, whose type information Qt does not export: the
// sanitizers' dynamic-type check of a call on them would link to it, so this file alone is
// compiled without that check (CMakeLists.txt).
QPixmap softwarePixmap(QSGTexture *texture);
