#pragma once
// The buttons' two-state glyphs and the application icon, drawn here rather than shipped as
// image files.

#include <QIcon>
#include <QPixmap>

namespace qv::window {

inline constexpr int kGlyphSize = 16;

// 32 x 16: the normal image on the left, the disabled (grey) one on the right.
QPixmap lightningStrip();
QPixmap doorStrip();

// A button icon from such a strip: the left half for the normal state, the right for disabled.
QIcon iconFromStrip(const QPixmap& strip);

QIcon applicationIcon();

}  // namespace qv::window
