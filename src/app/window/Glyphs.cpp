/*
 * Draws the button glyphs and the application icon in code. Each glyph is painted once into a
 * transparent 16-pixel image. strip then lays it beside a greyed copy, so that iconFromStrip can
 * cut the pair back into normal and disabled pixmaps.
 */
#include "app/window/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

namespace qv::window {

namespace {

using Painter = std::function<void(QPainter&)>;

QImage drawGlyph(const Painter& paint) {
    QImage img(kGlyphSize, kGlyphSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Antialiasing off keeps the 16-pixel shapes on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    paint(p);
    return img;
}

// The disabled image: the same shape in greys, lighter than the normal image.
QImage greyed(const QImage& normal) {
    QImage out = normal;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = out.pixelColor(x, y);
            // Fully transparent pixels stay transparent; the others keep their alpha.
            if (c.alpha() == 0) continue;
            // Maps grey 0 to 128 and grey 255 to 255, so the copy is lighter: black becomes
            // mid-grey.
            const int g = 128 + qGray(c.rgb()) / 2;
            out.setPixelColor(x, y, QColor(g, g, g, c.alpha()));
        }
    }
    return out;
}

QPixmap strip(const Painter& paint) {
    const QImage normal = drawGlyph(paint);
    QImage both(2 * kGlyphSize, kGlyphSize, QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawImage(0, 0, normal);
    // The greyed copy starts at x = 16, the offset where iconFromStrip cuts.
    p.drawImage(kGlyphSize, 0, greyed(normal));
    p.end();
    return QPixmap::fromImage(both);
}

void paintLightning(QPainter& p) {
    const QPolygonF bolt{{9, 0}, {3, 9}, {7, 9}, {5, 15}, {13, 5}, {9, 5}, {12, 0}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(bolt);
}

void paintDoor(QPainter& p) {
    const QColor darkRed(128, 0, 0);
    p.setPen(QPen(darkRed, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(2, 1, 10, 14);  // the frame
    const QPolygonF leaf{{2, 1}, {8, 3}, {8, 15}, {2, 15}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 0));  // the open leaf
    p.drawPolygon(leaf);
    p.setPen(QPen(darkRed, 1));
    p.drawPoint(6, 9);                 // the handle
    p.fillRect(9, 2, 3, 13, darkRed);  // the dark opening
}

}  // namespace

QPixmap lightningStrip() {
    return strip(paintLightning);
}

QPixmap doorStrip() {
    return strip(paintDoor);
}

QIcon iconFromStrip(const QPixmap& strip) {
    QIcon icon;
    icon.addPixmap(strip.copy(0, 0, kGlyphSize, kGlyphSize), QIcon::Normal);
    icon.addPixmap(strip.copy(kGlyphSize, 0, kGlyphSize, kGlyphSize), QIcon::Disabled);
    return icon;
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn in 32-unit coordinates and then scaled: at size 16, each unit is half a pixel.
        p.scale(size / 32.0, size / 32.0);
        // A database drum with the run button's bolt in front of it.
        p.setPen(QPen(QColor(20, 40, 90), 1.5));
        p.setBrush(QColor(70, 110, 180));
        p.drawRect(QRectF(5, 7, 22, 18));
        // The bottom ellipse rounds the drum's base; the lighter top ellipse, drawn after it,
        // forms the lid.
        p.drawEllipse(QRectF(5, 20, 22, 8));
        p.setBrush(QColor(120, 160, 220));
        p.drawEllipse(QRectF(5, 3, 22, 8));
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(255, 220, 0));
        p.drawPolygon(
            QPolygonF{{19, 8}, {11, 20}, {16, 20}, {13, 30}, {24, 15}, {19, 15}, {22, 8}});
        p.end();
        // Three sizes go into one icon, so each use can pick the closest one.
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace qv::window
